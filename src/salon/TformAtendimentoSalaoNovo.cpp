/*
 * Runs one attendance of the given dataset, or of the shared list, from confirmation to finish in
 * two modes selected by edicao. Before confirming, only the client and professional are shown.
 * confirmar fills in a missing client by registration or search, confirms the row and switches to
 * the full mode with values, service and product windows and the payment panel. In full mode
 * calcularTotais rereads all lines and payments, writes subtotal and total back into the row being
 * edited, and sets the received and remaining labels that adicionarPagamento and finalizar check
 * against. Failed checks go through recusar, which throws SilentAbort to stop the action;
 * finishing, cancelling and closing end the dialog.
 */
#include "TformAtendimentoSalaoNovo.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "CadastroClienteAgendado.h"
#include "CaixaAlta.h"
#include "CaixaDinheiro.h"
#include "ConfirmacaoAtendimento.h"
#include "ControlesAtendimento.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EscolhaCadastro.h"
#include "EventosControles.h"
#include "FinalizacaoAtendimento.h"
#include "Globais.h"
#include "InputStyle.h"
#include "ItensAtendimento.h"
#include "JanelaCaixa.h"
#include "LancamentosCaixa.h"
#include "MessageService.h"
#include "PesquisaSelecao.h"
#include "TformModuloCalcularTroco.h"
#include "ReciboAtendimento.h"
#include "RegrasAtendimento.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformProdutosVendas.h"
#include "TformServicosVendas.h"
#include "VerificarCaixaControle.h"

#include <QAction>
#include <QFontMetrics>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace ControlesAtendimento;

namespace {

const QString Mensagem = QStringLiteral("Mensagem");
// Smallest size of the full mode, and also the size the window is first given in montarTela.
const QSize TamanhoEdicao(960, 640);

}  // namespace

