/*
 * Lists one side's accounts (lado.entrada() picks clients, and the document menu, over suppliers)
 * in a grid over a dataset shared with the editor and settle dialogs it opens. The status boxes
 * rebuild m_filtro; each search passes its own filter to listar, which joins it with m_filtro into
 * a Listagem; abrir then builds the SELECT, lets m_leitura pick a due-date walk when the filter
 * compares due dates, and reopens the dataset keeping column widths. Each action opens its dialog
 * on m_dados and then calls atualizar, which reruns the stored Listagem or refreshes. aoMostrar
 * reads the saved order and initial filter and runs the first listing; done saves the layout once.
 */
#include "JanelaContas.h"

#include "Acao.h"
#include "CaixaAlta.h"
#include "ChavesConfiguracao.h"
#include "ComponentesContas.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DocumentosContas.h"
#include "EscolhaCadastro.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "InputStyle.h"
#include "JanelaContaContraparte.h"
#include "JanelaContaEditar.h"
#include "JanelaContaParcelas.h"
#include "JanelaContaQuitar.h"
#include "LadoConta.h"
#include "LancamentosCaixa.h"
#include "LinhaBotoes.h"
#include "ListaTardia.h"
#include "ModeloContas.h"
#include "PartesDocumento.h"
#include "Permissoes.h"
#include "Relatorio.h"
#include "RelatoriosCadastros.h"
#include "TformBanco.h"
#include "TformModuloRelatorios.h"
#include "VerificarCaixaControle.h"
#include "funcaoConfiguracoes.h"
#include "funcaoDBGridColunasPersonalizadas.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"
#include "funcaoPosicoesFormulario.h"
#include "VinculoGrade.h"

#include <QCheckBox>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace ComponentesContas;

namespace {

// Shown in red above the grid when a listing comes back empty, and as the message semLinhas gives
// when asked to warn.
const QString textoNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

QString dataTexto(const QDate& d)
{
    return funcaoDataTexto(d);
}

}  // namespace

// One class serves both sides: the object name, title and every column name come from lado, and
// m_leitura is built from the same side.
JanelaContas::JanelaContas(const LadoConta& lado, QWidget* parent) : PrimeiraExibicao(parent), m_lado(lado), m_leitura(lado)
{
    setObjectName(lado.nomeRegistro);
    setWindowTitle(lado.legendaRegistro);
    // The grid reads the counterparts' names by key for the rows it shows; the editors choose
    // among every name, read with only key and name when the first of them opens.
    const DadosConta proprios = novosDados(lado, this);
    m_dados = proprios.contas;
    m_contrapartes = proprios.contrapartes;
    // Widgets first, then connections that need them; the saved grid layout is loaded last because
    // it is keyed by ExibeDados.
    montarTela();
    ligarSinais();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    funcaoPosicoesFormulario::carregar(this);
    funcaoPosicoesDBGrid::carregar(this, ExibeDados);
}

JanelaContas::~JanelaContas() = default;

void JanelaContas::montarTela()
{
    // Default size only: the saved form position loaded at the end of the constructor can change
    // it.
    resize(1200, 650);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(montarFiltros());
    montarGrade(raiz);
    raiz->addLayout(montarBotoes());
    montarMenus();
}

