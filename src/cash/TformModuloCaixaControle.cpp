/*
 * Runs the cash-control window over three datasets: employee names, period rows (m_controle) and
 * the cash entries of the period shown (m_caixa). When shown, aoMostrar either reads the single
 * period the history window chose or calls btnVerificarAberturaClick, which re-reads the newest
 * period and shows or hides the buttons by whether a period is open. Those button visibilities are
 * then the window's state: estadoAberto and estadoFechado read them back, and the opening,
 * closing, entry and correction actions check that state before acting. cancelarPendente drops any
 * unposted insert or edit before each re-read and when the window closes. Every action that can
 * change the open period afterwards calls VerificarCaixaControle and re-reads the state.
 */
#include "TformModuloCaixaControle.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "Dinheiro.h"
#include "DataBinder.h"
#include "DatabaseError.h"
#include "DinheiroSql.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LancamentosCaixa.h"
#include "LeituraNomes.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "PeriodosCaixa.h"
#include "Permissoes.h"
#include "Programa.h"
#include "QueryFunctions.h"
#include "RelatoriosCaixa.h"
#include "SqlRunner.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformImpressaoTermica.h"
#include "TformModuloCaixaControleSaldosIniciais.h"
#include "TformModuloCaixaEditar.h"
#include "VerificarCaixaControle.h"
#include "funcaoDBGridColunasPersonalizadas.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"
#include "funcaoPosicoesFormulario.h"

#include <QCursor>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Title of every message box here; also passed to exigirPermissao with each permission name.
const QString mensagem = QStringLiteral("Mensagem");

// Refusal text shown by editarSaldoFinal when the logged employee's code is not 1.
QString textoSomenteMaster()
{
    return QStringLiteral("Você não tem permissão para fazer esta operação.\r\rSomente o funcionário master. Código #01 pode "
                          "fazer esta operação!");
}

}  // namespace

// m_funcionarios is built first because the other two dataset definitions take it. montarTela must
// run before ligarEventos, which connects the widgets it creates. Saved positions are loaded last,
// once those widgets exist.
TformModuloCaixaControle::TformModuloCaixaControle(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formModuloCaixaControle"));
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Controle do Caixa ::."));
    m_funcionarios = DefinicaoDataset::funcionarios(this);
    m_controle = DefinicaoDataset::caixaControle(this, m_funcionarios);
    m_caixa = DefinicaoDataset::caixa(this, m_funcionarios, nullptr);
    montarTela();
    ligarEventos();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    funcaoPosicoesFormulario::carregar(this);
}

TformModuloCaixaControle::~TformModuloCaixaControle() = default;

// --- controls ---------------------------------------------------------------------------------

void TformModuloCaixaControle::montarTela()
{
    resize(1000, 560);
    // The binder must exist before montarInformacoes, because its caixaLigada lambda binds each
    // new field through m_binder.
    m_binder = new DataBinder(m_controle, this);
    auto* raiz = new QVBoxLayout(this);
    auto* meio = new QHBoxLayout;
    raiz->addLayout(meio, 1);
    meio->addWidget(montarInformacoes());
    meio->addWidget(montarLancamentos(), 1);
    raiz->addLayout(montarBotoes());
    montarMenus();

    // Built after the widgets it controls. The final balance and both dates start read-only and
    // open only through a correction. The opening amount and remark are made writable or read-only
    // by each state change.
    m_leitura = new LeituraDasCaixas(m_controle, this);
    AparenciaCaixa::pintarSomenteLeitura(edStatusCaixa, true);
    for (QLineEdit* c : {edCaixaFinal, edDataAbertura, edDataFechamento})
        m_leitura->definir(c, true);
}