// A null dataset falls back to the shared list of formBancoExclusivo. montarTela must run before
// ligarEventos, because the latter connects to the controls the former creates.
TformAtendimentoSalaoNovo::TformAtendimentoSalaoNovo(QWidget* parent, Dataset* atendimentos)
    : JanelaCaixa(parent), m_atendimentos(atendimentos ? atendimentos : formBancoExclusivo->qAtendimentos), m_linhas(this)
{
    setObjectName(QStringLiteral("formAtendimentoSalaoNovo"));
    setWindowTitle(QStringLiteral(".:: Atendimento ::."));
    montarTela();
    ligarEventos();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

TformAtendimentoSalaoNovo::~TformAtendimentoSalaoNovo() = default;

void TformAtendimentoSalaoNovo::montarTela()
{
    auto* raiz = new QVBoxLayout(this);

    auto* pessoas = new QGridLayout;
    ed_codigo = caixa("ed_codigo", this);
    ed_cliente = caixa("ed_cliente", this);
    ed_cliente_nome = new QComboBox(this);
    ed_cliente_nome->setObjectName(QStringLiteral("ed_cliente_nome"));
    imgPesquisarCliente = lupa("imgPesquisarCliente", this);
    ed_profissional = caixa("ed_profissional", this);
    ed_profissional_nome = new QComboBox(this);
    ed_profissional_nome->setObjectName(QStringLiteral("ed_profissional_nome"));
    imgPesquisarProfissional = lupa("imgPesquisarProfissional", this);
    abaixoDoRotulo(pessoas, 0, 0, QStringLiteral("Código"), ed_codigo);
    abaixoDoRotulo(pessoas, 0, 1, QStringLiteral("Cliente"), ed_cliente);
    abaixoDoRotulo(pessoas, 0, 2, QStringLiteral("Nome do Cliente"), ed_cliente_nome);
    pessoas->addWidget(imgPesquisarCliente, 1, 3);
    abaixoDoRotulo(pessoas, 2, 1, QStringLiteral("Profissional"), ed_profissional);
    abaixoDoRotulo(pessoas, 2, 2, QStringLiteral("Nome do Profissional"), ed_profissional_nome);
    pessoas->addWidget(imgPesquisarProfissional, 3, 3);
    pessoas->setColumnStretch(2, 1);
    raiz->addLayout(pessoas);

    auto* acoes = new QHBoxLayout;
    bntServicos = botao(acoes, "bntServicos", QStringLiteral("Serviços"));
    bntProdutos = botao(acoes, "bntProdutos", QStringLiteral("Produtos"));
    acoes->addStretch();
    bntConfirmar = botao(acoes, "bntConfirmar", QStringLiteral("Confirmar"));
    raiz->addLayout(acoes);

    // The panel creates the value boxes, ed_subtotal through ed_obs, so it must be built before
    // the binder below binds them.
    painel = montarPainel();
    raiz->addWidget(painel, 1);

    auto* barra = new QHBoxLayout;
    bntFinalizar = botao(barra, "bntFinalizar", QStringLiteral("Finalizar Atendimento"));
    bntCancelar = botao(barra, "bntCancelar", QStringLiteral("Cancelar"));
    barra->addStretch();
    bntFechar = botao(barra, "bntFechar", QStringLiteral("Fechar Janela"));
    raiz->addLayout(barra);

    Dataset* d = atendimentos();
    m_clientes = DefinicaoDataset::nomesClientes(this);
    m_funcionarios = DefinicaoDataset::nomesFuncionarios(this);
    m_binder = new DataBinder(d, this);
    m_binder->bind(ed_codigo, QStringLiteral("ATE_CODIGO"));
    m_binder->bind(ed_cliente, QStringLiteral("ATE_CLIENTE"));
    // The name drop-downs show the CLI_NOME or FUN_NOME whose code matches the attendance's code
    // field, looked up in list datasets owned by this window.
    m_binder->bindLookup(ed_cliente_nome, QStringLiteral("ATE_CLIENTE"), m_clientes, QStringLiteral("CLI_CODIGO"),
                         QStringLiteral("CLI_NOME"));
    m_binder->bind(ed_profissional, QStringLiteral("ATE_PROFISSIONAL"));
    m_binder->bindLookup(ed_profissional_nome, QStringLiteral("ATE_PROFISSIONAL"), m_funcionarios,
                         QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    m_binder->bind(ed_subtotal, QStringLiteral("ATE_SUBTOTAL"));
    m_binder->bind(ed_desconto, QStringLiteral("ATE_DESCONTO"));
    m_binder->bind(ed_acrescimo, QStringLiteral("ATE_ACRESCIMO"));
    m_binder->bind(ed_total, QStringLiteral("ATE_TOTAL"));
    m_binder->bind(ed_inicio, QStringLiteral("ATE_INICIO"));
    m_binder->bind(ed_fim, QStringLiteral("ATE_FIM"));
    m_binder->bind(ed_obs, QStringLiteral("ATE_OBS"));
    // These five boxes are shown read-only; subtotal and total are written by calcularTotais
    // rather than typed.
    auto* leitura = new LeituraDasCaixas(d, this);
    for (QLineEdit* c : {ed_codigo, ed_subtotal, ed_total, ed_inicio, ed_fim})
        leitura->definir(c, true);
    // What the user cannot change takes no Tab stop.
    for (QLineEdit* c : {ed_codigo, ed_subtotal, ed_total, ed_inicio, ed_fim})
        c->setFocusPolicy(Qt::ClickFocus);
    resize(TamanhoEdicao);
}

QWidget* TformAtendimentoSalaoNovo::montarPainel()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("painel"));
    auto* linhas = new QHBoxLayout(p);
    linhas->setContentsMargins(0, 0, 0, 0);

    auto* valores = new QGroupBox(p);
    auto* g = new QGridLayout(valores);
    ed_subtotal = caixa("ed_subtotal", valores);
    ed_desconto = caixa("ed_desconto", valores);
    ed_acrescimo = caixa("ed_acrescimo", valores);
    ed_total = caixa("ed_total", valores);
    ed_inicio = caixa("ed_inicio", valores);
    ed_fim = caixa("ed_fim", valores);
    ed_obs = new QPlainTextEdit(valores);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    int linha = 0;
    // Each pair takes one grid row, with the label in column 0 and the box in column 1. That fills
    // rows 0 to 5, so the observations label goes on row 6 and its box on row 7, both spanning two
    // columns.
    for (const auto& [texto, controle] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Sub-Total"), ed_subtotal},
             {QStringLiteral("Desconto"), ed_desconto},
             {QStringLiteral("Acréscimo"), ed_acrescimo},
             {QStringLiteral("Total"), ed_total},
             {QStringLiteral("Data e Hora de Início"), ed_inicio},
             {QStringLiteral("Fim"), ed_fim}}) {
        g->addWidget(rotulo(texto, controle, valores), linha, 0);
        g->addWidget(controle, linha++, 1);
    }
    g->addWidget(rotulo(QStringLiteral("Observações"), ed_obs, valores), linha++, 0, 1, 2);
    g->addWidget(ed_obs, linha, 0, 1, 2);
    linhas->addWidget(valores, 2);

    auto* pagamentos = new QGroupBox(QStringLiteral("Pagamentos Recebidos"), p);
    auto* v = new QVBoxLayout(pagamentos);
    auto* entrada = new QGridLayout;
    ed_valor_sendo_pago = caixaDinheiro(QStringLiteral("ed_valor_sendo_pago"), pagamentos);
    ed_valor_sendo_pago->setPlaceholderText(QStringLiteral("Digite o valor.."));
    edFormadePagamentoSendoFeita = new QComboBox(pagamentos);
    edFormadePagamentoSendoFeita->setObjectName(QStringLiteral("edFormadePagamentoSendoFeita"));
    // Editable so that an unlisted form can be typed, but NoInsert keeps typed text out of the
    // list; input is limited to 30 characters and forced to upper case.
    edFormadePagamentoSendoFeita->setEditable(true);
    edFormadePagamentoSendoFeita->setInsertPolicy(QComboBox::NoInsert);
    edFormadePagamentoSendoFeita->addItems(LancamentosCaixa::formasPagamento());
    // Index -1 leaves the box empty, so formaDePagamentoEntrou can offer DINHEIRO when it gets
    // focus.
    edFormadePagamentoSendoFeita->setCurrentIndex(-1);
    edFormadePagamentoSendoFeita->lineEdit()->setPlaceholderText(QStringLiteral("Escolher..."));
    edFormadePagamentoSendoFeita->lineEdit()->setMaxLength(30);
    funcaoCaixaAlta(edFormadePagamentoSendoFeita);
    checaContasReceber = new QCheckBox(QStringLiteral("Adicionar ao Contas a Receber"), pagamentos);
    checaContasReceber->setObjectName(QStringLiteral("checaContasReceber"));
    bntAdicionarPagamento = ControlesAtendimento::botao("bntAdicionarPagamento", QStringLiteral("Adicionar"), pagamentos);
    abaixoDoRotulo(entrada, 0, 0, QStringLiteral("Valor"), ed_valor_sendo_pago);
    abaixoDoRotulo(entrada, 0, 1, QStringLiteral("Forma de Pagamento"), edFormadePagamentoSendoFeita);
    entrada->addWidget(bntAdicionarPagamento, 1, 2);
    entrada->addWidget(checaContasReceber, 2, 0, 1, 3);
    entrada->setColumnStretch(1, 1);
    v->addLayout(entrada);

    gradePagamentos = new QTableView(pagamentos);
    gradePagamentos->setObjectName(QStringLiteral("gradePagamentos"));
    gradePagamentos->setAccessibleName(QStringLiteral("Pagamentos Recebidos"));
    QAction* excluir = grade(gradePagamentos, m_linhas.pagamentos,
                             {"APAG_VALOR", "APAG_FORMA", "APAG_CLIENTE", "APAG_NOME"}, "acaoExcluirPagamento",
                             QStringLiteral("Excluir Pagamento da Lista"));
    connect(excluir, &QAction::triggered, this, emAcao([this] { excluirPagamento(); }));
    v->addWidget(gradePagamentos, 1);

    auto* resumo = new QGridLayout;
    QFont grande = font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    lbTotalRecebido = new QLabel(QStringLiteral("R$ 0,00"), pagamentos);
    lbTotalRecebido->setObjectName(QStringLiteral("lbTotalRecebido"));
    lbTotalRecebido->setFont(grande);
    lbValorRestante = new QLabel(QStringLiteral("R$ 0,00"), pagamentos);
    lbValorRestante->setObjectName(QStringLiteral("lbValorRestante"));
    lbValorRestante->setFont(grande);
    lbValorRestante->setStyleSheet(QStringLiteral("color: red;"));
    // Width is reserved for the widest expected amount so the labels do not resize the panel as
    // the totals change.
    for (QLabel* l : {lbTotalRecebido, lbValorRestante})
        l->setMinimumWidth(QFontMetrics(grande).horizontalAdvance(QStringLiteral("R$ 000.000,00")));
    bntCalcularTroco = ControlesAtendimento::botao("bntCalcularTroco", QStringLiteral("Calcular Troco"), pagamentos);
    resumo->addWidget(new QLabel(QStringLiteral("Total Receber/Recebido:"), pagamentos), 0, 0);
    resumo->addWidget(lbTotalRecebido, 1, 0);
    resumo->addWidget(new QLabel(QStringLiteral("Valor Restante"), pagamentos), 0, 1);
    resumo->addWidget(lbValorRestante, 1, 1);
    resumo->addWidget(bntCalcularTroco, 1, 2);
    v->addLayout(resumo);
    linhas->addWidget(pagamentos, 3);
    return p;
}