// Four groups in one grid: status boxes and dates each span two rows in columns 0 and 1, document
// and counterpart stack in column 2, account sits in column 3; only columns 2 and 3 stretch.
QLayout* JanelaContas::montarFiltros()
{
    auto* topo = new QGridLayout;
    auto* opcoes = grupo(QStringLiteral("Opções de filtro..."), this);
    auto* gOpcoes = new QGridLayout(opcoes);
    const auto caixa = [&](const QString& nome, const QString& texto, int linha, int coluna) {
        auto* c = new QCheckBox(texto, opcoes);
        c->setObjectName(nome);
        gOpcoes->addWidget(c, linha, coluna);
        return c;
    };
    checaTodas = caixa(QStringLiteral("checaTodas"), QStringLiteral("Todas"), 0, 0);
    checaAbertas = caixa(m_lado.nomeCheckAbertas, QStringLiteral("A ") + m_lado.verbo, 1, 0);
    checaQuitadas = caixa(m_lado.nomeCheckQuitadas, m_lado.quitadas, 2, 0);
    checaAtrasadas = caixa(QStringLiteral("checaAtrasadas"), QStringLiteral("Atrasadas"), 0, 1);
    checaVenceHoje = caixa(QStringLiteral("checaVenceHoje"), QStringLiteral("Vence Hoje"), 1, 1);
    checaEmDias = caixa(QStringLiteral("checaEmDias"), QStringLiteral("Em dias"), 2, 1);
    // Todas starts ticked and the five other boxes disabled; estadoClicado enables them once Todas
    // is unticked.
    checaTodas->setChecked(true);
    for (QCheckBox* c : {checaAbertas, checaQuitadas, checaAtrasadas, checaVenceHoje, checaEmDias})
        c->setEnabled(false);
    topo->addWidget(opcoes, 0, 0, 2, 1);

    auto* datas = grupo(QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), this);
    auto* gDatas = new QGridLayout(datas);
    // The pair of date edits shared by the due-date and issue-date searches; their dates are set
    // in aoMostrar.
    const ParDatas periodo = parDatas(datas);
    datainicial = periodo.inicial;
    datafinal = periodo.final;
    bntVencimento = botao(QStringLiteral("bntVencimento"), QStringLiteral("Vencimento"), datas);
    bntEmissao = botao(QStringLiteral("bntEmissao"), QStringLiteral("Emissão"), datas);
    gDatas->addWidget(datainicial, 0, 0);
    gDatas->addWidget(datafinal, 0, 1);
    gDatas->addWidget(bntVencimento, 1, 0);
    gDatas->addWidget(bntEmissao, 1, 1);
    topo->addWidget(datas, 0, 1, 2, 1);

    auto* documento = grupo(QStringLiteral("Pesquisar por Documento..."), this);
    auto* lDoc = new QHBoxLayout(documento);
    ed_documento = new QLineEdit(documento);
    ed_documento->setObjectName(QStringLiteral("ed_documento"));
    ed_documento->setPlaceholderText(QStringLiteral("Documento..."));
    ed_documento->setToolTip(QStringLiteral("Documento..."));
    ed_documento->setMaxLength(m_lado.larguraDocumento);
    funcaoCaixaAlta(ed_documento);
    bntPesquisarDocumento = botao(QStringLiteral("bntPesquisarDocumento"), QStringLiteral("Pesquisar"), documento);
    lDoc->addWidget(ed_documento, 1);
    lDoc->addWidget(bntPesquisarDocumento);
    topo->addWidget(documento, 0, 2);

    auto* contraparte = grupo(QStringLiteral("Pesquisar por %1...").arg(m_lado.nomeContraparte), this);
    auto* lCp = new QHBoxLayout(contraparte);
    ed_contraparte_nome = new QLineEdit(contraparte);
    ed_contraparte_nome->setObjectName(m_lado.nomeCaixaContraparte);
    // Read-only so the text is only the chosen name; a click or Enter on it opens the counterpart
    // choice through eventFilter.
    ed_contraparte_nome->setReadOnly(true);
    ed_contraparte_nome->setText(QStringLiteral("CLIQUE AQUI PARA ALTERAR O %1...").arg(m_lado.contraparte.maiusculo));
    ed_contraparte_nome->installEventFilter(this);
    bntContraparte = botao(QStringLiteral("bntPesquisarContraparte"), QStringLiteral("..."), contraparte);
    bntContraparte->setFixedWidth(30);
    lCp->addWidget(ed_contraparte_nome, 1);
    lCp->addWidget(bntContraparte);
    topo->addWidget(contraparte, 1, 2);

    auto* conta = grupo(QStringLiteral("Pesquisar por Conta..."), this);
    auto* lConta = new QHBoxLayout(conta);
    ed_conta = new QComboBox(conta);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setAccessibleName(QStringLiteral("Conta"));
    // Filtered so Enter in the combo runs the account search.
    ed_conta->installEventFilter(this);
    bntConta = botao(QStringLiteral("bntPesquisarConta"), QStringLiteral("..."), conta);
    bntConta->setFixedWidth(30);
    lConta->addWidget(ed_conta, 1);
    lConta->addWidget(bntConta);
    topo->addWidget(conta, 0, 3);
    topo->setColumnStretch(2, 2);
    topo->setColumnStretch(3, 2);
    return topo;
}

void JanelaContas::montarGrade(QBoxLayout* raiz)
{
    // Hidden until abrir finds an empty result.
    lbNenhumResultado = new QLabel(textoNenhum, this);
    lbNenhumResultado->setObjectName(QStringLiteral("lbNenhumResultado"));
    lbNenhumResultado->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbNenhumResultado->setVisible(false);
    raiz->addWidget(lbNenhumResultado);

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(m_lado.tituloContas);
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->setDefaultSectionSize(22);
    ExibeDados->verticalHeader()->hide();
    // The widths follow the first rows: a register of many thousand accounts opens at once.
    ExibeDados->horizontalHeader()->setResizeContentsPrecision(100);
    // The model reads m_dados directly, so every reopen in abrir and every edit by a dialog shows
    // in the grid.
    m_modelo = new ModeloContas(m_dados, m_lado, this);
    m_modelo->setColumns(m_lado.colunasGrade);
    ExibeDados->setModel(m_modelo);
    vincularGrade(ExibeDados, m_modelo);
    pintarSelecao(ExibeDados);
    // Filtered so Enter on a row acts like a double click.
    ExibeDados->installEventFilter(this);
    raiz->addWidget(ExibeDados, 1);

    exibindo = new QLabel(this);
    exibindo->setObjectName(QStringLiteral("exibindo"));
    raiz->addWidget(exibindo);
}