// The period's state, balances and dates, with the opening buttons.
QGroupBox* TformModuloCaixaControle::montarInformacoes()
{
    GroupBoxInformacoes = new QGroupBox(QStringLiteral("Informações do Caixa"), this);
    GroupBoxInformacoes->setObjectName(QStringLiteral("GroupBoxInformacoes"));
    GroupBoxInformacoes->setFixedWidth(300);
    auto* info = new QVBoxLayout(GroupBoxInformacoes);
    // Creates a line edit bound through m_binder to one column of the current m_controle row.
    const auto caixaLigada = [this](const char* nome, const QString& campo) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        m_binder->bind(c, campo);
        return c;
    };
    edStatusCaixa = new QLineEdit(this);
    edStatusCaixa->setObjectName(QStringLiteral("edStatusCaixa"));
    edStatusCaixa->setReadOnly(true);
    edStatusCaixa->setAccessibleName(QStringLiteral("Situação do caixa"));
    edStatusCaixa->setAlignment(Qt::AlignCenter);
    QFont grande = edStatusCaixa->font();
    // The state text is drawn 1.8 times the normal point size, in bold.
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    edStatusCaixa->setFont(grande);
    info->addWidget(edStatusCaixa);

    edSaldoInicial = caixaLigada("edSaldoInicial", QStringLiteral("CAI_SALDOINICIAL"));
    edSaldoInicial->setAlignment(Qt::AlignRight);
    // The link's activation is connected in ligarEventos to anteriorClick, which fetches the
    // previous period's final cash balance.
    Label5 = new QLabel(QStringLiteral("<a href=\"#\">Anterior?</a>"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    auto* linhaSaldo = new QHBoxLayout;
    auto* rotuloSaldo = new QLabel(QStringLiteral("Saldo Inicial Abertura:"), this);
    InputStyle::ligarRotulo(rotuloSaldo, edSaldoInicial);
    linhaSaldo->addWidget(rotuloSaldo, 1);
    linhaSaldo->addWidget(Label5);
    info->addLayout(linhaSaldo);
    info->addWidget(edSaldoInicial);
    edObs = caixaLigada("edObs", QStringLiteral("CAI_OBS"));
    info->addWidget(new QLabel(QStringLiteral("Observações:"), this));
    info->addWidget(edObs);
    btnAbrirCaixa = novoBotao(QStringLiteral("btnAbrirCaixa"), QStringLiteral("Abrir o Caixa [F2]"), this);
    btnAlterarSaldosIniciais = novoBotao(QStringLiteral("btnAlterarSaldosIniciais"), QStringLiteral("Ajustar Saldos Iniciais"), this);
    info->addWidget(btnAbrirCaixa);
    info->addWidget(btnAlterarSaldosIniciais);
    edCaixaFinal = caixaLigada("edCaixaFinal", QStringLiteral("CAI_SALDOFINAL"));
    edCaixaFinal->setAlignment(Qt::AlignRight);
    info->addWidget(new QLabel(QStringLiteral("Saldo Final Fechamento:"), this));
    info->addWidget(edCaixaFinal);
    edDataAbertura = caixaLigada("DBEdit2", QStringLiteral("CAI_DATAABERTURA"));
    edDataFechamento = caixaLigada("DBEdit3", QStringLiteral("CAI_DATAFECHAMENTO"));
    info->addWidget(new QLabel(QStringLiteral("Data e Hora de Abertura"), this));
    info->addWidget(edDataAbertura);
    info->addWidget(new QLabel(QStringLiteral("Data e Hora de Fechamento"), this));
    info->addWidget(edDataFechamento);
    info->addStretch(1);
    return GroupBoxInformacoes;
}

QGroupBox* TformModuloCaixaControle::montarLancamentos()
{
    GroupBoxLancamentos = new QGroupBox(QStringLiteral("Lançamentos do Caixa"), this);
    GroupBoxLancamentos->setObjectName(QStringLiteral("GroupBoxLancamentos"));
    auto* lancamentos = new QVBoxLayout(GroupBoxLancamentos);
    // The entries grid over m_caixa, showing the listed CAIXA columns.
    ExibeDados = AparenciaCaixa::gradeLancamentos(
        this, m_caixa, {QStringLiteral("CAIXA_CODIGO"), QStringLiteral("CAIXA_CONTA"), QStringLiteral("CAIXA_DATA"),
               QStringLiteral("CAIXA_HORA"), QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("CAIXA_ENTRADA"),
               QStringLiteral("CAIXA_SAIDA"), QStringLiteral("CAIXA_FPAGAMENTO"), QStringLiteral("CAIXA_VCOMISSAO")});
    lancamentos->addWidget(ExibeDados);
    return GroupBoxLancamentos;
}

QLayout* TformModuloCaixaControle::montarBotoes()
{
    auto* botoes = new QHBoxLayout;
    btnFechar = botao(botoes, "btnFechar", QStringLiteral("Fechar Janela [ESC]"));
    botoes->addStretch(1);
    btnFecharCaixa = botao(botoes, "btnFecharCaixa", QStringLiteral("Fechar o Caixa [F4]"));
    btnRelatorios = botao(botoes, "btnRelatorios", QStringLiteral("Relatórios"));
    bntNovaEntrada = botao(botoes, "bntNovaEntrada", QStringLiteral("Adicionar"));
    bntEditar = botao(botoes, "bntEditar", QStringLiteral("Editar"));
    return botoes;
}

void TformModuloCaixaControle::montarMenus()
{
    PopColunas = new QMenu(this);
    PopColunas->setObjectName(QStringLiteral("PopColunas"));
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    // relatorioAgrupado(false) groups by payment form and relatorioAgrupado(true) groups by
    // account.
    PopRelatorios->addAction(QStringLiteral("Lista por Forma de Pagamento..."), this,
                             emAcao([this] { relatorioAgrupado(false); }));
    PopRelatorios->addAction(QStringLiteral("Lista por Conta..."), this, emAcao([this] { relatorioAgrupado(true); }));
    // The action is kept in mnDebitoCredito so that abrirMenuRelatorios can hide it when its
    // template is absent. This list passes exigePeriodo false, so it runs even with no period
    // shown. The simplified list below needs a period.
    mnDebitoCredito = PopRelatorios->addAction(QStringLiteral("Débito vs Crédito..."), this, emAcao([this] {
        relatorioLista(QStringLiteral("relatorios\\modulo\\CaixaLista2.fr3"), false);
    }));
    PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this, emAcao([this] {
        relatorioLista(QStringLiteral("relatorios\\modulo\\CaixaLista.fr3"), true);
    }));
    PopSaldoFinal = new QMenu(this);
    PopSaldoFinal->setObjectName(QStringLiteral("PopSaldoFinal"));
    PopSaldoFinal->addAction(QStringLiteral("Editar Saldo Final..."), this, emAcao([this] { editarSaldoFinal(); }));
    // The request signal is connected in ligarEventos to pop up PopSaldoFinal where the right
    // click happened.
    edCaixaFinal->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TformModuloCaixaControle::ligarEventos()
{
    using E = EventosControles::Evento;
    m_eventos = new EventosControles(this);
    // Rejecting goes through the overridden done, so closing with this button also drops pending
    // edits and saves positions.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAbrirCaixa, &QPushButton::clicked, this, emAcao([this] { btnAbrirCaixaClick(); }));
    connect(btnFecharCaixa, &QPushButton::clicked, this, emAcao([this] { btnFecharCaixaClick(); }));
    connect(bntNovaEntrada, &QPushButton::clicked, this, emAcao([this] { bntNovaEntradaClick(); }));
    connect(bntEditar, &QPushButton::clicked, this, emAcao([this] { bntEditarClick(); }));
    connect(btnAlterarSaldosIniciais, &QPushButton::clicked, this,
            emAcao([this] { btnAlterarSaldosIniciaisClick(); }));
    connect(btnRelatorios, &QPushButton::clicked, this, emAcao([this] { abrirMenuRelatorios(); }));
    connect(Label5, &QLabel::linkActivated, this, Acao::protegido([this](const QString&) { anteriorClick(); }));
    connect(edCaixaFinal, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopSaldoFinal->popup(edCaixaFinal->mapToGlobal(ponto)); });
    connect(ExibeDados, &QTableView::doubleClicked, this, Acao::protegido([this](const QModelIndex&) { bntEditarClick(); }));
    // Enter on the grid, like a double click, opens the correction of the current entry.
    m_eventos->ligar(ExibeDados, E::Enter, [this] { bntEditarClick(); });
    InputStyle::manterEnter(edSaldoInicial);
    // Enter in the opening amount runs the opening. That does nothing while the field is
    // read-only, as it is in the open and history states.
    m_eventos->ligar(edSaldoInicial, E::Enter, [this] { btnAbrirCaixaClick(); });
    // Focus landing on the read-only state field moves straight on to the opening amount.
    m_eventos->ligar(edStatusCaixa, E::Entrar, [this] { edSaldoInicial->setFocus(); });
    // The remark becomes editable on a double click, and leaving it posts the change through
    // sairDaCorrecao.
    m_eventos->ligar(edObs, E::DuploClique, [this] { tornarEditavel(edObs); });
    m_eventos->ligar(edObs, E::Sair, [this] { sairDaCorrecao(edObs); });
    for (QLineEdit* data : {edDataAbertura, edDataFechamento}) {
        // A double click on a date makes it editable only for employee code 1 (see corrigirData).
        // Leaving the date posts the correction.
        m_eventos->ligar(data, E::DuploClique, [this, data] { corrigirData(data); });
        m_eventos->ligar(data, E::Sair, [this, data] { sairDaCorrecao(data); });
    }
    m_eventos->ligar(edCaixaFinal, E::Sair, [this] { sairDaCorrecao(edCaixaFinal); });
    // The function keys: F2 adds an entry, F3 corrects one, F4 closes the period and F5 refreshes
    // the entries.
    const std::pair<int, std::function<void()>> teclas[] = {
        {Qt::Key_F2, [this] { bntNovaEntradaClick(); }},
        {Qt::Key_F3, [this] { bntEditarClick(); }},
        {Qt::Key_F4, [this] { btnFecharCaixaClick(); }},
        {Qt::Key_F5, [this] { atualizarLancamentos(); }}};
    for (const auto& [tecla, acao] : teclas)
        adicionarTecla(tecla, acao);
}