void TformAtendimentoSalaoNovo::ligarEventos()
{
    using E = EventosControles::Evento;
    m_eventos = new EventosControles(this);
    m_eventos->ligar(ed_cliente, E::Sair, [this] { saiuDoCliente(); });
    m_eventos->ligar(ed_cliente, E::DuploClique, [this] { pesquisarCliente(); });
    // A code typed in a box: its name drop-down shows the person once the box is left.
    m_eventos->ligar(ed_profissional, E::Sair, [this] { m_binder->refresh(); });
    m_eventos->ligar(ed_desconto, E::Sair, [this] { calcularTotais(); });
    m_eventos->ligar(ed_acrescimo, E::Sair, [this] { calcularTotais(); });
    m_eventos->ligar(edFormadePagamentoSendoFeita, E::Entrar, [this] { formaDePagamentoEntrou(); });
    connect(checaContasReceber, &QCheckBox::toggled, this, emAcao([this] { contasReceberMudou(checaContasReceber->isChecked()); }));
    connect(imgPesquisarCliente, &QToolButton::clicked, this, emAcao([this] { pesquisarCliente(); }));
    connect(imgPesquisarProfissional, &QToolButton::clicked, this, emAcao([this] { pesquisarProfissional(); }));
    connect(bntServicos, &QPushButton::clicked, this, emAcao([this] { abrirServicos(); }));
    connect(bntProdutos, &QPushButton::clicked, this, emAcao([this] { abrirProdutos(); }));
    connect(bntConfirmar, &QPushButton::clicked, this, emAcao([this] { confirmar(); }));
    connect(bntFinalizar, &QPushButton::clicked, this, emAcao([this] { finalizar(); }));
    connect(bntCancelar, &QPushButton::clicked, this, emAcao([this] { cancelarAtendimento(); }));
    connect(bntFechar, &QPushButton::clicked, this, emAcao([this] { fecharJanela(); }));
    connect(bntAdicionarPagamento, &QPushButton::clicked, this, emAcao([this] { adicionarPagamento(); }));
    connect(bntCalcularTroco, &QPushButton::clicked, this, emAcao([this] { calcularTroco(); }));
}

