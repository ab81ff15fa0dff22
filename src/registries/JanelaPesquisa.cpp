/*
 * Shows the rows of one table in a grid and lets the user filter, sort and act on them, either as
 * a plain browser or as a picker that returns the current row. The constructor builds filter
 * combos, a text box or date picker, the grid over the window's own dataset through a
 * DatasetModel, a button row and menus. It then hooks every key press in the application. On
 * showing, aoMostrar checks permission, loads the whole table by name, restores the grid layout,
 * group list and saved search settings. Each search goes through fazerPesquisa into carregar,
 * which reopens the dataset with SQL built by Pesquisa and keeps the user's header state. Button
 * and key actions run through Acao::executar, and done saves the layouts on every way out.
 */
#include "JanelaPesquisa.h"

#include "Acao.h"
#include "CaixaData.h"
#include "ConfigPesquisa.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "FormatoGrade.h"
#include "FuncoesTexto.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "TformBanco.h"
#include "funcaoDBGridColunasPersonalizadas.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"
#include "funcaoPosicoesFormulario.h"
#include "ValidadorCaixa.h"
#include "VinculoGrade.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Shown when a search comes back empty and when Editar or Apagar find no rows.
const QString textoNenhumResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
// Always item 0 of the group combo and has no data, which is why grupoEscolhido treats index 0 as
// no group.
const QString todasCategorias = QStringLiteral("TODAS AS CATEGORIAS");

// True when objeto is the control or any widget inside it, false for a null control or a
// non-widget object. Keys reach the inner line edit of a combo or date edit, not the control
// itself.
bool dentro(const QObject* objeto, const QWidget* controle)
{
    const auto* w = qobject_cast<const QWidget*>(objeto);
    return controle && w && (w == controle || controle->isAncestorOf(w));
}

// Maps a saved setting back to a combo index by matching either the display text or textoConfig,
// then finding that display text in the combo. Returns -1 when no item matches or the combo lacks
// the text. Order-only items are skipped unless incluirSoOrdem is set.
int indiceDoItem(const QComboBox* combo, const QList<ItemPesquisa>& itens, const QString& valor, bool incluirSoOrdem)
{
    for (const ItemPesquisa& item : itens) {
        if (item.soOrdenacao && !incluirSoOrdem)
            continue;
        if (item.texto == valor || (!item.textoConfig.isEmpty() && item.textoConfig == valor))
            return combo->findText(item.texto, Qt::MatchExactly);
    }
    return -1;
}

// Returns the first item whose display text matches, or null. The pointer points into itens and
// stays valid only while that list is unchanged.
const ItemPesquisa* itemPorTexto(const QList<ItemPesquisa>& itens, const QString& texto)
{
    for (const ItemPesquisa& item : itens)
        if (item.texto == texto)
            return &item;
    return nullptr;
}

}  // namespace

JanelaPesquisa::JanelaPesquisa(const DescricaoPesquisa& descricao, Dataset* dados, Dataset* grupos, QWidget* parent)
    : PrimeiraExibicao(parent), m_descricao(descricao), m_dados(dados), m_grupos(grupos)
{
    // Each dataset that is not null becomes a child of the window, so it is deleted together with
    // the window.
    for (Dataset* proprio : {dados, grupos})
        if (proprio)
            proprio->setParent(this);
    setObjectName(descricao.nomeJanela);
    setWindowTitle(descricao.legenda);
    montarTela();
    ligarSinais();
    InputStyle::manterEnter(TextoPesquisa);
    InputStyle::manterEnter(PesquisaData);
    InputStyle::aplicar(this);
    // The window sees the keys before its controls.
    qApp->installEventFilter(this);
    // Only the window's position is restored here. The grid's column layout waits for aoMostrar,
    // when the dataset has columns.
    if (descricao.recursos.layoutsSalvos)
        carregarLayouts();
    // The grid's columns come with the rows; notes, photos and the rest only for the row opened.
    if (m_dados)
        m_dados->setListColumns(descricao.colunasGrade);
}

JanelaPesquisa::~JanelaPesquisa() = default;

Dataset* JanelaPesquisa::dados() const
{
    return m_dados;
}

// None when the list is closed or empty, or when no record is current (recNo below zero).
// Otherwise it gives the key field and the name column of the current row.
std::optional<EscolhaPesquisa> JanelaPesquisa::linhaAtual() const
{
    if (semLinhas() || m_dados->recNo() < 0)
        return std::nullopt;
    return EscolhaPesquisa::daLinha(*m_dados, m_dados->keyField(), m_descricao.colunaNome);
}

void JanelaPesquisa::montarTela()
{
    // Default size. The saved window position loaded later in the constructor can replace it.
    resize(960, 560);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(montarFiltros());
    // The stretch factor 1 gives the grid all extra height. Filters and buttons keep their natural
    // height.
    raiz->addWidget(montarGrade(), 1);
    raiz->addLayout(montarBotoes());
    montarMenus();
}