// --- states -----------------------------------------------------------------------------------

void TformModuloCaixaControle::aoMostrar()
{
    // caixaHistorico is set to 1 by the history window before exec, so the choice is made when the
    // window is shown, not when it is built.
    if (caixaHistorico == 1)
        modoHistorico();
    else
        btnVerificarAberturaClick();
}

void TformModuloCaixaControle::mostrarEstado(const QString& texto, quint32 corBGR)
{
    edStatusCaixa->setText(texto);
    AparenciaCaixa::pintarFundo(edStatusCaixa, AparenciaCaixa::corBGR(corBGR));
}

// The state is read from button visibility, which only btnVerificarAberturaClick and modoHistorico
// set. isVisibleTo(this) is used so the answer holds even before the window itself is visible.
bool TformModuloCaixaControle::estadoAberto() const
{
    return caixaHistorico != 1 && !btnAbrirCaixa->isVisibleTo(this) && btnFecharCaixa->isVisibleTo(this);
}

bool TformModuloCaixaControle::estadoFechado() const
{
    // Closed means the opening button is showing, which btnVerificarAberturaClick does only when
    // no period has status 0.
    return caixaHistorico != 1 && btnAbrirCaixa->isVisibleTo(this);
}

int TformModuloCaixaControle::periodoMostrado() const
{
    // Gives 0 when the period dataset is inactive or has no current row. Callers use 0, or
    // anything below 1, to mean no period to show.
    return m_controle->isActive() && m_controle->recNo() >= 0 ? m_controle->value(QStringLiteral("CAI_CODIGO")).toInt() : 0;
}

