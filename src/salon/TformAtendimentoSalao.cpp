/*
 * Shows attendances as a fixed grid of CartaoAtendimento cards over a dataset the window owns,
 * paging by the dataset's current row. The constructor builds the controls and connects the
 * dataset's signals. aoMostrar then sets today's date and applies the unfinished filter. A change
 * of rows or of current row ends in preencherCartoes, which reads enough rows for the page,
 * refills or hides each card and updates the page label; marcarAtual alone runs when the highlight
 * moves within the page shown. Every filter goes through aplicar, which keeps a copy of the query
 * so an attendance just finished in the editor can stay in the list.
 */
#include "TformAtendimentoSalao.h"

#include "AberturaAtendimento.h"
#include "Acao.h"
#include "CaixaData.h"
#include "CartaoAtendimento.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "EscolhaCadastro.h"
#include "InputStyle.h"
#include "ListaAtendimentos.h"
#include "TformAtendimentoSalaoDetalhes.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

// The code identifies an attendance for the editor and the details window; a status of 1 marks it
// finished.
const QString ateCodigo = QStringLiteral("ATE_CODIGO");
const QString ateStatus = QStringLiteral("ATE_STATUS");

}  // namespace

TformAtendimentoSalao::TformAtendimentoSalao(QWidget* parent)
    : JanelaCaixa(parent),
      // Never opened: the cards' professional names are read by key.
      m_funcionarios(DefinicaoDataset::nomesFuncionarios(this)),
      m_atendimentos(DefinicaoDataset::atendimentos(this, m_funcionarios))
{
    setObjectName(QStringLiteral("formAtendimentoSalao"));
    setWindowTitle(QStringLiteral(".:: Atendimento Salão ::."));
    // Each fetch from the server reads LinhasPorLeitura rows, 60 with 15 cards a page, so a read
    // covers four pages.
    m_atendimentos->setPacketRecords(LinhasPorLeitura);
    montarTela();
    ligarDados();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

TformAtendimentoSalao::~TformAtendimentoSalao() = default;

Dataset& TformAtendimentoSalao::atendimentos() const
{
    return *m_atendimentos;
}

// --- controls ---------------------------------------------------------------------------------

void TformAtendimentoSalao::montarTela()
{
    resize(1000, 660);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(montarFiltros());

    auto* grade = new QGridLayout;
    grade->setSpacing(6);
    // Card i sits at row i / Colunas, column i % Colunas: with 3 columns, card 7 is at row 2,
    // column 1. Its position is added to the page's first row to find its dataset row.
    for (int i = 0; i < CartoesPorPagina; ++i) {
        auto* cartao = new CartaoAtendimento(i, this);
        // An empty place keeps its room, so a short last page does not stretch its cards.
        QSizePolicy politica = cartao->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        cartao->setSizePolicy(politica);
        connect(cartao, &CartaoAtendimento::clicado, this, Acao::protegido([this](int p) { cartaoClicado(p); }));
        connect(cartao, &CartaoAtendimento::duploClique, this, Acao::protegido([this](int p) { cartaoDuploClique(p); }));
        grade->addWidget(cartao, i / Colunas, i % Colunas);
        m_cartoes << cartao;
    }
    for (int c = 0; c < Colunas; ++c)
        grade->setColumnStretch(c, 1);
    raiz->addLayout(grade, 1);

    auto* paginas = new QHBoxLayout;
    bntPaginaAnterior = botao(paginas, "bntPaginaAnterior", QStringLiteral("< Página Anterior"));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setAlignment(Qt::AlignCenter);
    lblPagina->setMinimumWidth(140);
    paginas->addWidget(lblPagina);
    bntProximaPagina = botao(paginas, "bntProximaPagina", QStringLiteral("Próxima Página >"));
    paginas->addStretch(1);
    bntNovo = botao(paginas, "bntNovo", QStringLiteral("Novo Atendimento"));
    bntFinalizar = botao(paginas, "bntFinalizar", QStringLiteral("Finalizar Atendimento"));
    bntRelatorios = botao(paginas, "bntRelatorios", QStringLiteral("Relatórios"));
    bntFechar = botao(paginas, "bntFechar", QStringLiteral("Fechar Janela"));
    raiz->addLayout(paginas);

    const auto ligar = [this](QPushButton* b, void (TformAtendimentoSalao::*acao)()) {
        connect(b, &QPushButton::clicked, this, emAcao([this, acao] { (this->*acao)(); }));
    };
    ligar(bntFiltroCliente, &TformAtendimentoSalao::filtrarPorCliente);
    ligar(bntFiltroProfissional, &TformAtendimentoSalao::filtrarPorProfissional);
    ligar(bntMostrarTudo, &TformAtendimentoSalao::mostrarTudo);
    ligar(bntNaoFinalizados, &TformAtendimentoSalao::naoFinalizados);
    ligar(bntFinalizados, &TformAtendimentoSalao::finalizados);
    ligar(bntNovo, &TformAtendimentoSalao::novoAtendimento);
    ligar(bntFinalizar, &TformAtendimentoSalao::finalizarAtendimento);
    ligar(bntRelatorios, &TformAtendimentoSalao::relatorios);
    connect(bntPaginaAnterior, &QPushButton::clicked, this, emAcao([this] { irParaPagina(pagina() - 1); }));
    connect(bntProximaPagina, &QPushButton::clicked, this, emAcao([this] { irParaPagina(pagina() + 1); }));
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QGroupBox* TformAtendimentoSalao::montarFiltros()
{
    auto* filtros = new QGroupBox(QStringLiteral("Filtros..."), this);
    filtros->setObjectName(QStringLiteral("GrupoFiltros"));
    auto* linha = new QHBoxLayout(filtros);
    auto* rotulo = new QLabel(QStringLiteral("Filtro por data:"), this);
    ed_data = caixaData(QStringLiteral("ed_data"), this);
    InputStyle::ligarRotulo(rotulo, ed_data);
    linha->addWidget(rotulo);
    linha->addWidget(ed_data);
    // Each filter button is added to the filters row; the labels are UTF-8, so accented text such
    // as "Não" keeps its letters.
    const auto b = [&](const char* nome, const char* texto) { return botao(linha, nome, QString::fromUtf8(texto)); };
    bntFiltroCliente = b("bntFiltroCliente", "Filtro por Cliente");
    bntFiltroProfissional = b("bntFiltroProfissional", "Filtro por Profissional");
    bntMostrarTudo = b("bntMostrarTudo", "Mostrar Tudo");
    bntNaoFinalizados = b("bntNaoFinalizados", "Não Finalizados");
    bntFinalizados = b("bntFinalizados", "Finalizados");
    linha->addStretch(1);
    return filtros;
}

void TformAtendimentoSalao::ligarDados()
{
    Dataset* dados = &atendimentos();
    // A filter closes the rows and opens new ones at once: the cards wait for the new rows
    // instead of emptying in between.
    const auto recarregar = [this] {
        if (atendimentos().isActive())
            preencherCartoes();
    };
    connect(dados, &Dataset::rowsReset, this, recarregar);
    connect(dados, &Dataset::rowInserted, this, recarregar);
    connect(dados, &Dataset::rowRemoved, this, recarregar);
    // A changed row refills the cards only when it lies on the page shown: with page 2 shown (rows
    // 30 to 44), a change to row 50 is ignored.
    connect(dados, &Dataset::rowChanged, this, [this](int linha) {
        const int primeira = primeiraLinhaDaPagina();
        if (linha >= primeira && linha < primeira + CartoesPorPagina)
            preencherCartoes();
    });
    // A current row on another page refills every card; on the page shown only the highlight
    // moves.
    connect(dados, &Dataset::currentRowChanged, this, [this] {
        if (!atendimentos().isActive())
            return;
        if (pagina() != m_paginaMostrada)
            preencherCartoes();
        else
            marcarAtual();
    });
    // Rows appended by a fetch leave the cards alone and only change the page count and the
    // next-page button.
    connect(dados, &Dataset::rowsAppended, this, [this] { atualizarPaginacao(); });
}

// --- pages ------------------------------------------------------------------------------------

int TformAtendimentoSalao::pagina() const
{
    const Dataset& dados = atendimentos();
    // recNo is used as a row index from 0 throughout this file: row 31 gives page 31 / 15 = 2. A
    // value of 0 or below, or an inactive dataset, gives page 0.
    return dados.isActive() && dados.recNo() > 0 ? dados.recNo() / CartoesPorPagina : 0;
}

int TformAtendimentoSalao::primeiraLinhaDaPagina() const
{
    // Before the first fill m_paginaMostrada is -1, and page 0's rows are assumed.
    return m_paginaMostrada < 0 ? 0 : m_paginaMostrada * CartoesPorPagina;
}

void TformAtendimentoSalao::irParaPagina(int destino)
{
    Dataset& dados = atendimentos();
    // Paging is refused below page 0, with the dataset closed, or while a row is being inserted or
    // edited.
    if (destino < 0 || !dados.isActive() || dados.state() != Dataset::State::Browse)
        return;
    // Reads the next packet when the page lies beyond the rows read; past the end nothing moves.
    dados.setRecNo(destino * CartoesPorPagina);
    // The label and buttons are brought up to date here as well.
    atualizarPaginacao();
}

void TformAtendimentoSalao::wheelEvent(QWheelEvent* event)
{
    // Scrolling down (negative delta) goes one page forward, up one page back, one page per event
    // whatever the size of the step.
    const int passo = event->angleDelta().y();
    if (passo != 0)
        Acao::executar([this, passo] { irParaPagina(pagina() + (passo < 0 ? 1 : -1)); });
    // The event is accepted even with no vertical step, so it does not pass on to the parent.
    event->accept();
}

void TformAtendimentoSalao::preencherCartoes()
{
    Dataset& dados = atendimentos();
    // m_paginaMostrada is set only here; primeiraLinhaDaPagina and the row-change handler base
    // their rows on it.
    m_paginaMostrada = pagina();
    const int primeira = m_paginaMostrada * CartoesPorPagina;
    const bool ativo = dados.isActive();
    // Only the shortfall is fetched: with 30 rows read and page 2 shown (45 needed), fetchMore
    // asks for 15.
    if (ativo && dados.fetchedCount() < primeira + CartoesPorPagina && dados.canFetchMore())
        dados.fetchMore(primeira + CartoesPorPagina - dados.fetchedCount());
    const int total = ativo ? dados.fetchedCount() : 0;
    // Field indexes are looked up once per fill; a field not found gives -1 and an empty text on
    // the card.
    const int cliente = ativo ? dados.fieldIndex(QStringLiteral("ATE_NOME")) : -1;
    const int profissional = ativo ? dados.fieldIndex(QStringLiteral("PROFISSIONAL_NOME")) : -1;
    const int valor = ativo ? dados.fieldIndex(QStringLiteral("ATE_TOTAL")) : -1;
    const int inicio = ativo ? dados.fieldIndex(QStringLiteral("ATE_INICIO")) : -1;
    const int status = ativo ? dados.fieldIndex(ateStatus) : -1;
    const auto texto = [&dados](int linha, int campo) { return campo < 0 ? QString() : dados.displayTextAt(linha, campo); };
    for (CartaoAtendimento* cartao : std::as_const(m_cartoes)) {
        const int linha = primeira + cartao->posicao();
        // Cards past the last row read are hidden but keep their place in the grid.
        if (linha >= total) {
            cartao->hide();
            continue;
        }
        cartao->mostrar({texto(linha, cliente), texto(linha, profissional), texto(linha, valor), texto(linha, inicio),
                         status >= 0 && dados.valueAt(linha, status).toInt() == 1});
        cartao->show();
    }
    marcarAtual();
    atualizarPaginacao();
}

void TformAtendimentoSalao::marcarAtual()
{
    const Dataset& dados = atendimentos();
    // atual is the current row's place on the page; with the current row elsewhere or the dataset
    // closed it matches no card, and none is marked.
    const int atual = dados.isActive() ? dados.recNo() - primeiraLinhaDaPagina() : -1;
    for (CartaoAtendimento* cartao : std::as_const(m_cartoes))
        cartao->marcarAtual(cartao->posicao() == atual);
}

void TformAtendimentoSalao::atualizarPaginacao()
{
    const Dataset& dados = atendimentos();
    const int lidas = dados.isActive() ? dados.fetchedCount() : 0;
    // While more rows can be fetched the total is unknown, so the label leaves out "de N" and the
    // next-page button stays enabled.
    const bool tudoLido = !dados.isActive() || !dados.canFetchMore();
    const int atual = m_paginaMostrada < 0 ? 0 : m_paginaMostrada;
    // Example: 37 rows read give (37 + 14) / 15 = 3 pages; no rows still give 1.
    const int paginas = std::max(1, (lidas + CartoesPorPagina - 1) / CartoesPorPagina);
    lblPagina->setText(tudoLido ? QStringLiteral("Página %1 de %2").arg(atual + 1).arg(paginas)
                                : QStringLiteral("Página %1").arg(atual + 1));
    bntPaginaAnterior->setEnabled(atual > 0);
    // Example: with 37 rows read, page index 1 enables next since 37 > 30; on index 2, 37 > 45
    // fails and next stays enabled only if more rows can be read.
    bntProximaPagina->setEnabled(lidas > (atual + 1) * CartoesPorPagina || !tudoLido);
}

void TformAtendimentoSalao::cartaoClicado(int posicao)
{
    Dataset& dados = atendimentos();
    // Clicks do nothing while the dataset is closed or a row is being inserted or edited.
    if (dados.isActive() && dados.state() == Dataset::State::Browse)
        dados.setRecNo(primeiraLinhaDaPagina() + posicao);
}

void TformAtendimentoSalao::cartaoDuploClique(int posicao)
{
    // The double-clicked card's row is made current first, so finalizarAtendimento acts on it.
    cartaoClicado(posicao);
    finalizarAtendimento();
}

// --- filters ----------------------------------------------------------------------------------

void TformAtendimentoSalao::aoMostrar()
{
    {
        // Today's date is set without filtering by it; the window opens on the unfinished
        // attendances, and only a later date change filters by day.
        const QSignalBlocker quieto(ed_data);
        ed_data->setDate(QDate::currentDate());
    }
    connect(ed_data, &QDateEdit::dateChanged, this, emAcao([this] { filtrarPorData(); }));
    naoFinalizados();
}

void TformAtendimentoSalao::aplicar(const ListaAtendimentos::Consulta& consulta)
{
    // The query is copied so manterFinalizado can rebuild it after the editor closes.
    m_consulta = std::make_unique<ListaAtendimentos::Consulta>(consulta);
    ListaAtendimentos::aplicar(atendimentos(), consulta);
}

void TformAtendimentoSalao::manterFinalizado(int codigo)
{
    // A code of 0 or less means nothing was finished; without a filter chosen there is nothing to
    // rebuild.
    if (codigo <= 0 || !m_consulta)
        return;
    // The chosen filter is applied again with the finished attendance kept, then that attendance
    // is made current, so under "Não Finalizados" it stays in view.
    ListaAtendimentos::aplicar(atendimentos(), ListaAtendimentos::mantendo(*m_consulta, codigo));
    ListaAtendimentos::localizar(atendimentos(), codigo);
}

void TformAtendimentoSalao::naoFinalizados()
{
    aplicar(ListaAtendimentos::naoFinalizados());
}

void TformAtendimentoSalao::finalizados()
{
    aplicar(ListaAtendimentos::finalizados());
}

void TformAtendimentoSalao::mostrarTudo()
{
    aplicar(ListaAtendimentos::todos());
}

void TformAtendimentoSalao::filtrarPorData()
{
    aplicar(ListaAtendimentos::doDia(ed_data->date()));
}

void TformAtendimentoSalao::filtrarPorCliente()
{
    const std::optional<EscolhaCadastro::Escolhido> cliente = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Cliente, this);
    if (cliente)
        aplicar(ListaAtendimentos::doCliente(cliente->codigo));
}

void TformAtendimentoSalao::filtrarPorProfissional()
{
    const std::optional<EscolhaCadastro::Escolhido> profissional =
        EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this);
    if (profissional)
        aplicar(ListaAtendimentos::doProfissional(profissional->codigo));
}