// Group, field, order and the search box, each under its label, and the search button.
QLayout* JanelaPesquisa::montarFiltros()
{
    auto* filtros = new QGridLayout;
    int coluna = 0;
    // Puts the label in row 0 and the control in row 1 of the same column, spanning largura
    // columns, then moves coluna past them. With the group combo present, the three combos take
    // columns 0 to 3 and the search box starts at column 4.
    auto rotulado = [&](const QString& rotulo, QWidget* controle, int largura = 1) {
        auto* r = new QLabel(rotulo, this);
        filtros->addWidget(r, 0, coluna, 1, largura);
        filtros->addWidget(controle, 1, coluna, 1, largura);
        InputStyle::ligarRotulo(r, controle);
        coluna += largura;
    };
    // The group combo exists only when the description names it. Otherwise grupos stays null, and
    // every group step checks for that.
    if (!m_descricao.grupo.nomeControle.isEmpty()) {
        grupos = new QComboBox(this);
        grupos->setObjectName(m_descricao.grupo.nomeControle);
        grupos->setMinimumContentsLength(18);
        rotulado(QStringLiteral("Grupo/Categoria:"), grupos);
    }

    ComboCampo = new QComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboOrdenar = new QComboBox(this);
    ComboOrdenar->setObjectName(QStringLiteral("ComboOrdenar"));
    // ComboCampo gets only searchable items, while ComboOrdenar gets all of them. The same text
    // can therefore sit at different indexes in the two combos, which is why items are looked up
    // by text.
    for (const ItemPesquisa& item : m_descricao.itens) {
        if (!item.soOrdenacao)
            ComboCampo->addItem(item.texto);
        ComboOrdenar->addItem(item.texto);
    }
    // A default field not found in the combo gives -1, which qMax turns into the first item.
    ComboCampo->setCurrentIndex(qMax(0, ComboCampo->findText(m_descricao.campoPadrao)));
    ComboOrdenar->setCurrentIndex(ComboOrdenar->findText(m_descricao.ordemPadrao));  // -1: no order
    ComboFOdernacao = new QComboBox(this);
    ComboFOdernacao->setObjectName(QStringLiteral("ComboFOdernacao"));
    ComboFOdernacao->addItems({QStringLiteral("ASC"), QStringLiteral("DESC")});
    rotulado(QStringLiteral("Pesquisar por:"), ComboCampo);
    rotulado(QStringLiteral("Ordenar por:"), ComboOrdenar);
    rotulado(QStringLiteral("Ordem:"), ComboFOdernacao);

    // The date picker takes the place of the search box for date fields.
    m_caixaPesquisa = new QWidget(this);
    // TextoPesquisa and PesquisaData share this container, and only one of them is visible at a
    // time.
    auto* caixa = new QHBoxLayout(m_caixaPesquisa);
    caixa->setContentsMargins(0, 0, 0, 0);
    TextoPesquisa = new QComboBox(m_caixaPesquisa);
    TextoPesquisa->setObjectName(QStringLiteral("TextoPesquisa"));
    TextoPesquisa->setEditable(true);
    TextoPesquisa->setInsertPolicy(QComboBox::NoInsert);
    TextoPesquisa->setMinimumContentsLength(28);
    TextoPesquisa->setToolTip(QStringLiteral("Digite sua pesquisa..."));
    TextoPesquisa->lineEdit()->setPlaceholderText(QStringLiteral("Digite sua pesquisa..."));
    TextoPesquisa->setValidator(new ValidadorCaixa(ValidadorCaixa::Letras::Maiusculas, TextoPesquisa));
    PesquisaData = caixaData(QStringLiteral("PesquisaData"), m_caixaPesquisa);
    PesquisaData->setDate(QDate::currentDate());
    PesquisaData->setAccessibleName(QStringLiteral("Data da pesquisa"));
    PesquisaData->hide();
    caixa->addWidget(TextoPesquisa, 1);
    caixa->addWidget(PesquisaData, 1);
    rotulado(QStringLiteral("Pesquisa:"), m_caixaPesquisa, 3);
    // rotulado linked the label to the container. This links it to the text box instead. The label
    // sits at coluna - 3 because the box spans three columns, for example column 4 when coluna is
    // now 7.
    InputStyle::ligarRotulo(qobject_cast<QLabel*>(filtros->itemAtPosition(0, coluna - 3)->widget()), TextoPesquisa);

    bntPesquisar = new QPushButton(QStringLiteral("Pesquisar..."), this);
    bntPesquisar->setObjectName(QStringLiteral("bntPesquisar"));
    // The search button sits in row 1 only. The stretch on the last box column makes the search
    // box take the spare width.
    filtros->addWidget(bntPesquisar, 1, coluna);
    filtros->setColumnStretch(coluna - 1, 1);
    return filtros;
}

QTableView* JanelaPesquisa::montarGrade()
{
    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(QStringLiteral("Resultado da pesquisa"));
    m_modelo = new DatasetModel(m_dados, this);
    m_modelo->setColumns(m_descricao.colunasGrade);
    vincularGrade(ExibeDados, m_modelo);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setAlternatingRowColors(true);
    ExibeDados->setWordWrap(false);
    ExibeDados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height of the font height plus 6 pixels.
    ExibeDados->verticalHeader()->setDefaultSectionSize(ExibeDados->fontMetrics().height() + 6);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->horizontalHeader()->setSectionsMovable(true);
    return ExibeDados;
}