// The actions, then the legends of the row colours.
QLayout* JanelaContas::montarBotoes()
{
    LinhaBotoes linha(this);
    // The settle button is named and labelled with the side's verb, so both sides keep separate
    // saved layouts.
    bntQuitar = linha.botao(QStringLiteral("bnt") + m_lado.verbo, m_lado.verbo);
    bntAdicionar = linha.botao(QStringLiteral("bntAdicionar"), QStringLiteral("Adicionar"));
    bntEditar = linha.botao(QStringLiteral("bntEditar"), QStringLiteral("Editar"));
    bntApagar = linha.botao(QStringLiteral("bntApagar"), QStringLiteral("Apagar"));
    bntDocumentos = linha.botao(QStringLiteral("bntDocumentos"), QStringLiteral("Documentos"));
    bntTodos = linha.botao(QStringLiteral("bntTodos"), QStringLiteral("Exibir Todos"));
    bntRelatorios = linha.botao(QStringLiteral("bntRelatorios"), QStringLiteral("Relatórios"));
    // Only the entry side gets documents; montarMenus fills that menu under the same test.
    bntDocumentos->setVisible(m_lado.entrada());
    // The legends go on the same bar, after the separator, using the colour RegrasContas gives
    // each state.
    QBoxLayout* barra = linha.separar().layout();
    const auto caixaLegenda = [&](const QString& nome, const QString& texto, QColor cor) {
        QLabel* l = legenda(texto, cor, this);
        l->setObjectName(nome);
        l->setFixedWidth(100);
        barra->addWidget(l);
    };
    caixaLegenda(QStringLiteral("legendaQuitadas"), m_lado.legendaJaQuitadas, RegrasContas::cor(RegrasContas::Estado::Quitada));
    caixaLegenda(QStringLiteral("legendaEmDias"), QStringLiteral("  Em Dias"), RegrasContas::cor(RegrasContas::Estado::EmDia));
    caixaLegenda(QStringLiteral("legendaAtrasadas"), QStringLiteral("  Atrasadas"), RegrasContas::cor(RegrasContas::Estado::Atrasada));
    return barra;
}

void JanelaContas::montarMenus()
{
    PopAdicionar = new QMenu(this);
    PopAdicionar->setObjectName(QStringLiteral("PopAdicionar"));
    PopAdicionar->addAction(QStringLiteral("Adicionar Apenas Um Lançamento"), this, [this] { adicionarUm(); });
    PopAdicionar->addAction(QStringLiteral("Adicionar Lançamentos em Parcelas"), this, [this] { adicionarParcelas(); });

    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this, [this] { relatorioLista(); });
    PopRelatorios->addAction(m_lado.rotuloAgrupada, this, [this] { relatorioAgrupado(); });
    PopRelatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    PopRelatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);

    // Left empty here; aoMostrar fills it through funcaoDBGridColunasPersonalizadas once the first
    // listing has given the model its columns.
    PopColunas = new QMenu(this);
    PopColunas->setObjectName(QStringLiteral("PopColunas"));

    PopDocumentos = new QMenu(this);
    PopDocumentos->setObjectName(QStringLiteral("PopDocumentos"));
    if (m_lado.entrada())
        montarDocumentos();
}

void JanelaContas::montarDocumentos()
{
    // Each entry runs its action inside Acao::executar; visivel false keeps an entry in the menu
    // but out of sight.
    const auto item = [this](const QString& texto, std::function<void()> acao, bool visivel = true) {
        QAction* a = PopDocumentos->addAction(texto, this, [acao = std::move(acao)] { Acao::executar(acao); });
        a->setVisible(visivel);
    };
    item(QStringLiteral("Recibo Impressão Térmica..."), [this] { reciboTermico(); });
    item(QStringLiteral("Recibo Impressão A4..."), [this] { reciboA4(); });
    PopDocumentos->addSeparator();
    const QString duplicata = QStringLiteral("relatorios\\modulo\\documentos\\Duplicata.fr3");
    const QString carne = QStringLiteral("relatorios\\modulo\\documentos\\Carnes.fr3");
    const QString promissoria = QStringLiteral("relatorios\\modulo\\documentos\\Promissoria.fr3");
    // The third argument picks the printing path: duplicates and promissory notes pass the current
    // row's total to mostrarDocumentoCadastro, booklets print through mostrarRelatorioCadastro.
    item(QStringLiteral("Duplicatas p/ Todos..."), [=, this] { documento(duplicata, true, true); });
    item(QStringLiteral("Duplicata p/ Selecionado..."), [=, this] { documento(duplicata, false, true); });
    item(QStringLiteral("Carnês p/ Todos..."), [=, this] { documento(carne, true, false); });
    item(QStringLiteral("Carnê p/ Selecionado..."), [=, this] { documento(carne, false, false); });
    item(QStringLiteral("Promissória p/ Todos..."), [=, this] { documento(promissoria, true, true); });
    item(QStringLiteral("Promissória p/ Selecionado..."), [=, this] { documento(promissoria, false, true); });
    item(QStringLiteral("Boletos p/ Todos..."), [this] { prepararDocumento(true); }, false);
    item(QStringLiteral("Boleto p/ Selecionado..."), [this] { prepararDocumento(false); }, false);
}