// Both datasets lose any unposted insert or edit. A failure while cancelling is swallowed so that
// the re-read or close that follows still runs.
void TformModuloCaixaControle::cancelarPendente()
{
    for (Dataset* d : {m_controle, m_caixa})
        if (d->state() == Dataset::State::Insert || d->state() == Dataset::State::Edit) {
            try {
                d->cancel();
            } catch (const DatabaseError&) {
            }
        }
}

void TformModuloCaixaControle::btnVerificarAberturaClick()
{
    // Drops the row appended by an earlier closed state, or an unfinished correction, before the
    // period query is reopened.
    cancelarPendente();
    Dataset& periodo = *m_controle;
    // Reads only the period with the highest CAI_CODIGO.
    reabrirConsulta(periodo, QStringLiteral("SELECT * FROM \"CAIXA_CONTROLE\" WHERE CAI_CODIGO = (SELECT MAX(CAI_CODIGO) "
                                            "FROM \"CAIXA_CONTROLE\");"));
    // Whether a period is open is asked separately: any row with CAI_STATUS = 0 counts, and no
    // such row gives a null scalar, which means closed. The false argument to
    // QSqlDatabase::database stops it from opening the connection.
    const bool aberto = !SqlRunner::scalar(QSqlDatabase::database(ConnectionNames::Banco, false),
                                           QStringLiteral("SELECT CAI_CODIGO FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0"))
                             .isNull();
    if (aberto) {
        ExibeDados->show();
        // Colours are given as BGR: 0x00FF00 is green here, and 0x0000FF (closed) is red.
        mostrarEstado(QStringLiteral("Caixa Aberto"), 0x00FF00);
        m_leitura->definir(edSaldoInicial, true);
        m_leitura->definir(edObs, true);
        btnAbrirCaixa->hide();
        btnFecharCaixa->show();
        btnRelatorios->show();
        btnAlterarSaldosIniciais->show();
    } else {
        ExibeDados->hide();
        mostrarEstado(QStringLiteral("Caixa Fechado"), 0x0000FF);
        // The closed state appends an unposted row, so the bound opening amount and remark edit a
        // new record. The remark is pre-filled with the time as hh:mm and the logged employee's
        // name. The opening itself reads the field texts and goes through PeriodosCaixa::abrir.
        periodo.append();
        periodo.setValue(QStringLiteral("CAI_OBS"), QStringLiteral("Aberto às ") + QTime::currentTime().toString(QStringLiteral("hh:mm"))
                                                         + QStringLiteral(" por ") + Globais::NomeFuncionarioLogado);
        btnAbrirCaixa->show();
        m_leitura->definir(edSaldoInicial, false);
        m_leitura->definir(edObs, false);
        btnFecharCaixa->hide();
        btnRelatorios->hide();
        btnAlterarSaldosIniciais->hide();
    }
    // The entries are re-read for either state. btnAtualizaLancamentosClick returns early when
    // periodoMostrado gives 0.
    btnAtualizaLancamentosClick();
}