QLayout* JanelaPesquisa::montarBotoes()
{
    LinhaBotoes linha(this);
    // Opened to choose, the pick is a button as well as a double click or Enter on the row.
    bntSelecionar = linha.botao(QStringLiteral("bntSelecionar"), QStringLiteral("Selecionar"));
    bntSelecionar->setAccessibleDescription(QStringLiteral("Escolhe a linha marcada na lista e fecha a pesquisa"));
    // Hidden here. aoMostrar shows it only in picker mode.
    bntSelecionar->hide();
    bntCadastrar = linha.botao(QStringLiteral("bntCadastrar"), m_descricao.textoCadastrar);
    bntEditar = linha.botao(QStringLiteral("bntEditar"), QStringLiteral("Editar"));
    bntApagar = linha.botao(QStringLiteral("bntApagar"), QStringLiteral("Apagar"));
    bntTodos = linha.botao(QStringLiteral("bntTodos"), QStringLiteral("Exibir Todos"));
    bntRelatorios = linha.botao(QStringLiteral("bntRelatorios"), QStringLiteral("Relatórios"));
    linha.separar(1);
    bntAjustaDBGrid = linha.botao(QStringLiteral("bntAjustaDBGrid"), QStringLiteral("Ajustar"));
    // Hidden but still wired to ajustarColunas.
    bntAjustaDBGrid->hide();
    bntFechar = linha.botao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"));
    // Keeps the button from becoming the dialog's default for Enter. Enter in the search box is
    // taken by teclaDaPesquisa instead.
    bntPesquisar->setAutoDefault(false);
    return linha.layout();
}

void JanelaPesquisa::montarMenus()
{
    // The menus are created even when the context menu is off, so PopRelatorios and popup calls
    // always have a target. adicionarRelatorio fills the reports menu.
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    PopColunas = new QMenu(this);
    PopColunas->setObjectName(QStringLiteral("PopColunas"));
    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    if (!m_descricao.recursos.menuDeContexto)
        return;
    PopMenu->addAction(QStringLiteral("Fechar e Continuar..."), this, [this] { Acao::executar([this] { fecharEContinuar(); }); });
    PopMenu->addSeparator();
    PopMenu->addAction(QStringLiteral("Cadastrar..."), this, &JanelaPesquisa::cadastrar);
    PopMenu->addAction(QStringLiteral("Editar..."), this, &JanelaPesquisa::editar);
    PopMenu->addAction(QStringLiteral("Apagar..."), this, &JanelaPesquisa::apagar);
    PopMenu->addSeparator();
    PopMenu->addAction(QStringLiteral("Exibir Todos..."), this, &JanelaPesquisa::exibirTodos);
    PopMenu->addSeparator();
    PopMenu->addAction(QStringLiteral("Relatórios..."), this, [this] { PopRelatorios->popup(QCursor::pos()); });
    // With a custom policy, a right click emits customContextMenuRequested, which ligarSinais
    // connects only when the context menu is on.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void JanelaPesquisa::ligarSinais()
{
    connect(bntPesquisar, &QPushButton::clicked, this, &JanelaPesquisa::pesquisar);
    connect(bntSelecionar, &QPushButton::clicked, this, &JanelaPesquisa::selecionar);
    // close() on a visible dialog goes through reject to done, so the layouts are saved as with
    // any other way out.
    connect(bntFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(bntTodos, &QPushButton::clicked, this, &JanelaPesquisa::exibirTodos);
    connect(bntCadastrar, &QPushButton::clicked, this, &JanelaPesquisa::cadastrar);
    connect(bntEditar, &QPushButton::clicked, this, &JanelaPesquisa::editar);
    connect(bntApagar, &QPushButton::clicked, this, &JanelaPesquisa::apagar);
    connect(bntAjustaDBGrid, &QPushButton::clicked, this, &JanelaPesquisa::ajustarColunas);
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    // A window that picks by a click asks once, not again for the second click.
    if (m_descricao.escolhaPorClique)
        connect(ExibeDados, &QTableView::clicked, this, &JanelaPesquisa::escolhaPorClique);
    else
        connect(ExibeDados, &QTableView::doubleClicked, this, &JanelaPesquisa::duploClique);
    if (m_descricao.recursos.menuDeContexto)
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& ponto) { PopMenu->popup(mapToGlobal(ponto)); });
    // Only the user's choice of a field prepares the search box (not a restored setting).
    connect(ComboCampo, &QComboBox::activated, this, Acao::protegido([this](int) { campoMudou(); }));
    // Every date change copies the date into the text box, so a date search still has text for
    // fazerPesquisa.
    connect(PesquisaData, &QDateEdit::dateChanged, this, [this] { dataMudou(); });
    // Only in AoSair mode with a group combo. It runs when focus moves from the group combo to
    // another widget of this window, not when focus goes to another window.
    if (grupos && m_descricao.modoGrupo == DescricaoPesquisa::ModoGrupo::AoSair)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antigo, QWidget* novo) {
            if (antigo == grupos && novo && isAncestorOf(novo))
                saiuDoGrupo();
        });
    if (m_descricao.recursos.ordenarPeloTitulo)
        funcaoDBGridOrdenar::ligar(ExibeDados);
}

// --- showing ----------------------------------------------------------------------------------