void TformAtendimentoSalaoNovo::aoMostrar()
{
    // The lists are reopened on each show so clients and professionals added elsewhere appear in
    // the drop-downs. Totals are computed only in full mode, where lines and payments can exist.
    mostrarModo();
    for (Dataset* lista : {m_funcionarios, m_clientes}) {
        lista->close();
        lista->open();
    }
    if (edicao)
        calcularTotais();
    m_binder->refresh();
}

void TformAtendimentoSalaoNovo::mostrarModo()
{
    bntConfirmar->setVisible(!edicao);
    for (QWidget* w : std::initializer_list<QWidget*>{painel, bntServicos, bntProdutos, bntFinalizar, bntCancelar})
        w->setVisible(edicao);
    // Before confirming only the two people are asked for: a short window, not a tall empty one.
    layout()->activate();
    // activate() applies the visibility changes first, so minimumSizeHint measures only what is
    // still visible. Full mode grows the window to at least TamanhoEdicao but never shrinks it.
    if (edicao)
        resize(std::max(width(), TamanhoEdicao.width()), std::max(height(), TamanhoEdicao.height()));
    else
        resize(width(), minimumSizeHint().height());
}

int TformAtendimentoSalaoNovo::codigo() const
{
    const Dataset* d = atendimentos();
    // Returns 0 when the dataset is closed or empty; calcularTotais then reads lines and payments
    // for code 0.
    return d->isActive() && !d->isEmpty() ? d->value(QStringLiteral("ATE_CODIGO")).toInt() : 0;
}

bool TformAtendimentoSalaoNovo::emEdicao() const
{
    const Dataset::State s = atendimentos()->state();
    // Only the Insert and Edit states allow fields to be written; elsewhere the setValue calls in
    // this class are skipped.
    return s == Dataset::State::Insert || s == Dataset::State::Edit;
}