void JanelaContas::ligarSinais()
{
    // Turns a member function pointer into a slot that runs that member inside Acao::executar; the
    // inner lambda is run at once, so capturing by reference is enough.
    const auto acao = [this](auto corpo) { return [this, corpo] { Acao::executar([&] { (this->*corpo)(); }); }; };
    connect(bntQuitar, &QPushButton::clicked, this, acao(&JanelaContas::quitar));
    // The edit permission is checked before the menu pops up, for both of its entries.
    connect(bntAdicionar, &QPushButton::clicked, this, [this] {
        Acao::executar([this] {
            exigir(m_lado.permissaoEditar);
            PopAdicionar->popup(QCursor::pos());
        });
    });
    connect(bntEditar, &QPushButton::clicked, this, acao(&JanelaContas::editar));
    connect(bntApagar, &QPushButton::clicked, this, acao(&JanelaContas::apagar));
    connect(bntTodos, &QPushButton::clicked, this, acao(&JanelaContas::exibirTodos));
    connect(bntVencimento, &QPushButton::clicked, this, acao(&JanelaContas::pesquisarVencimento));
    connect(bntEmissao, &QPushButton::clicked, this, acao(&JanelaContas::pesquisarEmissao));
    connect(bntPesquisarDocumento, &QPushButton::clicked, this, acao(&JanelaContas::pesquisarDocumento));
    connect(ed_documento, &QLineEdit::returnPressed, this, acao(&JanelaContas::pesquisarDocumento));
    InputStyle::manterEnter(ed_documento);
    connect(bntContraparte, &QPushButton::clicked, this, acao(&JanelaContas::pesquisarContraparte));
    // Picking an item from the combo searches at once; the button and Enter search on whatever
    // text it shows.
    connect(ed_conta, &QComboBox::activated, this, acao(&JanelaContas::pesquisarConta));
    connect(bntConta, &QPushButton::clicked, this, acao(&JanelaContas::pesquisarConta));
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(bntDocumentos, &QPushButton::clicked, this, [this] { PopDocumentos->popup(QCursor::pos()); });
    connect(ExibeDados, &QTableView::doubleClicked, this, acao(&JanelaContas::duploClique));
    funcaoDBGridOrdenar::ligar(ExibeDados);
    // Each box passes itself and its new state, so estadoClicado can keep the boxes exclusive.
    for (QCheckBox* c : {checaTodas, checaAbertas, checaQuitadas, checaAtrasadas, checaVenceHoje, checaEmDias})
        connect(c, &QCheckBox::clicked, this, [this, c](bool marcada) { Acao::executar([&] { estadoClicado(c, marcada); }); });

    // F2 adds a single account; F3 settles or edits the current row as a double click does.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, acao(&JanelaContas::adicionarUm));
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, acao(&JanelaContas::duploClique));
}

// The date range starts at the first day of the current month and ends today.
void JanelaContas::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    datainicial->setFocus(Qt::OtherFocusReason);

    // The side gives three keys, in this order: sort column, sort direction, initial filter; at(2)
    // needs all three.
    const QStringList chaves = m_lado.chavesConfig();
    const QString& chaveOrdem = chaves.at(0);
    const QString& chaveForma = chaves.at(1);
    const QString& chaveInicial = chaves.at(2);
    const QHash<QString, QString> config = ChavesConfiguracao::doPrograma(chaves);
    // An unknown or empty sort column falls back to the issue date; the value is trimmed and
    // uppercased first, so " dt_vencimento " is accepted when the side lists DT_VENCIMENTO among
    // colunasOrdem.
    m_ordem = config.value(chaveOrdem).trimmed().toUpper();
    if (!m_lado.colunasOrdem.contains(m_ordem))
        m_ordem = m_lado.coluna("DT_EMISSAO");
    // Only DESC survives; "desc " becomes DESC, while an empty or other value becomes ASC.
    m_forma = config.value(chaveForma).trimmed().toUpper();
    if (m_forma != QLatin1String("DESC"))
        m_forma = QStringLiteral("ASC");

    // The saved initial filter shapes only this first listing; the boxes stay on Todas. Any value
    // other than the three known ones leaves inicio empty, so every account is listed.
    const QString inicial = config.value(chaveInicial).trimmed();
    FiltroContas inicio;
    if (inicial == m_lado.itemSelectAberto)
        inicio = filtroAbertas();
    else if (inicial == QLatin1String("ATRASADAS"))
        inicio = filtroAbertas({{QStringLiteral("<"), QStringLiteral("CURRENT_DATE")}});
    else if (inicial == QLatin1String("VENCENDO HOJE"))
        inicio = FiltroContas::de(filtroAbertas().condicao + QStringLiteral(" AND ") + m_lado.coluna("DT_VENCIMENTO")
                                  + QStringLiteral(" = CURRENT_DATE"));

    // The side's employee list is opened only once per program, when not yet active.
    if (m_lado.temFuncionario() && !formBanco->qFuncionarios->isActive())
        formBanco->qFuncionarios->open();

    // Sets m_filtro and m_exibeFiltro from the boxes before anything lists.
    reconstruirFiltro();
    listar(inicio, {}, false, nullptr);
    funcaoDBGridColunasPersonalizadas::preparar(ExibeDados, PopColunas, m_lado.colunasFixas);
    // Without a saved layout file the columns fit their contents, and every money column is kept
    // at least as wide as "R$ 999999,99" plus 12 pixels.
    if (!QFile::exists(funcaoPosicoesDBGrid::arquivo(this, ExibeDados))) {
        ExibeDados->resizeColumnsToContents();
        // An empty list sizes the columns by their titles alone: an amount must still show whole.
        const int largura = ExibeDados->fontMetrics().horizontalAdvance(QStringLiteral("R$ 999999,99")) + 12;
        for (int c = 0; c < m_modelo->columnCount(); ++c) {
            const QString campo = m_modelo->fieldAt(c);
            if (m_dados->hasField(campo) && m_dados->field(campo).kind == FieldKind::Money)
                ExibeDados->setColumnWidth(c, std::max(ExibeDados->columnWidth(c), largura));
        }
    }
    // Every title reads whole, in a layout kept from before and in a column shown later from the
    // column chooser alike.
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        ExibeDados->setColumnWidth(c, std::max(ExibeDados->columnWidth(c), ExibeDados->horizontalHeader()->sectionSizeHint(c)));
    resultado(QStringLiteral("Exibindo todas as contas A ") + m_lado.verbo + QLatin1Char('.'));

    ListaTardia::instalar(ed_conta, [this] { return contasUsadas(m_lado); });
}

