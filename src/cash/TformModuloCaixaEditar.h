#pragma once

#include "JanelaCaixa.h"
#include "LancamentosCaixa.h"

class DataBinder;
class Dataset;
class EventosControles;
class LeituraDasCaixas;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// ".:: Livro do Caixa - Adicionar/Editar ::.": one cash entry of the caller's cash dataset
// (formBanco->qCaixa when none is given), which the caller has put into insert state
// (novoLancamento, e_adicionar = true) or edit state (a correction). Confirming books it through
// LancamentosCaixa: the period's balance moves in the same transaction as the row. The window
// always leaves the dataset in browse state; the caller refreshes it afterwards.
class TformModuloCaixaEditar : public JanelaCaixa {
    Q_OBJECT
    Q_PROPERTY(bool e_adicionar MEMBER e_adicionar)
    Q_PROPERTY(bool foi_salvo MEMBER foi_salvo)
public:
    explicit TformModuloCaixaEditar(QWidget* parent = nullptr, Dataset* caixa = nullptr);
    ~TformModuloCaixaEditar() override;

    // The callers' preparation of a new entry: a row appended to `caixa` with the booking time
    // now, every amount 0, the logged-in employee and the open period.
    static void novoLancamento(Dataset& caixa);
    // The editor on a new row of the caller's `caixa`. The callers' way to it; true when the
    // entry was saved.
    static bool adicionarLancamento(QWidget* pai, Dataset& caixa);
    // The password confirmation, then the editor on the current row of `caixa`; false when the
    // password was refused or nothing was saved.
    static bool corrigirLancamento(QWidget* pai, Dataset& caixa);

    bool e_adicionar = false;
    bool fechar = false;     // saved, or left with Esc
    bool foi_salvo = false;  // saved
    Dinheiro caixa_valor_atual_antes;  // the open period's balance at show
    Dinheiro caixa_valor_atual_novo;   // that balance plus the entry, while typing

    // "Confirmar Lançamento [F4]".
    void confirmar();
    // Every way out but a save cancels the pending row.
    void reject() override;

protected:
    void aoMostrar() override;

private:
    void montarTela();
    QLineEdit* caixaCampo(const char* nome, const QString& campo);
    QLabel* rotulo(const QString& texto);
    QCheckBox* opcaoValor(const char* nome, const QString& texto);
    void montarCabecalho(QGridLayout* grade);
    void montarValores(QGridLayout* grade);
    void montarFuncionario(QGridLayout* grade);
    void montarObservacoes(QGridLayout* grade);
    QGroupBox* montarAssociados();
    QLayout* montarBotoes();
    void ligarEventos();
    void checkClicado(QCheckBox* check);
    void aplicarCheck(QCheckBox* check);
    void valoresMudaram();
    void saiuDoCusto();
    void entrouNaSaida();
    void escolherCliente();
    void escolherFornecedor();
    void escolherFuncionario();
    void lerNomesAssociados();
    void fixarFuncionarioUnico();
    ValoresCaixa valoresDoLancamento() const;
    LancamentoCaixa lancamentoDigitado() const;
    void gravar(const LancamentoCaixa& lancamento);
    bool exigir(QWidget* caixa, bool vazio, const QString& mensagem);
    void copiarCustoParaSaida();

    Dataset* qCaixa;
    Dataset* m_funcionarios = nullptr;  // the whole list the employee box offers
    DataBinder* m_binder = nullptr;
    LeituraDasCaixas* m_leitura = nullptr;
    EventosControles* m_eventos = nullptr;
    bool m_funcionarioFixo = false;
    // A correction's amounts as shown: the booking refuses it when another workstation changed them.
    ValoresCaixa m_valoresVistos;

    QLineEdit* edCodigo = nullptr;
    QComboBox* ed_conta = nullptr;
    QLineEdit* ed_documento = nullptr;
    QLineEdit* ed_dt_emissao = nullptr;
    QLineEdit* ed_hr_emissao = nullptr;
    QLineEdit* ed_Vr_Custo = nullptr;
    QLineEdit* ed_entrada = nullptr;
    QLineEdit* ed_saida = nullptr;
    QLineEdit* ed_juros_recebidos = nullptr;
    QLineEdit* ed_juros_pagos = nullptr;
    QLineEdit* ed_saldo_caixa = nullptr;
    QLineEdit* ed_comissao = nullptr;
    QLineEdit* ed_funcionario_codigo = nullptr;
    QComboBox* ed_funcionario = nullptr;
    QComboBox* ed_pagamento = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QLineEdit* edClienteNome = nullptr;
    QLineEdit* edFornecedorNome = nullptr;
    QPushButton* bntCliente = nullptr;
    QPushButton* bntFornecedor = nullptr;
    QPushButton* bntConfirmar = nullptr;
    QPushButton* bntCancelar = nullptr;
    QCheckBox* checkDocumento = nullptr;
    QCheckBox* checkSaida = nullptr;
    QCheckBox* checkJurosRecebidos = nullptr;
    QCheckBox* checkJurosPagos = nullptr;
    QCheckBox* checkComissao = nullptr;
    QCheckBox* checkSaldoCaixa = nullptr;
};