void TformAtendimentoSalaoNovo::calcularTotais()
{
    // Read again: another workstation may have added a line or a payment to this attendance.
    m_linhas.reabrir(codigo());
    // Services and products are summed from the rows just read, then passed to RegrasAtendimento
    // with the row's surcharge and discount. Without a row, the total stays a default Dinheiro.
    total_produtos = soma(*m_linhas.produtos, QStringLiteral("APROD_VR_TOTAL"));
    total_servicos = soma(*m_linhas.servicos, QStringLiteral("ASER_VR_TOTAL"));
    Dataset* d = atendimentos();
    Dinheiro total;
    if (d->isActive() && !d->isEmpty()) {
        const RegrasAtendimento::Totais t =
            RegrasAtendimento::totais(total_servicos, total_produtos, d->money(QStringLiteral("ATE_ACRESCIMO")),
                                      d->money(QStringLiteral("ATE_DESCONTO")), Dinheiro());
        total = t.total;
        // Subtotal and total are stored in the row only while it is being edited; the labels below
        // are updated in every case.
        if (emEdicao()) {
            d->setValue(QStringLiteral("ATE_SUBTOTAL"), QVariant::fromValue(t.subtotal));
            d->setValue(QStringLiteral("ATE_TOTAL"), QVariant::fromValue(t.total));
        }
    }
    total_recebido = soma(*m_linhas.pagamentos, QStringLiteral("APAG_VALOR"));
    // Example: a total of 90,00 with 50,00 received leaves 40,00 remaining. An overpayment makes
    // the remainder negative, and finalizar refuses that.
    total_restante = total - total_recebido;
    lbValorRestante->setText(QStringLiteral("R$ ") + total_restante.textoMilhares());
    lbTotalRecebido->setText(QStringLiteral("R$ ") + total_recebido.textoMilhares());
}

void TformAtendimentoSalaoNovo::recusar(const QString& titulo, const QString& texto, QWidget* foco)
{
    MessageService::show(titulo, texto, QMessageBox::Warning);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    // Throwing ends the calling method at once, so code after a recusar call runs only when the
    // check passed. Callers rely on this instead of returning.
    throw SilentAbort{};
}

void TformAtendimentoSalaoNovo::confirmar()
{
    Dataset* d = atendimentos();
    if (!emEdicao())
        return;
    if (d->isNull(QStringLiteral("ATE_CLIENTE"))) {
        // A booked name without a record: offered to be registered rather than searched for.
        const std::optional<int> novo = CadastroClienteAgendado::oferecer(this, d->connectionName(), d->text(QStringLiteral("ATE_NOME")),
                                                                          d->value(QStringLiteral("ATE_HORARIO")));
        // Registration declined: the user is sent to the client search instead, and confirming
        // stops here until it is pressed again.
        if (!novo) {
            MessageService::show(Mensagem, QStringLiteral("Informe o cliente."), QMessageBox::Warning);
            pesquisarCliente();
            return;
        }
        d->setValue(QStringLiteral("ATE_CLIENTE"), *novo);
        // The new client is not yet in the name list, so the list is reopened before the binder
        // shows the name.
        m_clientes->close();
        m_clientes->open();
        m_binder->refresh();
    }
    if (d->isNull(QStringLiteral("ATE_PROFISSIONAL"))) {
        MessageService::show(Mensagem, QStringLiteral("Informe o profissional."), QMessageBox::Warning);
        pesquisarProfissional();
        return;
    }
    // The client's name is fixed in the row before confirming. Then edicao switches to full mode
    // and the totals are read for the confirmed code.
    ficarComNomeDoCliente();
    ConfirmacaoAtendimento::confirmar(*d);
    edicao = true;
    calcularTotais();
    mostrarModo();
    m_binder->refresh();
    bntServicos->setFocus(Qt::OtherFocusReason);
}

void TformAtendimentoSalaoNovo::ficarComNomeDoCliente()
{
    // A client missing from the list keeps the name the attendance already has (the booking's).
    if (emEdicao() && !ed_cliente_nome->currentText().isEmpty())
        atendimentos()->setValue(QStringLiteral("ATE_NOME"), ed_cliente_nome->currentText());
}

