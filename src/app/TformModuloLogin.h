#pragma once

#include "IniFile.h"

#include <QDialog>

class DatabaseError;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Identifies the employee by name and password before anyone uses the program; logs in by
// itself on a workstation configured for it (or while the built-in employee keeps its factory
// password), and repairs a missing or empty employee table.
class TformModuloLogin : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloLogin(QWidget* parent = nullptr);
    ~TformModuloLogin() override;

    // Prepares the window (FormShow) and shows it modally. Returns Rejected at once, showing
    // nothing, when the employee table had to be repaired (the program restarts) or could not
    // be read.
    int exec() override;

    // Did the user give up ("Cancelar")? The caller ends the program.
    bool terminacaoSolicitada() const { return m_terminar; }

    bool login_ = false;
    bool Desabilitar_AutoLogin = false;
    IniFile config_local;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool FormShow();
    bool abrirFuncionarios();
    void repararTabelaFuncionarios(const DatabaseError& erro);
    void inserirFuncionarioPadrao();
    void prepararAutoLogin();
    void TimerAutoLoginTimer();
    void bntEntrarClick();
    void bntCancelarClick();
    bool senhaConfere(int codigo, const QString& armazenada);
    void desligarAutoLogin();
    void contarAcesso();

    QComboBox* ed_funcionario;
    QLineEdit* ed_senha;
    QPushButton* bntEntrar;
    QPushButton* bntCancelar;
    QLabel* Label3;
    QTimer* TimerAutoLogin;

    // What Auto_Login/Senha put into the password box: that employee's stored hash, or the
    // clear text an older version kept there.
    QString m_senhaAutoLogin;
    // The built-in employee's stored value that the factory password was found to open before
    // the automatic submit, and that password: the submit does not derive it a second time.
    QString m_fabricaConferida;
    QString m_senhaFabrica;
    bool m_terminar = false;
};

// The login window while it exists.
extern TformModuloLogin* formModuloLogin;