// --- actions ----------------------------------------------------------------------------------

void TformAtendimentoSalao::novoAtendimento()
{
    // The unfinished filter comes first, so the new attendance shows among the open ones.
    naoFinalizados();
    const int finalizado = AberturaAtendimento::novo(this, m_atendimentos);
    // The rows are reread only while the dataset is open and browsing.
    if (atendimentos().isActive() && atendimentos().state() == Dataset::State::Browse)
        atendimentos().refresh();
    manterFinalizado(finalizado);
}

void TformAtendimentoSalao::finalizarAtendimento()
{
    Dataset& dados = atendimentos();
    // Nothing is opened with no rows, the dataset closed, or a row being inserted or edited.
    if (!dados.isActive() || dados.isEmpty() || dados.state() != Dataset::State::Browse)
        return;
    const int codigo = dados.value(ateCodigo).toInt();
    // A null status counts as not finished and goes to the editor.
    if (!dados.isNull(ateStatus) && dados.value(ateStatus).toInt() == 1) {
        TformAtendimentoSalaoDetalhes::mostrar(this, codigo);
        return;
    }
    // The editor's side checks the attendance again: another workstation may have finished it.
    const int finalizado = AberturaAtendimento::continuar(this, codigo, m_atendimentos);
    if (dados.isActive() && dados.state() == Dataset::State::Browse)
        dados.refresh();
    manterFinalizado(finalizado);
}

void TformAtendimentoSalao::relatorios()
{
    // The report covers the rows of the filter currently applied.
    ListaAtendimentos::visualizarRelatorio(atendimentos());
}