// m_salvo makes the layout save run once even when done is reached again.
void JanelaContas::done(int r)
{
    if (!m_salvo) {
        m_salvo = true;
        funcaoPosicoesFormulario::salvar(this);
        funcaoPosicoesDBGrid::salvar(this, ExibeDados);
    }
    QDialog::done(r);
}

// Enter on the grid, the account combo or the counterpart box runs that widget's action and is
// consumed; a mouse release on the counterpart box opens its choice. Everything else passes to
// QDialog.
bool JanelaContas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ed_contraparte_nome && evento->type() == QEvent::MouseButtonRelease) {
        Acao::executar([this] { pesquisarContraparte(); });
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (enter && objeto == ExibeDados) {
            Acao::executar([this] { duploClique(); });
            return true;
        }
        if (enter && objeto == ed_conta) {
            Acao::executar([this] { pesquisarConta(); });
            return true;
        }
        if (enter && objeto == ed_contraparte_nome) {
            Acao::executar([this] { pesquisarContraparte(); });
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// --- filters ------------------------------------------------------------------------------------

QString JanelaContas::ordem() const
{
    // With m_ordem DT_EMISSAO and m_forma ASC this gives " ORDER BY DT_EMISSAO ASC".
    return QStringLiteral(" ORDER BY ") + m_ordem + QLatin1Char(' ') + m_forma;
}

void JanelaContas::reconstruirFiltro()
{
    // Rebuilt on every click of a box (ticked or unticked), so no search runs on a filter the
    // boxes no longer show.
    const QString quitado = QStringLiteral("COALESCE(%1, 0)").arg(m_lado.colunaQuitado);
    const QString total = m_lado.coluna("VR_TOTAL");
    const QString vencimento = m_lado.coluna("DT_VENCIMENTO");
    const QString hoje = QStringLiteral("CURRENT_DATE");
    // The first ticked box in this fixed order wins; with no box ticked the filter is empty, the
    // same as Todas.
    if (checaTodas->isChecked()) {
        m_filtro = {};
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas existentes");
    } else if (checaAbertas->isChecked()) {
        m_filtro = filtroAbertas();
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas A ") + m_lado.verbo;
    } else if (checaQuitadas->isChecked()) {
        m_filtro = FiltroContas::de(quitado + QStringLiteral(" >= ") + total);
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas ") + m_lado.quitadas;
    } else if (checaAtrasadas->isChecked()) {
        // Late means open and due before today; Em dias means open and due today or later, so an
        // account due today also shows under Em dias.
        m_filtro = filtroAbertas({{QStringLiteral("<"), hoje}});
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas Atrasadas");
    } else if (checaVenceHoje->isChecked()) {
        // One due day is read in issue order through the due-and-issue index as it stands.
        m_filtro = FiltroContas::de(filtroAbertas().condicao + QStringLiteral(" AND ") + vencimento + QStringLiteral(" = ") + hoje);
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas Vencendo Hoje");
    } else if (checaEmDias->isChecked()) {
        m_filtro = filtroAbertas({{QStringLiteral(">="), hoje}});
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas Em Dias");
    } else {
        m_filtro = {};
        m_exibeFiltro = QStringLiteral("Exibindo todas as contas existentes");
    }
}

// Ticking Todas unticks and disables the rest and lists everything; unticking it only enables
// them. Ticking any other box unticks Todas and the others and lists with just m_filtro. Unticking
// a box rebuilds the filter but lists nothing until the next search or box.
void JanelaContas::estadoClicado(QCheckBox* caixa, bool marcada)
{
    const QList<QCheckBox*> estados{checaAbertas, checaQuitadas, checaAtrasadas, checaVenceHoje, checaEmDias};
    if (caixa == checaTodas) {
        for (QCheckBox* c : estados) {
            c->setChecked(false);
            c->setEnabled(!marcada);
        }
        reconstruirFiltro();
        if (marcada) {
            listar({}, {}, false, caixa);
            resultado(m_exibeFiltro + QLatin1Char('.'));
        }
        return;
    }
    if (marcada) {
        checaTodas->setChecked(false);
        for (QCheckBox* c : estados)
            if (c != caixa)
                c->setChecked(false);
    }
    reconstruirFiltro();
    if (marcada) {
        listar({}, {}, true, caixa);
        resultado(m_exibeFiltro + QLatin1Char('.'));
    }
}

// Open is the side's settled test on the paid and total columns; the optional comparisons on the
// due column are what lets abrir walk by due date.
FiltroContas JanelaContas::filtroAbertas(const QList<ComparacaoVencimento>& vencimento) const
{
    return {RegrasContas::sqlAberta(m_lado.colunaQuitado, m_lado.coluna("VR_TOTAL")), m_lado.coluna("DT_VENCIMENTO"), vencimento};
}

// The search's filter comes first, then m_filtro only when comFiltro is true; each yields two SQL
// forms joined by AND, the indexable one and the walking one. With no filters both are empty and
// abrir writes no WHERE.
void JanelaContas::listar(const FiltroContas& filtro, const QVariantMap& params, bool comFiltro, QWidget* origem)
{
    QList<const FiltroContas*> filtros;
    if (!filtro.vazio())
        filtros << &filtro;
    if (comFiltro && !m_filtro.vazio())
        filtros << &m_filtro;
    const auto condicao = [&](bool indexavel) {
        QStringList partes;
        for (const FiltroContas* f : filtros)
            partes << f->sql(indexavel);
        return partes.join(QStringLiteral(" AND "));
    };
    Listagem lista{condicao(true), condicao(false), {}, params};
    // A search by document, counterpart, account or issue date has an index of its own.
    const bool buscaPropria = !filtro.condicao.isEmpty() && filtro.vencimento.isEmpty();
    if (!buscaPropria)
        for (const FiltroContas* f : filtros)
            lista.vencimento << f->vencimento;
    // Kept so atualizar can reopen the same listing through abrir.
    m_listagem = lista;
    abrir(origem);
}

void JanelaContas::abrir(QWidget* origem)
{
    // A due-date filter reads its first rows without reading every account it keeps first.
    const Listagem& l = m_listagem;
    LeituraVencimento::Consulta consulta{l.indexavel, l.params};
    // The walk is chosen only when there are due comparisons and m_leitura accepts the current
    // sort column; the direction follows m_forma.
    if (!l.vencimento.isEmpty() && m_leitura.percorre(m_ordem))
        consulta = m_leitura.escolher(l.indexavel, l.caminhada, l.vencimento, l.params, m_forma == QLatin1String("DESC"));
    QString sql = QStringLiteral("SELECT * FROM ") + m_lado.tabela;
    if (!consulta.condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + consulta.condicao;
    sql += ordem();
    // Remembered for atualizar: a listing with a start must be reopened, not refreshed.
    m_comInicio = consulta.comInicio;
    // A new result resets the grid's columns: the widths and hidden columns the user has stay.
    QHash<QString, int> larguras;
    QSet<QString> escondidas;
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        larguras.insert(m_modelo->fieldAt(c), ExibeDados->columnWidth(c));
        if (ExibeDados->isColumnHidden(c))
            escondidas << m_modelo->fieldAt(c);
    }
    // Sort, SQL and parameters are all reset before opening, so only this query's parameters are
    // bound.
    m_dados->close();
    m_dados->clearSort();
    m_dados->setSql(sql);
    m_dados->clearParams();
    for (auto it = consulta.params.cbegin(); it != consulta.params.cend(); ++it)
        m_dados->setParam(it.key(), it.value());
    m_dados->open();
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QString campo = m_modelo->fieldAt(c);
        // Widths are matched by field name and restored only when positive; a column not hidden
        // before is shown again.
        if (larguras.value(campo) > 0)
            ExibeDados->setColumnWidth(c, larguras.value(campo));
        ExibeDados->setColumnHidden(c, escondidas.contains(campo));
    }
    // When empty, focus goes back to the widget that started the search, such as the document box.
    const bool vazio = m_dados->isEmpty();
    lbNenhumResultado->setVisible(vazio);
    if (vazio && origem)
        origem->setFocus(Qt::OtherFocusReason);
}

// Without a start the same query is refreshed. With one, the current row's code is kept, abrir
// runs the stored listing again, and the row is found again by that code.
void JanelaContas::atualizar()
{
    // A walk that starts where the due dates started would leave out an account added since
    // before that start (here or at another workstation): where they start is found again.
    if (!m_comInicio) {
        m_dados->refresh();
        lbNenhumResultado->setVisible(m_dados->isEmpty());
        return;
    }
    const QString codigo = m_lado.coluna("CODIGO");
    const QVariant atual = m_dados->isEmpty() ? QVariant() : m_dados->value(codigo);
    abrir(nullptr);
    if (!atual.isNull())
        m_dados->locate(codigo, atual);
}

void JanelaContas::resultado(const QString& texto)
{
    exibindo->setText(texto);
}

// Lists every account with the boxes left out; the no-result line is hidden here even when the
// register is empty.
void JanelaContas::exibirTodos()
{
    listar({}, {}, false, nullptr);
    lbNenhumResultado->setVisible(false);
}

// Vence Hoje is unticked so the range is not narrowed to today alone. The range goes in as due
// comparisons, not as a condition, so abrir may walk by due date; both dates are bound as
// parameters.
void JanelaContas::pesquisarVencimento()
{
    if (!checaTodas->isChecked())
        checaVenceHoje->setChecked(false);
    reconstruirFiltro();
    const QString v = m_lado.coluna("DT_VENCIMENTO");
    listar({{}, v, {{QStringLiteral(">="), QStringLiteral(":inicio")}, {QStringLiteral("<="), QStringLiteral(":fim")}}},
           {{QStringLiteral("inicio"), datainicial->date()}, {QStringLiteral("fim"), datafinal->date()}}, true, datainicial);
    resultado(m_exibeFiltro + QStringLiteral(" que vencerá entre: ") + dataTexto(datainicial->date()) + QStringLiteral(" e ")
              + dataTexto(datafinal->date()) + QLatin1Char('.'));
}

// The issue range is a plain condition, so a due-date box's comparisons are not used for a walk,
// though its SQL is still joined.
void JanelaContas::pesquisarEmissao()
{
    reconstruirFiltro();
    const QString e = m_lado.coluna("DT_EMISSAO");
    listar(FiltroContas::de(e + QStringLiteral(" >= :inicio AND ") + e + QStringLiteral(" <= :fim")),
           {{QStringLiteral("inicio"), datainicial->date()}, {QStringLiteral("fim"), datafinal->date()}}, true, datainicial);
    resultado(m_exibeFiltro + QStringLiteral(" que foram Emitidas entre: ") + dataTexto(datainicial->date()) + QStringLiteral(" e ")
              + dataTexto(datafinal->date()) + QLatin1Char('.'));
}

// Matches the document text exactly, with the ticked box applied.
void JanelaContas::pesquisarDocumento()
{
    reconstruirFiltro();
    const QString texto = ed_documento->text();
    listar(FiltroContas::de(m_lado.coluna("DOCUMENTO") + QStringLiteral(" = :documento")), {{QStringLiteral("documento"), texto}}, true,
           ed_documento);
    resultado(m_exibeFiltro + QStringLiteral(" com o Documento: ") + texto + QLatin1Char('.'));
}

// Clients on the entry side, suppliers otherwise; cancelling the choice changes neither the box
// text nor the list.
void JanelaContas::pesquisarContraparte()
{
    const auto tipo = m_lado.entrada() ? EscolhaCadastro::Tipo::Cliente : EscolhaCadastro::Tipo::Fornecedor;
    const std::optional<EscolhaCadastro::Escolhido> escolhido = EscolhaCadastro::escolher(tipo, this);
    if (!escolhido)
        return;
    ed_contraparte_nome->setText(escolhido->nome);
    listar(FiltroContas::de(m_lado.colunaContraparte + QStringLiteral(" = :contraparte")), {{QStringLiteral("contraparte"), escolhido->codigo}},
           true, ed_contraparte_nome);
    resultado(m_exibeFiltro + QStringLiteral(" para o ") + m_lado.contraparte.singular + QStringLiteral(": ") + escolhido->nome
              + QLatin1Char('.'));
}

// The combo's current text is bound as :conta, whether picked or typed.
void JanelaContas::pesquisarConta()
{
    const QString conta = ed_conta->currentText();
    listar(FiltroContas::de(m_lado.coluna("CONTA") + QStringLiteral(" = :conta")), {{QStringLiteral("conta"), conta}}, true, ed_conta);
    resultado(m_exibeFiltro + QStringLiteral(" para a conta: ") + conta + QLatin1Char('.'));
}

// --- actions ---------------------------------------------------------------------------------------

void JanelaContas::exigir(const QString& permissao) const
{
    exigirPermissao(permissao, QStringLiteral("Mensagem"));
}

// True when the dataset is closed or has no rows; with avisar the start date gets focus and the
// user is told.
bool JanelaContas::semLinhas(bool avisar)
{
    if (!m_dados->isActive() || m_dados->isEmpty()) {
        if (avisar) {
            datainicial->setFocus(Qt::OtherFocusReason);
            mensagem(textoNenhum, QMessageBox::Information);
        }
        return true;
    }
    return false;
}

// Settled rows open the editor, open rows the settle dialog: total 100 with 100 paid edits, with
// 40 paid settles.
void JanelaContas::duploClique()
{
    if (semLinhas(false))
        return;
    const Dinheiro total = m_dados->money(m_lado.coluna("VR_TOTAL"));
    const Dinheiro quitado = m_dados->money(m_lado.colunaQuitado);
    if (total <= quitado)
        editar();
    else
        quitar();
}

// The permission is checked, then rows, then the cash state, then whether the row is already
// settled, which a direct click on the button can reach.
void JanelaContas::quitar()
{
    exigir(m_lado.permissaoQuitar);
    if (semLinhas(true))
        return;
    // Another workstation may have opened or closed a period since this program last looked.
    VerificarCaixaControle();
    // With the cash closed the user is told and, when a hook is set, the cash control opens;
    // nothing is settled.
    if (!Globais::CaixaAberto) {
        mensagem(LancamentosCaixa::mensagemCaixaFechado(), QMessageBox::Warning);
        if (GanchosFinanceiro::abrirControleCaixa)
            GanchosFinanceiro::abrirControleCaixa();
        return;
    }
    if (m_dados->money(m_lado.colunaQuitado) >= m_dados->money(m_lado.coluna("VR_TOTAL"))) {
        mensagem(m_lado.mensagemJaQuitada, QMessageBox::Warning);
        return;
    }
    {
        // The dialog gets the shared dataset and is destroyed at the end of the block, before the
        // list is read again.
        JanelaContaQuitar janela(m_lado, this, m_dados);
        janela.exec();
    }
    atualizar();
}

// The counterparts are read only the first time an editor needs them, matching the constructor's
// note.
void JanelaContas::lerContrapartes()
{
    if (!m_contrapartes->isActive())
        abrirContrapartes(m_lado, *m_contrapartes);
}

// The shared dataset is made ready through novaConta before the editor opens on it; afterwards the
// list is read again and the first row made current.
void JanelaContas::adicionarUm()
{
    exigir(m_lado.permissaoEditar);
    {
        lerContrapartes();
        JanelaContaEditar::novaConta(m_lado, m_dados);
        JanelaContaEditar editor(m_lado, this, {m_dados, m_contrapartes});
        editor.habilitarConta(true);
        editor.exec();
    }
    atualizar();
    m_dados->first();
}

// The parcel dialog gets only the counterparts; the list is read again afterwards and the first
// row made current.
void JanelaContas::adicionarParcelas()
{
    exigir(m_lado.permissaoEditar);
    {
        lerContrapartes();
        JanelaContaParcelas janela(m_lado, this, m_contrapartes);
        janela.exec();
    }
    atualizar();
    m_dados->first();
}

void JanelaContas::editar()
{
    exigir(m_lado.permissaoEditar);
    if (semLinhas(true))
        return;
    lerContrapartes();
    // The current row goes into edit before the editor opens on the same dataset.
    m_dados->edit();
    {
        JanelaContaEditar editor(m_lado, this, {m_dados, m_contrapartes});
        editor.exec();
    }
    // The row as stored: another workstation may have changed columns this editor left alone.
    if (m_dados->state() == Dataset::State::Browse)
        atualizar();
}

// Needs the delete permission, a row and a yes to the side's question. Errors of concurrency or a
// row already deleted are shown, naming the account received or paid by side, and the list is read
// again; any other error is rethrown.
void JanelaContas::apagar()
{
    exigir(m_lado.permissaoExcluir);
    if (semLinhas(true))
        return;
    if (!pergunta(m_lado.dicaApagar))
        return;
    try {
        m_dados->remove();
    } catch (const DatabaseError& e) {
        if (!e.isConcurrency() && e.kind() != DatabaseErrorKind::RowDeleted)
            throw;
        // Settled, corrected or deleted at another workstation after the list was read.
        mensagem(QStringLiteral("Esta conta foi alterada em outra estação (%1, corrigida ou excluída) e não foi excluída "
                                "aqui. A lista foi atualizada: confira a conta antes de tentar de novo.")
                     .arg(m_lado.entrada() ? QStringLiteral("recebida") : QStringLiteral("paga")),
                 QMessageBox::Warning);
        atualizar();
        return;
    }
    mensagem(QStringLiteral("Conta excluída com sucesso!"), QMessageBox::Information);
}

// --- documents and lists ------------------------------------------------------------------------

bool JanelaContas::prepararDocumento(bool todos)
{
    if (semLinhas(false))
        return false;
    if (todos) {
        mensagem(QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo exibidos.\rPara que "
                                "seja exibido apenas de um cliente, faça a busca por cliente antes!"),
                 QMessageBox::Warning);
        return true;
    }
    const QVariant codigo = m_dados->value(m_lado.coluna("CODIGO"));
    listar(FiltroContas::de(m_lado.coluna("CODIGO") + QStringLiteral(" = :codigo")), {{QStringLiteral("codigo"), codigo}}, false, nullptr);
    return true;
}