void TformAtendimentoSalaoNovo::saiuDoCliente()
{
    Dataset* d = atendimentos();
    Dataset* clientes = m_clientes;
    // Handles only a typed code while the row is editable and the client list is open.
    if (!emEdicao() || !clientes->isActive() || ed_cliente->text().isEmpty())
        return;
    const int linha = clientes->findRow(QStringLiteral("CLI_CODIGO"), ed_cliente->text().toInt());
    // An unknown code leaves ATE_NOME as it was; the binder refresh then shows whatever name
    // matches in the drop-down.
    if (linha >= 0)
        d->setValue(QStringLiteral("ATE_NOME"), clientes->valueAt(linha, clientes->fieldIndex(QStringLiteral("CLI_NOME"))));
    m_binder->refresh();
}

void TformAtendimentoSalaoNovo::pesquisarCliente()
{
    const std::optional<EscolhaCadastro::Escolhido> escolhido = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Cliente, this);
    Dataset* d = atendimentos();
    // The choice is written only while the row is editable. The list is reopened even when the
    // search was dismissed.
    if (escolhido && emEdicao()) {
        d->setValue(QStringLiteral("ATE_CLIENTE"), escolhido->codigo);
        d->setValue(QStringLiteral("ATE_NOME"), escolhido->nome);
    }
    // The search may have added or renamed one.
    m_clientes->close();
    m_clientes->open();
}

void TformAtendimentoSalaoNovo::pesquisarProfissional()
{
    const std::optional<EscolhaCadastro::Escolhido> escolhido =
        EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this);
    if (escolhido && emEdicao())
        atendimentos()->setValue(QStringLiteral("ATE_PROFISSIONAL"), escolhido->codigo);
    m_funcionarios->close();
    m_funcionarios->open();
}

void TformAtendimentoSalaoNovo::abrirServicos()
{
    TformServicosVendas janela(this);
    // The sales window works on this same attendance row. Totals are reread after it closes
    // because it may have added lines.
    janela.atendimentos = atendimentos();
    janela.exec();
    calcularTotais();
    ed_valor_sendo_pago->setFocus(Qt::OtherFocusReason);
}

void TformAtendimentoSalaoNovo::abrirProdutos()
{
    TformProdutosVendas janela(this);
    janela.atendimentos = atendimentos();
    janela.exec();
    calcularTotais();
    ed_valor_sendo_pago->setFocus(Qt::OtherFocusReason);
}

void TformAtendimentoSalaoNovo::formaDePagamentoEntrou()
{
    // Acts only while the box is enabled, that is, when Contas a Receber is unchecked, and the box
    // is still empty.
    if (edFormadePagamentoSendoFeita->isEnabled() && edFormadePagamentoSendoFeita->currentText().isEmpty())
        edFormadePagamentoSendoFeita->setEditText(QStringLiteral("DINHEIRO"));
}

void TformAtendimentoSalaoNovo::contasReceberMudou(bool marcada)
{
    // Checked: the form is fixed to CONTAS À RECEBER and locked. Unchecked: it is cleared and
    // unlocked for typing.
    edFormadePagamentoSendoFeita->setEditText(marcada ? QStringLiteral("CONTAS À RECEBER") : QString());
    edFormadePagamentoSendoFeita->setEnabled(!marcada);
    AparenciaCaixa::pintarSomenteLeitura(edFormadePagamentoSendoFeita, marcada);
    ed_valor_sendo_pago->setFocus(Qt::OtherFocusReason);
}