void TformModuloCaixaControle::btnAtualizaLancamentosClick()
{
    const int periodo = periodoMostrado();
    if (periodo == 0)
        return;
    // Entries of the shown period, bound by its code, in ascending entry order. The grid's custom
    // columns are prepared after each re-read.
    reabrirConsulta(*m_caixa, QStringLiteral("SELECT * FROM \"CAIXA\" WHERE CAIXA_IDCONTROLE = :periodo ORDER BY CAIXA_CODIGO ASC"),
                    {{QStringLiteral("periodo"), periodo}});
    funcaoDBGridColunasPersonalizadas::preparar(ExibeDados, PopColunas, AparenciaCaixa::colunasPadraoLancamentos());
}

void TformModuloCaixaControle::modoHistorico()
{
    // The history state reads only the chosen period, so the grid and fields show that one period
    // rather than the newest.
    reabrirConsulta(*m_controle, QStringLiteral("SELECT * FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :periodo"),
                    {{QStringLiteral("periodo"), periodoHistorico}});
    btnAtualizaLancamentosClick();
    ExibeDados->show();
    // 0x00FFFF as BGR is yellow, the history colour.
    mostrarEstado(QStringLiteral("Histórico"), 0x00FFFF);
    btnAbrirCaixa->hide();
    btnFecharCaixa->hide();
    btnAlterarSaldosIniciais->hide();
    m_leitura->definir(edSaldoInicial, true);
    m_leitura->definir(edObs, true);
}

void TformModuloCaixaControle::atualizarLancamentos()
{
    // Re-reads the current query only if one is active; with none, F5 and the callers do nothing.
    if (m_caixa->isActive())
        m_caixa->refresh();
}

// --- opening and closing ----------------------------------------------------------------------

void TformModuloCaixaControle::btnAbrirCaixaClick()
{
    // The permission is checked before any field is examined.
    exigirPermissao(QStringLiteral("AbriroCaixa"), mensagem);
    // A read-only opening field means the window is open or in history, where there is nothing to
    // open.
    if (edSaldoInicial->isReadOnly())
        return;
    if (edSaldoInicial->text().trimmed().isEmpty()) {
        avisar(QStringLiteral("Preencha o campo \"Saldo Inicial\"\rPode ser zero, caso não tenha nada em caixa."));
        edSaldoInicial->setFocus();
        return;
    }
    if (edObs->text().trimmed().isEmpty()) {
        avisar(QStringLiteral("Preencha o campo \"Observações\"."));
        edObs->setFocus();
        return;
    }
    // Dinheiro::daCaixa throws DinheiroInvalido for text it cannot read. Its message is shown, and
    // focus returns to the field.
    Dinheiro saldoInicial;
    try {
        saldoInicial = Dinheiro::daCaixa(edSaldoInicial->text(), QStringLiteral("Saldo Inicial"));
    } catch (const DinheiroInvalido& e) {
        avisar(e.mensagem());
        edSaldoInicial->setFocus();
        return;
    }
    // The drawer never holds less than nothing.
    if (saldoInicial.negativo()) {
        avisar(QStringLiteral("O valor de \"Saldo Inicial\" não pode ser negativo."));
        edSaldoInicial->setFocus();
        return;
    }
    // Only the "already open" error is handled here: the window shows it and re-reads the state to
    // show the period that is open. Any other DatabaseError is rethrown to the emAcao wrapper.
    try {
        PeriodosCaixa::abrir(saldoInicial, edObs->text().trimmed(), Globais::CodigoFuncionarioLogado);
    } catch (const DatabaseError& e) {
        if (e.message() != PeriodosCaixa::mensagemCaixaJaAberto())
            throw;
        avisar(e.message());
        VerificarCaixaControle();
        btnVerificarAberturaClick();
        return;
    }
    // The global flag is set before VerificarCaixaControle and the state re-read, which then show
    // the new open period.
    Globais::CaixaAberto = true;
    VerificarCaixaControle();
    btnVerificarAberturaClick();
    funcaoExibirNotificacao(this, QStringLiteral("success"), QStringLiteral("CAIXA ABERTO COM SUCESSO"),
                            QStringLiteral("SALDO INICIAL: R$ ") + saldoInicial.textoMilhares());
}

