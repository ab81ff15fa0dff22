#pragma once

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Grants and revokes the actions of one employee: one check box per action, named after it.
class TformModuloPermissoes : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloPermissoes(QWidget* parent = nullptr);

    // The employee whose grants are shown.
    int funcionario_sendo_editado = 0;

    // Is `acao` granted to funcionario_sendo_editado?
    bool ChecaPermissao(const QString& acao) const;
    // Stores the state of the box `caixa` for `acao`.
    bool AtualizaPermissoes(const QString& acao, const QCheckBox* caixa);

    QLineEdit* ed_funcionario_nome;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void bntAplicarClick();
    void bntDesmarcarTodosClick();
    void marcar(const QStringList& acoes);
    void bntMarcarFuncionarioClick();
    void Button4Click();
    void Button3Click();
    void Button6Click();
    QCheckBox* caixa(const QString& acao) const;

    QHash<QString, QCheckBox*> m_caixas;
    QPushButton* bntAplicar;
    QPushButton* bntCancelar;
    QPushButton* bntMarcarFuncionario;
    QPushButton* Button4;
    QPushButton* Button3;
    QPushButton* Button6;
    QPushButton* bntDesmarcarTodos;
};
