#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>

class DataBinder;
class Dataset;
class DatasetModel;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The history of staff payments: by period or employee, a receipt for one payment, notes, and
// the cancellation of a payment after the user confirms his password (the cash entry stays).
// The payments and employees it lists are its own; its receipt and list print its rows.
class TformModuloFuncionariosPagamentos : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPagamentos(QWidget* parent = nullptr);
    ~TformModuloFuncionariosPagamentos() override;

    Dataset* dados() const { return m_dados; }

    void filtrarDatas();
    void pesquisarFuncionario();
    void exibirTodos();
    void imprimirComprovante();
    void salvarObservacoes();
    void cancelarPagamento();

protected:
    void aoMostrar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarTela();
    // Notes typed and not saved: saved or dropped as the user answers; "Cancelar" stops the
    // action and keeps them.
    void resolverObservacoes();
    void listar(const QString& condicao, const QVariantMap& params);
    bool semLinhas();
    void relatorio(const QString& modelo);
    Dataset& pagamentos() { return *m_dados; }

    Dataset* m_funcionarios = nullptr;
    Dataset* m_dados = nullptr;

    DatasetModel* m_modelo = nullptr;
    DataBinder* m_binder = nullptr;

    QTableView* ExibeDados = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrarDatas = nullptr;
    QLineEdit* ed_funcionario_nome = nullptr;
    QPushButton* bntPesquisarFuncionario = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QPushButton* bntSalvar = nullptr;
    QPushButton* bntImprimirComprovante = nullptr;
    QPushButton* bntEntornoCancelamento = nullptr;
    QPushButton* bntTodos = nullptr;
    QPushButton* bntRelatorios = nullptr;
    QMenu* PopRelatorios = nullptr;
};