void JanelaContas::documento(const QString& modelo, bool todos, bool comExtenso)
{
    // Nothing prints when prepararDocumento refuses or the report module is not loaded.
    if (!prepararDocumento(todos) || !formModuloRelatorios)
        return;
    // The company and the clients of the rows printed, read now as the generator's documents are.
    const PartesDocumento::DaContas partes(*m_dados);
    const DatasetsDoRelatorio datasets = proprios() + partes.datasets();
    if (comExtenso)
        mostrarDocumentoCadastro(modelo, m_dados->money(m_lado.coluna("VR_TOTAL")).toDouble(), datasets);
    else
        mostrarRelatorioCadastro(modelo, datasets);
}

// The receipts read the current row; the list stays as it is.
void JanelaContas::reciboTermico()
{
    if (semLinhas(false))
        return;
    DocumentosContas::reciboTermico(this, m_dados->value(m_lado.colunaContraparte).toInt(),
                                    m_dados->text(m_lado.contraparte.lookup), QStringLiteral("DINHEIRO"),
                                    textoMilhar(m_dados->money(m_lado.coluna("VR_TOTAL"))));
}

void JanelaContas::reciboA4()
{
    if (semLinhas(false))
        return;
    // The A4 receipt takes the total as money and adds the row's OBS text.
    DocumentosContas::reciboA4(m_dados->value(m_lado.colunaContraparte).toInt(), m_dados->text(m_lado.contraparte.lookup),
                               m_dados->money(m_lado.coluna("VR_TOTAL")), m_dados->text(m_lado.coluna("OBS")));
}

// The lists and documents print the register's own rows.
DatasetsDoRelatorio JanelaContas::proprios() const
{
    return {{m_lado.datasetRelatorio, m_dados}};
}

void JanelaContas::relatorioLista()
{
    if (formModuloRelatorios)
        mostrarRelatorioCadastro(m_lado.modeloLista, proprios());
}

// The shared dataset is switched to the side's grouped query, read-only and without parameters,
// for the report, then switched back to the listing's SQL and parameters whether or not the report
// fails.
void JanelaContas::relatorioAgrupado()
{
    if (!formModuloRelatorios)
        return;
    // Saved before closing so restaurar can reopen the listing exactly as it was queried.
    const QString sql = m_dados->sql();
    const QVariantMap params = m_dados->params();
    m_dados->close();
    m_dados->setSql(m_lado.consultaAgrupada);
    m_dados->clearParams();
    m_dados->setReadOnly(true);
    const auto restaurar = [&] {
        m_dados->close();
        m_dados->setReadOnly(false);
        m_dados->setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            m_dados->setParam(it.key(), it.value());
        m_dados->open();
    };
    try {
        m_dados->open();
        mostrarRelatorioCadastro(m_lado.modeloLista, proprios());
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}