void TformAtendimentoSalaoNovo::adicionarPagamento()
{
    Dataset* d = atendimentos();
    ficarComNomeDoCliente();
    const QString titulo = tituloMensagem();
    Dinheiro valor;
    try {
        // Text that cannot be parsed is refused through recusar, which throws, so an unparsed
        // valor is never used below.
        valor = Dinheiro::daCaixa(ed_valor_sendo_pago->text(), QStringLiteral("Valor"));
    } catch (const DinheiroInvalido& e) {
        recusar(titulo, e.mensagem(), ed_valor_sendo_pago);
    }
    // Blank text, or an amount that is not above zero, is refused.
    if (ed_valor_sendo_pago->text().trimmed().isEmpty() || !valor.positivo())
        recusar(titulo, QStringLiteral("Informe o valor pago."), ed_valor_sendo_pago);
    const QString forma = edFormadePagamentoSendoFeita->currentText().trimmed();
    if (forma.isEmpty())
        recusar(titulo, QStringLiteral("Informe a forma de pagamento."), edFormadePagamentoSendoFeita);
    const Dinheiro total = d->money(QStringLiteral("ATE_TOTAL"));
    // Both checks use total_recebido and total_restante from the last calcularTotais. Example:
    // with a total of 100,00 and 60,00 received, 40,00 remains, so 50,00 is refused and 40,00 is
    // accepted.
    if (total <= total_recebido)
        recusar(titulo,
                QStringLiteral("Já existem valores suficientes recebidos.\r\rSe precisar, remova alguns lançamentos da lista."),
                nullptr);
    if (valor > total_restante)
        recusar(titulo, QStringLiteral("Informe um valor menor ou igual ao valor restante."), ed_valor_sendo_pago);

    ItensAtendimento::Pagamento p;
    // The payment takes the client code and name from the row, and whether it goes to contas a
    // receber from the check box.
    p.atendimento = codigo();
    p.valor = valor;
    p.forma = forma;
    p.cliente = d->value(QStringLiteral("ATE_CLIENTE"));
    p.nome = d->text(QStringLiteral("ATE_NOME"));
    p.contasReceber = checaContasReceber->isChecked();
    // On either failure the totals are reread first, so the labels show what is really stored, and
    // then the action stops.
    try {
        ItensAtendimento::adicionarPagamento(d->connectionName(), p);
    } catch (const AtendimentoJaFinalizado& e) {
        calcularTotais();
        recusar(titulo, e.message(), nullptr);
    } catch (const std::exception&) {
        calcularTotais();
        recusar(titulo, QStringLiteral("Houve um erro, reveja os dados."), nullptr);
    }
    // After a success the inputs are cleared. Focus moves to Finalizar once nothing remains to be
    // paid.
    calcularTotais();
    ed_valor_sendo_pago->clear();
    checaContasReceber->setChecked(false);
    edFormadePagamentoSendoFeita->setEditText(QString());
    if (total_restante.positivo())
        ed_valor_sendo_pago->setFocus(Qt::OtherFocusReason);
    else
        bntFinalizar->setFocus(Qt::OtherFocusReason);
}

void TformAtendimentoSalaoNovo::excluirPagamento()
{
    Dataset* pagamentos = m_linhas.pagamentos;
    if (!pagamentos->isActive() || pagamentos->isEmpty())
        return;
    try {
        // Deletes the payment on the grid's current row through ItensAtendimento. A finished
        // attendance is refused; otherwise the totals are reread.
        ItensAtendimento::excluirPagamento(pagamentos->connectionName(), pagamentos->value(QStringLiteral("APAG_CODIGO")).toInt());
    } catch (const AtendimentoJaFinalizado& e) {
        recusar(tituloMensagem(), e.message(), nullptr);
    }
    calcularTotais();
}

void TformAtendimentoSalaoNovo::calcularTroco()
{
    TformModuloCalcularTroco troco(this);
    troco.exec();
}