void JanelaPesquisa::aoMostrar()
{
    // The title and the visibility of Selecionar are set before the permission check, so they
    // apply even when the window is about to close.
    setWindowTitle(legendaAoMostrar());
    bntSelecionar->setVisible(ModoPesquisa);
    if (TextoPesquisa->isVisible())
        TextoPesquisa->setFocus();
    // Without the search permission, the window warns and rejects through a queued call, so it
    // closes after the show finishes. Nothing is loaded.
    if (!funcaoVerificarPermissao(m_descricao.permissaoPesquisar)) {
        mensagem(textoSemPermissao(m_descricao.permissaoPesquisar), QMessageBox::Warning);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The list is closed first so that groups and helper data open before the first load.
    m_dados->close();
    abrirGrupos();
    abrirAuxiliares();
    // The first load is the whole table ordered by its name column, with no parameters.
    carregar({QStringLiteral("SELECT * FROM ") + m_descricao.tabela + QStringLiteral(" ORDER BY ") + m_descricao.colunaNome,
              {}});
    const DescricaoPesquisa::Recursos& r = m_descricao.recursos;
    // The saved column layout needs the columns of the open dataset.
    if (r.layoutsSalvos) {
        funcaoPosicoesDBGrid::carregar(this, ExibeDados);
        m_layoutsSalvos = true;
    }
    formatarColunas();
    if (r.escolhaDeColunas)
        prepararColunas();
    // The group combo is filled after abrirGrupos has opened the groups. Settings are restored
    // last, so a restored field can rebuild the search box with campoMudou.
    preencherGrupos();
    restaurarConfig();
    if (r.ajustarAoMostrar) {
        ajustarColunas();
    } else {
        // Unfitted columns still show their whole titles.
        QHeaderView* titulos = ExibeDados->horizontalHeader();
        // Without fitting, each column is widened to at least its title's hint and is never
        // narrowed.
        for (int coluna = 0; coluna < titulos->count(); ++coluna)
            ExibeDados->setColumnWidth(coluna, qMax(ExibeDados->columnWidth(coluna), titulos->sectionSizeHint(coluna)));
    }
}

void JanelaPesquisa::formatarColunas()
{
    for (int coluna = 0; coluna < m_modelo->columnCount(); ++coluna) {
        const int campo = m_dados->fieldIndex(m_modelo->fieldAt(coluna));
        // A formatting delegate goes only on columns whose field exists (index 0 or more) and that
        // FormatoGrade formats. The delegates belong to the grid.
        if (campo >= 0 && FormatoGrade::formata(m_dados->fieldAt(campo)))
            ExibeDados->setItemDelegateForColumn(coluna, new DelegadoFormatoGrade(m_dados->fieldAt(campo), ExibeDados));
    }
}

void JanelaPesquisa::abrirGrupos()
{
    if (!m_grupos)
        return;
    m_grupos->close();
    // The SQL is replaced only when the description gives one. Otherwise the dataset reopens with
    // the SQL it already had.
    if (!m_descricao.grupo.sqlGrupos.isEmpty()) {
        m_grupos->setSql(m_descricao.grupo.sqlGrupos);
        m_grupos->clearParams();
    }
    m_grupos->open();
}

void JanelaPesquisa::preencherGrupos()
{
    if (!grupos)
        return;
    grupos->clear();
    grupos->addItem(todasCategorias);
    // In SoCategorias mode, or with the groups closed, the combo holds only the all-categories
    // item.
    if (m_grupos && m_grupos->isActive() && m_descricao.modoGrupo != DescricaoPesquisa::ModoGrupo::SoCategorias) {
        const int codigo = m_grupos->fieldIndex(m_descricao.grupo.campoCodigo);
        const int nome = m_grupos->fieldIndex(m_descricao.grupo.campoNome);
        for (int linha = 0; linha < m_grupos->recordCount(); ++linha) {
            const QVariant valor = m_grupos->valueAt(linha, codigo);
            // Each item reads "code - name" and carries the code as data. For example, code 3
            // named VIP becomes "3 - VIP" with data 3.
            grupos->addItem(valor.toString() + QStringLiteral(" - ") + m_grupos->valueAt(linha, nome).toString(), valor);
        }
        // Walking the rows by index does not move the cursor. This leaves the groups at their
        // first row.
        m_grupos->first();
    }
    grupos->setCurrentIndex(0);
}

QStringList DescricaoPesquisa::chavesConfig() const
{
    // The order matters: restaurarConfig reads the field, order and direction keys by positions 0,
    // 1 and 2. A prefix of CLI gives CLI_CAMPO, CLI_ORDENAR and CLI_FORMA.
    return {prefixoConfig + QStringLiteral("_CAMPO"), prefixoConfig + QStringLiteral("_ORDENAR"),
            prefixoConfig + QStringLiteral("_FORMA")};
}

void JanelaPesquisa::restaurarConfig()
{
    const QStringList chaves = m_descricao.chavesConfig();
    const QString& chaveCampo = chaves.at(0);
    const QString& chaveOrdem = chaves.at(1);
    const QString& chaveForma = chaves.at(2);
    // A missing key gives none. A saved value that matches no item keeps the combo's default.
    const QHash<QString, QString> config = lerConfigsPesquisa(chaves);
    const auto lido = [&config](const QString& chave) {
        const auto it = config.constFind(chave);
        return it == config.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };
    if (const auto campo = lido(chaveCampo)) {
        // The saved field is restored by setting the index directly. No activated signal fires for
        // it, so campoMudou has to be called here.
        const int i = indiceDoItem(ComboCampo, m_descricao.itens, *campo, false);
        if (i >= 0) {
            ComboCampo->setCurrentIndex(i);
            // A date field needs its picker, a list field its suggestions.
            campoMudou();
        }
    }
    if (const auto ordem = lido(chaveOrdem)) {
        const int i = indiceDoItem(ComboOrdenar, m_descricao.itens, *ordem, false);
        if (i >= 0)
            ComboOrdenar->setCurrentIndex(i);
    }
    if (const auto forma = lido(chaveForma)) {
        // Only the exact value DESC switches the direction. Any other value keeps ASC at index 0.
        if (*forma == QLatin1String("DESC"))
            ComboFOdernacao->setCurrentIndex(1);
    }
}

// --- the search box -----------------------------------------------------------------------------

const ItemPesquisa* JanelaPesquisa::itemDoCampo() const
{
    // Null when ComboCampo is empty or its text matches no item.
    return itemPorTexto(m_descricao.itens, ComboCampo->currentText());
}

const ItemPesquisa* JanelaPesquisa::itemDaOrdem() const
{
    // The index is -1 when ordemPadrao was not found and nothing was restored, which means no
    // order.
    if (ComboOrdenar->currentIndex() < 0)
        return nullptr;
    return itemPorTexto(m_descricao.itens, ComboOrdenar->currentText());
}

QString JanelaPesquisa::pedacoOrdem() const
{
    // Passes a null item when no order is chosen, and DESC decides the direction.
    return Pesquisa::ordem(itemDaOrdem(), ComboFOdernacao->currentText() == QLatin1String("DESC"));
}

QVariant JanelaPesquisa::grupoEscolhido() const
{
    // No group means a null variant. That covers no combo, the all-categories item at index 0, and
    // SoCategorias mode, where group codes are never used for filtering.
    if (!grupos || grupos->currentIndex() <= 0 || m_descricao.modoGrupo == DescricaoPesquisa::ModoGrupo::SoCategorias)
        return {};
    return grupos->currentData();
}

void JanelaPesquisa::campoMudou()
{
    const ItemPesquisa* item = itemDoCampo();
    // The cast relies on montarFiltros having installed a ValidadorCaixa on this box.
    auto* caixa = static_cast<ValidadorCaixa*>(const_cast<QValidator*>(TextoPesquisa->validator()));
    // clear removes the previous field's suggestions as well as the text.
    TextoPesquisa->clear();
    TextoPesquisa->clearEditText();
    // Without an item the entry counts as Livre. Every entry except Minusculas, including Data,
    // uses upper case.
    const EntradaPesquisa entrada = item ? item->entrada : EntradaPesquisa::Livre;
    caixa->setLetras(entrada == EntradaPesquisa::Minusculas ? ValidadorCaixa::Letras::Minusculas
                                                             : ValidadorCaixa::Letras::Maiusculas);
    caixa->setSoDigitos(entrada == EntradaPesquisa::Digitos);
    const bool data = item && item->entrada == EntradaPesquisa::Data;
    if (data) {
        // The picker is reset to now and dataMudou is called directly. That fills the text box
        // even when the date did not change and no dateChanged signal fires.
        PesquisaData->setDateTime(QDateTime::currentDateTime());
        TextoPesquisa->hide();
        PesquisaData->show();
        dataMudou();
    } else {
        PesquisaData->hide();
        TextoPesquisa->show();
    }
    if (item && !item->sugestoes.isEmpty()) {
        TextoPesquisa->addItems(item->sugestoes);
        // The suggestions are offered but none is selected, so the box starts empty.
        TextoPesquisa->setCurrentIndex(-1);
        TextoPesquisa->clearEditText();
    }
}

void JanelaPesquisa::dataMudou()
{
    // A four-digit year, month and day joined by dashes. The SQL built by Pesquisa receives this
    // text as the search value.
    TextoPesquisa->setEditText(PesquisaData->date().toString(QStringLiteral("yyyy-MM-dd")));
}

void JanelaPesquisa::saiuDoGrupo()
{
    // Clearing the text sends fazerPesquisa to its group-only branch when a group is chosen. Any
    // error is swallowed.
    try {
        TextoPesquisa->clearEditText();
        fazerPesquisa();
    } catch (...) {
        // Leaving the filter must never disturb the user.
    }
}

// --- loading ------------------------------------------------------------------------------------

void JanelaPesquisa::carregar(const ConsultaPesquisa& consulta)
{
    // Closing the dataset takes the grid's columns away; the user's column order, widths and
    // hidden columns come back with the new rows.
    QHeaderView* titulos = ExibeDados->horizontalHeader();
    // The header state is saved only when there are columns. The first load has none, so nothing
    // is restored after it.
    const QByteArray estado = titulos->count() > 0 ? titulos->saveState() : QByteArray();
    m_dados->close();
    m_dados->setSql(consulta.sql);
    m_dados->clearParams();
    for (auto it = consulta.parametros.cbegin(); it != consulta.parametros.cend(); ++it)
        m_dados->setParam(it.key(), it.value());
    // A title click orders one result; a new search comes in the order it asks for.
    m_dados->clearSort();
    m_dados->open();
    if (!estado.isEmpty())
        titulos->restoreState(estado);
    // The sort was cleared, so an arrow left from an earlier title click would be wrong.
    titulos->setSortIndicatorShown(false);
}

void JanelaPesquisa::fazerPesquisa()
{
    // For an editable combo this is the edit text. In a date search it holds the copied date, so
    // it is not empty.
    const QString texto = TextoPesquisa->currentText();
    if (!texto.isEmpty()) {
        const ItemPesquisa* item = itemDoCampo();
        // A field text that matches no item ends the search quietly, without fitting the columns.
        if (!item)
            return;
        const QString ordem = Pesquisa::ordemDaPesquisa(m_descricao.tabela, *item, itemDaOrdem(),
                                                         ComboFOdernacao->currentText() == QLatin1String("DESC"));
        carregar(Pesquisa::pesquisa(m_descricao.tabela, *item, texto, PesquisaData->date(),
                                    m_descricao.grupo.colunaFiltro, grupoEscolhido(), ordem));
        // An empty result puts focus back in the box and tells the user.
        if (m_dados->isEmpty()) {
            TextoPesquisa->setFocus();
            mensagem(textoNenhumResultado, QMessageBox::Information);
        }
    } else if (!grupoEscolhido().isNull() && m_descricao.modoGrupo == DescricaoPesquisa::ModoGrupo::AoSair) {
        // Empty text with a chosen group, in AoSair mode, loads only that group's rows ordered by
        // name.
        carregar(Pesquisa::somenteGrupo(m_descricao.tabela, m_descricao.grupo.colunaFiltro, grupoEscolhido(),
                                        m_descricao.colunaNome));
        TextoPesquisa->setFocus();
    } else if (m_descricao.textoVazio == DescricaoPesquisa::TextoVazio::Avisar) {
        // In Avisar mode, empty text gives a warning, and the return skips fitting the columns.
        mensagem(QStringLiteral("Você tem que digitar algo no campo de pesquisa!"), QMessageBox::Information);
        TextoPesquisa->setFocus();
        return;
    } else {
        // In any other case, empty text shows every row.
        fazerExibirTodos();
        TextoPesquisa->setFocus();
    }
    ajustarColunas();
}

void JanelaPesquisa::fazerExibirTodos()
{
    // Every row in the current order choice. The groups reopen only when the description has its
    // own group SQL. The group combo is not refilled, so its items stay as they were.
    carregar(Pesquisa::todos(m_descricao.tabela, pedacoOrdem()));
    if (!m_descricao.grupo.sqlGrupos.isEmpty())
        abrirGrupos();
    abrirAuxiliares();
    ajustarColunas();
    // The text is cleared after loading, so the next empty search again means everything.
    TextoPesquisa->clearEditText();
}

void JanelaPesquisa::pesquisar()
{
    // Each button action runs inside Acao::executar rather than being called directly.
    Acao::executar([this] { fazerPesquisa(); });
}

void JanelaPesquisa::exibirTodos()
{
    Acao::executar([this] { fazerExibirTodos(); });
}

void JanelaPesquisa::ajustarColunas()
{
    // Does nothing while the list is missing or closed.
    if (!m_dados || !m_dados->isActive())
        return;
    const QFontMetrics letras(ExibeDados->font());
    QHeaderView* titulos = ExibeDados->horizontalHeader();
    // Only the rows already fetched are measured, up to LinhasAjusteColunas. If that limit were
    // 200 and 5000 rows were fetched, 200 would be measured.
    const int linhas = qMin(m_dados->fetchedCount(), LinhasAjusteColunas);
    for (int coluna = 0; coluna < m_modelo->columnCount(); ++coluna) {
        const int campo = m_dados->fieldIndex(m_modelo->fieldAt(coluna));
        const FieldInfo& info = m_dados->fieldAt(campo);
        const bool formata = FormatoGrade::formata(info);
        int largura = 0;
        // Columns repeat their values (cities, states, dates): each text is measured once.
        QHash<QString, int> medidas;
        // Empty cells are skipped. A column of empty cells ends at its title's width.
        for (int linha = 0; linha < linhas; ++linha) {
            QString texto = m_dados->displayTextAt(linha, campo);
            if (texto.isEmpty())
                continue;
            // Formatted columns are measured as the delegate shows them, not as the raw text.
            if (formata)
                texto = FormatoGrade::texto(info, texto);
            // A text measured once is not measured again in that column. The table of sizes is
            // rebuilt for each column.
            auto medida = medidas.constFind(texto);
            if (medida == medidas.constEnd())
                medida = medidas.insert(texto, letras.horizontalAdvance(texto));
            largura = qMax(largura, *medida);
        }
        // The title needs its margins (and the sort arrow) besides its letters.
        ExibeDados->setColumnWidth(coluna, qMax(largura + 10, titulos->sectionSizeHint(coluna)));
    }
    // Leaves the cursor on the first row whenever there are rows.
    if (!m_dados->isEmpty())
        m_dados->first();
}

// --- records ------------------------------------------------------------------------------------

bool JanelaPesquisa::semLinhas() const
{
    // Closed, missing and empty all count as no rows, so callers need not check each case.
    return !m_dados || !m_dados->isActive() || m_dados->isEmpty();
}

void JanelaPesquisa::exigir(const QString& acao) const
{
    exigirPermissao(acao, m_descricao.tituloMensagem);
}

void JanelaPesquisa::mensagem(const QString& texto, QMessageBox::Icon icone) const
{
    MessageService::show(m_descricao.tituloMensagem, texto, icone);
}

void JanelaPesquisa::depoisDoEditor()
{
    // An editor that ended without posting or cancelling must not leave the shared row pending.
    if (m_dados->state() == Dataset::State::Insert || m_dados->state() == Dataset::State::Edit)
        m_dados->cancel();
}

void JanelaPesquisa::fazerCadastrar()
{
    // This permission check is the first step. No dataset work happens before it.
    exigir(m_descricao.permissaoCadastrar);
    // The list is opened if it is closed, so the editor has a dataset to insert into.
    if (!m_dados->isActive())
        m_dados->open();
    try {
        // When the editor throws, any pending row is cancelled and the error is thrown again for
        // Acao::executar.
        abrirEditor(true);
    } catch (...) {
        depoisDoEditor();
        throw;
    }
    depoisDoEditor();
    // After the editor the rows are read again and the cursor goes to the last row.
    m_dados->refresh();
    m_dados->last();
}

void JanelaPesquisa::fazerEditar()
{
    exigir(m_descricao.permissaoCadastrar);
    // With no rows, the user is told and no editor opens.
    if (semLinhas()) {
        mensagem(textoNenhumResultado, QMessageBox::Information);
        return;
    }
    try {
        abrirEditor(false);
    } catch (...) {
        depoisDoEditor();
        throw;
    }
    depoisDoEditor();
    m_dados->refresh();
}

void JanelaPesquisa::fazerApagar()
{
    exigir(m_descricao.permissaoExcluir);
    if (semLinhas()) {
        mensagem(textoNenhumResultado, QMessageBox::Information);
        return;
    }
    // An exception from verificarExclusao ends the delete before the question is asked.
    verificarExclusao();
    const TextosExclusao textos = textosExclusao();
    // No is the default button, so Enter on the question does not delete.
    if (MessageService::show(textos.tituloPergunta, textos.pergunta, QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Only a std::exception from remove is turned into the Critical message. Other exceptions go
    // on to Acao::executar.
    QString erro;
    try {
        m_dados->remove();
    } catch (const std::exception& e) {
        erro = Acao::textoDoErro(e);
    }
    if (erro.isEmpty())
        mensagem(textos.sucesso, QMessageBox::Information);
    else
        mensagem(Acao::textoErroTecnico(textos.fraseErro, erro), QMessageBox::Critical);
}

void JanelaPesquisa::cadastrar()
{
    Acao::executar([this] { fazerCadastrar(); });
}

void JanelaPesquisa::editar()
{
    Acao::executar([this] { fazerEditar(); });
}

void JanelaPesquisa::apagar()
{
    Acao::executar([this] { fazerApagar(); });
}

void JanelaPesquisa::duploClique()
{
    // On an empty list a message is shown only when textoSemLinhasNaEscolha gives text. Otherwise
    // nothing happens.
    if (semLinhas()) {
        const QString texto = textoSemLinhasNaEscolha();
        if (!texto.isEmpty()) {
            mensagem(texto, QMessageBox::Information);
            TextoPesquisa->setFocus();
        }
        return;
    }
    // In picker mode the row is stored, ItemSelecionado is set and the dialog accepts. Outside it,
    // the same gesture opens the editor.
    if (ModoPesquisa) {
        const std::optional<EscolhaPesquisa> linha = linhaAtual();
        if (!linha)
            return;
        // The caller gets the values now: the rows go with the window.
        m_escolha = *linha;
        ItemSelecionado = true;
        accept();
        return;
    }
    // editar runs through Acao::executar again, with its permission check.
    editar();
}

void JanelaPesquisa::selecionar()
{
    // The button is the confirmation: no question, even where a click asks one.
    if (ModoPesquisa)
        duploClique();
}

bool JanelaPesquisa::existeTabela(const QString& tabela)
{
    // Uses the shared formBanco->qExecuta query. It is closed before use and again after, so it is
    // always left closed.
    Dataset& q = *formBanco->qExecuta;
    q.close();
    // A Firebird system table lookup. Any row means the table exists.
    q.setSql(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :tabela"));
    q.clearParams();
    q.setParam(QStringLiteral("tabela"), tabela);
    q.open();
    const bool existe = !q.isEmpty();
    q.close();
    return existe;
}

bool JanelaPesquisa::existeColuna(const QString& tabela, const QString& coluna)
{
    Dataset& q = *formBanco->qExecuta;
    q.close();
    // Same pattern as existeTabela, matching both the table and the column names.
    q.setSql(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :tabela "
                            "AND RDB$FIELD_NAME = :coluna"));
    q.clearParams();
    q.setParam(QStringLiteral("tabela"), tabela);
    q.setParam(QStringLiteral("coluna"), coluna);
    q.open();
    const bool existe = !q.isEmpty();
    q.close();
    return existe;
}

// The SQL must have a codigo parameter. If it returns no rows, nothing happens. If it returns any
// row, the message is shown and SilentAbort stops the calling action.
void JanelaPesquisa::recusarSeHouver(const QString& sql, const QVariant& codigo, const QString& texto,
                                     QMessageBox::Icon icone) const
{
    Dataset& q = *formBanco->qExecuta;
    q.close();
    q.setSql(sql);
    q.clearParams();
    q.setParam(QStringLiteral("codigo"), codigo);
    q.open();
    const bool achou = !q.isEmpty();
    q.close();
    if (!achou)
        return;
    mensagem(texto, icone);
    throw SilentAbort{};
}

void JanelaPesquisa::escolhaPorClique()
{
    Acao::executar([this] {
        // With rows, confirmarEscolha must approve first. On an empty list the call goes straight
        // to duploClique for its no-rows message.
        if (!semLinhas() && !confirmarEscolha())
            return;
        duploClique();
    });
}

QAction* JanelaPesquisa::adicionarRelatorio(const QString& texto, std::function<void()> acao, bool visivel)
{
    // Adds an entry to the reports menu. A null action gives an entry that does nothing, and
    // errors from an action are caught by Acao::protegido.
    QAction* item = PopRelatorios->addAction(texto);
    item->setVisible(visivel);
    if (acao)
        connect(item, &QAction::triggered, this, Acao::protegido([acao](bool) { acao(); }));
    return item;
}

// --- keys ---------------------------------------------------------------------------------------

bool JanelaPesquisa::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses on widgets while this window is visible are looked at. Everything else
    // passes through.
    if (evento->type() != QEvent::KeyPress || !isVisible() || !objeto->isWidgetType())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Only the first delivery: to the focused control, or to the window when none has the focus.
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo || !isAncestorOf(alvo))
        alvo = this;
    // A press travels up through parent widgets and passes this filter at each step. Window keys
    // act only for the first target, so one press never acts twice.
    if (objeto == alvo && teclaDaJanela(alvo, tecla->key()))
        return true;
    // Keys on any widget inside the text box or the date picker go to the search handling.
    if (dentro(objeto, TextoPesquisa) || dentro(objeto, PesquisaData))
        return teclaDaPesquisa(objeto, tecla);
    return false;
}

bool JanelaPesquisa::teclaDaJanela(QWidget* alvo, int tecla)
{
    const bool teclas = m_descricao.recursos.teclasDaJanela;
    // With window keys off, only Return and Enter are handled here.
    if (!teclas && tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    switch (tecla) {
    case Qt::Key_F2:
        cadastrar();
        return true;
    case Qt::Key_F3:
        duploClique();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The grid moves its own row; elsewhere the window moves it and the control still
        // gets the key.
        if (!dentro(alvo, ExibeDados) && m_dados && m_dados->isActive() && !m_dados->isEmpty())
            Acao::executar([this, tecla] { tecla == Qt::Key_Up ? m_dados->prior() : m_dados->next(); });
        // The key is never consumed, so the focused control still reacts to Up and Down.
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter outside the grid is not taken here. eventFilter then passes it to teclaDaPesquisa
        // if it came from the search box.
        if (!dentro(alvo, ExibeDados))
            return false;
        // In picker mode, or in DuploClique mode, Enter picks or edits the row. Otherwise it opens
        // the context menu when enabled. Enter in the grid is consumed either way.
        if (ModoPesquisa || m_descricao.enterNaGrade == DescricaoPesquisa::EnterNaGrade::DuploClique)
            duploClique();
        else if (m_descricao.recursos.menuDeContexto)
            PopMenu->popup(QCursor::pos());
        return true;
    default:
        return false;
    }
}

bool JanelaPesquisa::teclaDaPesquisa(QObject* objeto, QKeyEvent* evento)
{
    const int tecla = evento->key();
    // Enter in the text box or the date picker runs the search and is consumed.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        pesquisar();
        return true;
    }
    // Shortcuts (select all, copy, cut, paste) are not typed characters.
    if (!dentro(objeto, TextoPesquisa) || evento->text().isEmpty() || tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab
        || tecla == Qt::Key_Escape || (evento->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // Without a matching field there is no entry rule, so every character is let through.
    const ItemPesquisa* item = itemDoCampo();
    if (!item)
        return false;
    const QLineEdit* linha = TextoPesquisa->lineEdit();
    // Consumes the key when Pesquisa::caractereAceito rejects its first character at the cursor
    // position. Accepted characters reach the box.
    return !Pesquisa::caractereAceito(item->entrada, linha->text(), linha->cursorPosition(), evento->text().at(0));
}

// --- layouts ------------------------------------------------------------------------------------

void JanelaPesquisa::carregarLayouts()
{
    funcaoPosicoesFormulario::carregar(this);
}

void JanelaPesquisa::salvarLayouts()
{
    if (!m_descricao.recursos.layoutsSalvos)
        return;
    // The window position is saved whenever saved layouts are on.
    funcaoPosicoesFormulario::salvar(this);
    // The grid's layout is kept once it has been shown with its columns.
    if (m_layoutsSalvos)
        funcaoPosicoesDBGrid::salvar(this, ExibeDados);
}

void JanelaPesquisa::prepararColunas()
{
    // Column choice uses PopColunas, and the name column is passed as well.
    funcaoDBGridColunasPersonalizadas::preparar(ExibeDados, PopColunas, m_descricao.colunaNome);
}

void JanelaPesquisa::done(int resultado)
{
    // Every way of closing (accept, reject or close) passes through done, so layouts are saved
    // before the dialog ends.
    salvarLayouts();
    QDialog::done(resultado);
}
