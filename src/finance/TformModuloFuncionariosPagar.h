#pragma once

#include "Dinheiro.h"
#include "PrimeiraExibicao.h"

#include <QDate>
#include <QDialog>

#include <optional>

class Dataset;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Pays an employee: salary, the commissions booked under him in a date range and extra costs.
// Confirming checks, asks, and hands the payment to the finishing dialog, which writes the
// payment and its cash entry together.
class TformModuloFuncionariosPagar : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPagar(QWidget* parent = nullptr);
    ~TformModuloFuncionariosPagar() override;

    void calcularComissao();
    void confirmar();
    void pesquisarFuncionario();
    // "Extrato de Comissões...": the statement of the employee and range shown, the same figure.
    void extratoComissoes();

    bool pago() const { return m_fechar; }
    static QString mensagemRecalcularComissao();
    // Closing without a payment asks first, when anything was typed or chosen.
    void reject() override;

protected:
    void aoMostrar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Dataset* m_funcionarios = nullptr;  // its own: the employee typed is looked up there
    // Whose commission, over which days, the commission box holds.
    struct CalculoComissao {
        int funcionario = 0;
        QDate inicial;
        QDate final;
        bool operator==(const CalculoComissao&) const = default;
    };

    void montarTela();
    CalculoComissao calculoAtual() const;
    // Zeroes a calculated commission once the employee or the range differs from its calculation.
    void descartarComissaoVencida();
    void codigoMudou();
    void saiuDoCodigo();
    Dinheiro valorDe(QLineEdit* caixa) const;
    bool temAlteracoes() const;

    std::optional<CalculoComissao> m_comissaoCalculada;
    bool m_fechar = false;
    bool m_saindo = false;

    QLineEdit* ed_codigo_funcionario = nullptr;
    QLineEdit* ed_funcionario = nullptr;
    QLineEdit* edCpf = nullptr;
    QLineEdit* edSalarioFixo = nullptr;
    QLineEdit* edAdmissao = nullptr;
    QLineEdit* edCarteira = nullptr;
    QLineEdit* edPis = nullptr;
    QLineEdit* ed_salario = nullptr;
    QLineEdit* ed_comissao = nullptr;
    QLineEdit* ed_extras = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QPushButton* bntPesquisarFuncionario = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrarDatas = nullptr;
    QPushButton* bntCancelarEdicao = nullptr;
    QPushButton* bntConfirmar = nullptr;
};