void TformModuloCaixaControle::anteriorClick()
{
    // With no previous balance, nothing happens.
    const std::optional<Dinheiro> anterior = PeriodosCaixa::saldoAnteriorDinheiro();
    if (!anterior)
        return;
    // In the closed state with its appended row still inserting, the previous balance becomes the
    // opening amount. Anywhere else it is only shown.
    if (estadoFechado() && m_controle->state() == Dataset::State::Insert)
        m_controle->setValue(QStringLiteral("CAI_SALDOINICIAL"), anterior->toDouble());
    else
        MessageService::showPlain(QStringLiteral("Saldo Final em Dinheiro do Caixa Anterior: ") + anterior->texto());
}

void TformModuloCaixaControle::btnFecharCaixaClick()
{
    // Only an open period is closed; the closed and history states have none to close.
    if (!estadoAberto())
        return;
    exigirPermissao(QStringLiteral("FecharoCaixa"), mensagem);
    const int periodo = periodoMostrado();
    // The summary is built once, before the confirmation. The same text is then printed, so the
    // receipt matches what was confirmed.
    const PeriodosCaixa::Resumo resumo = PeriodosCaixa::resumoFechamento(periodo);
    if (MessageService::show(mensagem, QStringLiteral("*** CONFIRMAÇÃO DE FECHAMENTO DE CAIXA ***\r\r") + resumo.texto(),
                             QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // fechar returning false means another station closed this period first. The window then
    // re-reads and shows the current state.
    if (!PeriodosCaixa::fechar(periodo, Globais::CodigoFuncionarioLogado)) {
        avisar(QStringLiteral("Este caixa já foi fechado em outra estação."));
        VerificarCaixaControle();
        btnVerificarAberturaClick();
        return;
    }
    Globais::CaixaAberto = false;
    // The final balance is read back from the database after the close, as text cast to
    // VARCHAR(20), parsed by DinheiroSql::ler and formatted with thousands separators.
    const QString saldoFinal = DinheiroSql::ler(
        SqlRunner::scalar(QSqlDatabase::database(ConnectionNames::Banco, false),
                          QStringLiteral("SELECT CAST(CAI_SALDOFINAL AS VARCHAR(20)) FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"),
                          {{QStringLiteral("p"), periodo}}))
                                   .textoMilhares();
    funcaoExibirNotificacao(this, QStringLiteral("success"), QStringLiteral("CAIXA FECHADO COM SUCESSO"),
                            QStringLiteral("SALDO FINAL: R$ ") + saldoFinal);
    // The state is re-read before printing, so the window already shows the closed state while the
    // receipt dialog runs.
    btnVerificarAberturaClick();
    imprimirFechamento(resumo.texto());
}

void TformModuloCaixaControle::imprimirFechamento(const QString& resumo)
{
    // The receipt text is the summary, the current date and time, the program name with its
    // version, and Programa::enderecoWeb(). It is kept in m_textoFechamento and can be read back
    // through textoFechamento().
    m_textoFechamento = QStringLiteral("*** FECHAMENTO DE CAIXA ***\r\r") + resumo + QStringLiteral("\r\r")
                        + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral("\r\r")
                        + Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QLatin1Char('\r')
                        + Programa::enderecoWeb();
    TformImpressaoTermica impressao(this);
    impressao.OrigemID = QStringLiteral("caixafechamento");
    // An empty print type with textoSimplesDireto set sends the prepared text straight to the
    // thermal print dialog.
    impressao.tipoImpressao.clear();
    impressao.textoSimplesDireto = m_textoFechamento;
    impressao.exec();
}

// --- entries ----------------------------------------------------------------------------------

void TformModuloCaixaControle::bntNovaEntradaClick()
{
    exigirPermissao(QStringLiteral("AdicionarEditarValoresNoCaixa"), mensagem);
    // Another workstation may have closed this period and opened another since it was read.
    VerificarCaixaControle();
    // Read before the booking may reset caixaHistorico below.
    const bool historico = caixaHistorico == 1;
    if (!Globais::CaixaAberto) {
        avisar(LancamentosCaixa::mensagemCaixaFechado());
        // A window still showing the period closed elsewhere shows it closed; an opening being typed stays.
        if (estadoAberto())
            btnVerificarAberturaClick();
        return;
    }
    // Code of the period open now, as refreshed by VerificarCaixaControle just above.
    const int aberto = Globais::CodigoCaixaAberto;
    const bool outroPeriodo = periodoMostrado() != aberto;
    // A past period takes no new money: the entry goes into the open one, which the window then shows.
    if (historico && outroPeriodo
        && MessageService::show(mensagem,
                                QStringLiteral("Este caixa já foi fechado. O lançamento será feito no caixa aberto (nº %1), "
                                               "que esta janela passará a mostrar.\r\rDeseja continuar?")
                                    .arg(aberto),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    // A normal window showing an older period re-reads the state first, so the grid and the entry
    // both use the open period.
    if (!historico && outroPeriodo)
        btnVerificarAberturaClick();
    // Makes sure m_caixa has a query to book into, even when it was never read.
    if (!m_caixa->isActive())
        btnAtualizaLancamentosClick();
    // The entry dialog reports whether it saved. cancelarPendente then drops anything it left
    // unposted in either dataset.
    const bool salvo = TformModuloCaixaEditar::adicionarLancamento(this, *m_caixa);
    cancelarPendente();
    // After booking from the history into the open period, the window leaves history. For example:
    // history shows 12 and 15 is open, the entry is saved, caixaHistorico becomes 0, the check
    // below finds 12 != 15 and re-reads to show 15.
    if (salvo && historico && outroPeriodo)
        caixaHistorico = 0;
    // The entry went into the period open when it was booked: the window shows that one.
    VerificarCaixaControle();
    if (caixaHistorico != 1 && periodoMostrado() != Globais::CodigoCaixaAberto) {
        btnVerificarAberturaClick();
    } else {
        atualizarLancamentos();
        // The period row is refreshed only when no insert or edit is pending on it, so the totals
        // it holds follow the new entry.
        if (m_controle->state() == Dataset::State::Browse)
            m_controle->refresh();
    }
    // The cursor returns to the first entry after every attempt, saved or not.
    m_caixa->first();
}

void TformModuloCaixaControle::bntEditarClick()
{
    exigirPermissao(QStringLiteral("AdicionarEditarValoresNoCaixa"), mensagem);
    // There is nothing to correct with no entries read or none listed.
    if (!m_caixa->isActive() || m_caixa->isEmpty())
        return;
    // Refreshes only when the correction dialog reports a change.
    if (!TformModuloCaixaEditar::corrigirLancamento(this, *m_caixa))
        return;
    atualizarLancamentos();
    if (m_controle->state() == Dataset::State::Browse)
        m_controle->refresh();
}

void TformModuloCaixaControle::btnAlterarSaldosIniciaisClick()
{
    // The carry-over window is refused for a past period and for a closed cash. Only an open,
    // non-history period reaches it.
    if (caixaHistorico == 1) {
        MessageService::showPlain(QStringLiteral("Caixa Encerrado!"));
        return;
    }
    if (!Globais::CaixaAberto) {
        MessageService::showPlain(QStringLiteral("Caixa Fechado!"));
        return;
    }
    TformModuloCaixaControleSaldosIniciais saldos(this);
    saldos.exec();
    // The carry-over window may change the entries, so they are re-read after it closes.
    atualizarLancamentos();
}

// --- corrections of the period row -------------------------------------------------------------

void TformModuloCaixaControle::tornarEditavel(QLineEdit* caixaEditada)
{
    // There is no period row to correct in this case.
    if (!m_controle->isActive() || m_controle->recNo() < 0)
        return;
    m_leitura->definir(caixaEditada, false);
    // Edit is entered only from Browse; the closed state's inserting row is left as it is.
    if (m_controle->state() == Dataset::State::Browse)
        m_controle->edit();
    caixaEditada->setFocus();
}

void TformModuloCaixaControle::corrigirData(QLineEdit* data)
{
    // Only employee code 1 may correct the dates. For anyone else, the double click does nothing.
    if (Globais::CodigoFuncionarioLogado == 1)
        tornarEditavel(data);
}

void TformModuloCaixaControle::sairDaCorrecao(QLineEdit* caixaEditada)
{
    // The remark of the "closed" state belongs to the period not yet opened: it is saved by the opening.
    if (caixaEditada->isReadOnly() || estadoFechado())
        return;
    // A refused amount stays editable, with the focus, until it is mended.
    if (caixaEditada == edCaixaFinal) {
        try {
            Dinheiro::daCaixa(edCaixaFinal->text(), QStringLiteral("Saldo Final Fechamento"));
        } catch (const DinheiroInvalido& e) {
            avisar(e.mensagem());
            edCaixaFinal->setFocus();
            return;
        }
    }
    // The remark stays writable after leaving it. The final balance and the dates go back to
    // read-only.
    if (caixaEditada != edObs)
        m_leitura->definir(caixaEditada, true);
    // The correction is saved only if the row is in Edit. Leaving an untouched field posts
    // nothing.
    if (m_controle->state() == Dataset::State::Edit)
        m_controle->post();
}

void TformModuloCaixaControle::editarSaldoFinal()
{
    // Only employee code 1 may change the final balance. Everyone else gets the master-only
    // refusal.
    if (Globais::CodigoFuncionarioLogado != 1) {
        avisar(textoSomenteMaster());
        return;
    }
    if (MessageService::show(mensagem,
                             QStringLiteral("*** AVISO IMPORTANTE ***\r\rVocê está prestes à editar manualmente o saldo final do "
                                            "caixa. Isso só é recomendado em caso de ajustes em centavos ou correção de "
                                            "problemas!\r\rTem certeza que deseja fazer isso?"),
                             QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Unlocks the final balance; leaving it validates the amount and posts it.
    tornarEditavel(edCaixaFinal);
}

// --- reports ----------------------------------------------------------------------------------

void TformModuloCaixaControle::abrirMenuRelatorios()
{
    // The Débito vs Crédito entry's visibility is re-checked on every popup, so adding or removing
    // its template beside the executable shows at once.
    mnDebitoCredito->setVisible(RelatoriosCaixa::existeDebitoCredito());
    PopRelatorios->popup(QCursor::pos());
}

void TformModuloCaixaControle::relatorioLista(const QString& modelo, bool exigePeriodo)
{
    // A list that needs a period does nothing while periodoMostrado is below 1.
    if (exigePeriodo && periodoMostrado() < 1)
        return;
    // The lists name who booked each entry; the window itself shows no name.
    if (!m_funcionarios->isActive())
        LeituraNomes::abrir(*m_funcionarios, LeituraNomes::funcionarios());
    // Previews the entries as they are now in m_caixa, sorted and filtered as the window holds
    // them.
    RelatoriosCaixa::lista(modelo, *m_caixa);
}

void TformModuloCaixaControle::relatorioAgrupado(bool porConta)
{
    const int periodo = periodoMostrado();
    // No period row (0) means no grouped list.
    if (periodo < 1)
        return;
    // The condition begins with a space, as sqlAgrupado expects. The period is passed as a bound
    // parameter.
    RelatoriosCaixa::agrupado(porConta ? RelatoriosCaixa::Agrupamento::PorConta : RelatoriosCaixa::Agrupamento::PorFormaPagamento,
                              QStringLiteral(" WHERE CAIXA_IDCONTROLE = :periodo"), {{QStringLiteral("periodo"), periodo}});
}

// --- closing the window -----------------------------------------------------------------------

void TformModuloCaixaControle::done(int resultado)
{
    // Pending edits are dropped first, so an unopened appended row or an unfinished correction is
    // never posted by the close. Form and grid positions are then saved, and
    // VerificarCaixaControle runs before the dialog finishes.
    cancelarPendente();
    funcaoPosicoesFormulario::salvar(this);
    funcaoPosicoesDBGrid::salvar(this, ExibeDados);
    VerificarCaixaControle();
    QDialog::done(resultado);
}