void TformAtendimentoSalaoNovo::finalizar()
{
    Dataset* d = atendimentos();
    if (!emEdicao())
        return;
    // Fresh totals come first: any remainder, positive or negative, blocks finishing.
    calcularTotais();
    if (total_restante.positivo())
        recusar(tituloMensagem(), FinalizacaoAtendimento::mensagemFaltaPagamento(), ed_valor_sendo_pago);
    if (total_restante.negativo())
        recusar(tituloMensagem(), FinalizacaoAtendimento::mensagemNegativo(), ed_valor_sendo_pago);
    // The name drop-down must also show a name, so a code with no matching record counts as
    // missing.
    if (d->isNull(QStringLiteral("ATE_CLIENTE")) || ed_cliente_nome->currentText().isEmpty()) {
        MessageService::show(Mensagem, QStringLiteral("Informe o cliente."), QMessageBox::Warning);
        pesquisarCliente();
        return;
    }
    if (d->isNull(QStringLiteral("ATE_PROFISSIONAL")) || ed_profissional_nome->currentText().isEmpty()) {
        MessageService::show(Mensagem, QStringLiteral("Informe o Profissional."), QMessageBox::Warning);
        pesquisarProfissional();
        return;
    }
    // The cash entries go into the period open when they are booked (read in that transaction);
    // with none open the finish is refused.
    VerificarCaixaControle();
    // The request takes the client's name from the drop-down text, not from ATE_NOME.
    PedidoFinalizacao p;
    p.atendimento = codigo();
    p.cliente = d->value(QStringLiteral("ATE_CLIENTE"));
    p.nome = ed_cliente_nome->currentText();
    p.profissional = d->value(QStringLiteral("ATE_PROFISSIONAL"));
    p.desconto = d->money(QStringLiteral("ATE_DESCONTO"));
    p.acrescimo = d->money(QStringLiteral("ATE_ACRESCIMO"));
    p.obs = d->text(QStringLiteral("ATE_OBS"));
    p.fim = d->value(QStringLiteral("ATE_FIM"));
    try {
        FinalizacaoAtendimento(d->connectionName()).finalizar(p);
    } catch (const AtendimentoJaFinalizado& e) {
        // Another station already finished it: the pending edit is dropped, the dataset refreshed
        // and the window closed as rejected.
        MessageService::show(tituloMensagem(), e.message(), QMessageBox::Warning);
        d->cancel();
        d->refresh();
        reject();
        return;
    } catch (const FinalizacaoRecusada& e) {
        calcularTotais();
        recusar(tituloMensagem(), e.message(), ed_valor_sendo_pago);
    } catch (const DatabaseError& e) {
        // A closed cash period runs VerificarCaixaControle again and is then refused through
        // recusar. Because recusar throws, the generic error below appears only for other database
        // errors.
        if (e.message() == LancamentosCaixa::mensagemCaixaFechado()) {
            VerificarCaixaControle();
            recusar(Mensagem, e.message(), nullptr);
        }
        MessageService::show(tituloMensagem(), Acao::textoErroTecnico(FinalizacaoAtendimento::mensagemErro(), e.technical()),
                             QMessageBox::Critical);
        return;
    } catch (const std::exception& e) {
        MessageService::show(tituloMensagem(), Acao::textoErroTecnico(FinalizacaoAtendimento::mensagemErro(), Acao::textoDoErro(e)),
                             QMessageBox::Critical);
        return;
    }
    // On success the pending edit is cancelled and the dataset refreshed. atendimentoFinalizado
    // keeps the code for the opener, and the dialog is accepted before the receipt step.
    d->cancel();
    d->refresh();
    atendimentoFinalizado = p.atendimento;
    accept();
    // The window is gone; the notice and the receipt question stay over the opener.
    ReciboAtendimento::aoFinalizar(parentWidget(), d->connectionName(), p.atendimento);
}

void TformAtendimentoSalaoNovo::cancelarAtendimento()
{
    Dataset* d = atendimentos();
    const int c = codigo();
    const QSqlDatabase db = QSqlDatabase::database(d->connectionName());
    const QVariantMap params{{QStringLiteral("c"), c}};
    // One query counts services, products and payments together. RDB$DATABASE is Firebird's
    // one-row table, so the sum comes back as a single value. Example: 2 services, 0 products and
    // 1 payment give 3, and the cancel is refused.
    const int linhas =
        SqlRunner::scalar(db,
                          QStringLiteral("SELECT (SELECT COUNT(*) FROM ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = :c) + "
                                         "(SELECT COUNT(*) FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :c) + "
                                         "(SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :c) "
                                         "FROM RDB$DATABASE"),
                          params)
            .toInt();
    if (linhas > 0)
        recusar(tituloMensagem(),
                QStringLiteral("Se você deseja cancelar este atendimento, exclua antes os Serviços, Produtos e Pagamentos lançados."),
                nullptr);
    if (MessageService::show(tituloMensagem(), QStringLiteral("Tem certeza que deseja cancelar este atendimento já iniciado?"),
                             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // A finished attendance is never deleted, whatever this window last read.
    const QVariant apagado = SqlRunner::scalar(
        db,
        QStringLiteral("DELETE FROM ATENDIMENTOS WHERE ATE_CODIGO = :c AND (ATE_STATUS = 0 OR ATE_STATUS IS NULL) "
                       "RETURNING ATE_CODIGO"),
        params);
    // In both outcomes the pending edit is dropped and the dataset refreshed. A null RETURNING
    // value means no row matched, so the attendance was already finished or gone.
    d->cancel();
    d->refresh();
    if (apagado.isNull()) {
        MessageService::show(tituloMensagem(), AtendimentoJaFinalizado::mensagem(), QMessageBox::Warning);
        reject();
        return;
    }
    accept();
    MessageService::show(tituloMensagem(), QStringLiteral("Atendimento cancelado com sucesso!"), QMessageBox::Information);
}

void TformAtendimentoSalaoNovo::fecharJanela()
{
    // Pending changes are posted before closing; in any other state the window just closes as
    // accepted.
    if (emEdicao())
        atendimentos()->post();
    accept();
}
