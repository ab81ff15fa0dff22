#pragma once

#include "Dinheiro.h"
#include "JanelaCaixa.h"
#include "LinhasAtendimento.h"

class DataBinder;
class Dataset;
class EventosControles;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

// ".:: Atendimento ::.": the attendance on which `atendimentos` (by default
// formBancoExclusivo->qAtendimentos; a list passes its own) stands, in
// insert or edit while the window is open. A new one (`edicao` false) only takes its people and
// is started by "Confirmar"; a started one takes services, products, discount, surcharge and
// payments and is finished by "Finalizar Atendimento" (FinalizacaoAtendimento). Esc closes
// without saving; the opener cancels what is left unsaved.
class TformAtendimentoSalaoNovo : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformAtendimentoSalaoNovo(QWidget* parent = nullptr, Dataset* atendimentos = nullptr);
    ~TformAtendimentoSalaoNovo() override;

    // Set by the opener before showing.
    bool edicao = false;
    // The attendance "Finalizar Atendimento" finished (0 while none was).
    int atendimentoFinalizado = 0;

    Dinheiro total_produtos;
    Dinheiro total_servicos;
    Dinheiro total_recebido;
    Dinheiro total_restante;

    void calcularTotais();
    void confirmar();
    void finalizar();
    void cancelarAtendimento();
    void fecharJanela();
    void adicionarPagamento();
    void excluirPagamento();
    void calcularTroco();
    void pesquisarCliente();
    void pesquisarProfissional();
    void abrirServicos();
    void abrirProdutos();

private:
    Dataset* atendimentos() const { return m_atendimentos; }
    Dataset* m_atendimentos;
    // The keys and names of the client and professional lists, the editor's own.
    Dataset* m_clientes = nullptr;
    Dataset* m_funcionarios = nullptr;
    void montarTela();
    QWidget* montarPainel();
    void ligarEventos();
    void aoMostrar() override;
    void mostrarModo();
    void saiuDoCliente();
    void ficarComNomeDoCliente();
    void formaDePagamentoEntrou();
    void contasReceberMudou(bool marcada);
    int codigo() const;
    bool emEdicao() const;
    [[noreturn]] void recusar(const QString& titulo, const QString& texto, QWidget* foco);

    LinhasAtendimento m_linhas;
    DataBinder* m_binder = nullptr;
    EventosControles* m_eventos = nullptr;

    QLineEdit* ed_codigo = nullptr;
    QLineEdit* ed_cliente = nullptr;
    QComboBox* ed_cliente_nome = nullptr;
    QToolButton* imgPesquisarCliente = nullptr;
    QLineEdit* ed_profissional = nullptr;
    QComboBox* ed_profissional_nome = nullptr;
    QToolButton* imgPesquisarProfissional = nullptr;
    QPushButton* bntProdutos = nullptr;
    QPushButton* bntServicos = nullptr;
    QPushButton* bntConfirmar = nullptr;
    QPushButton* bntFinalizar = nullptr;
    QPushButton* bntCancelar = nullptr;
    QPushButton* bntFechar = nullptr;
    QWidget* painel = nullptr;
    QLineEdit* ed_subtotal = nullptr;
    QLineEdit* ed_desconto = nullptr;
    QLineEdit* ed_acrescimo = nullptr;
    QLineEdit* ed_total = nullptr;
    QLineEdit* ed_inicio = nullptr;
    QLineEdit* ed_fim = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QLineEdit* ed_valor_sendo_pago = nullptr;
    QComboBox* edFormadePagamentoSendoFeita = nullptr;
    QCheckBox* checaContasReceber = nullptr;
    QPushButton* bntAdicionarPagamento = nullptr;
    QTableView* gradePagamentos = nullptr;
    QLabel* lbTotalRecebido = nullptr;
    QLabel* lbValorRestante = nullptr;
    QPushButton* bntCalcularTroco = nullptr;
};
