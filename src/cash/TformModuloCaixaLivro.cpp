/*
 * Lists the cash book's entries filtered by a panel of customer, employee and supplier choices, an
 * issue-date range and typed account, document, payment-form and remarks texts, and opens the
 * editor, deletion, balance and reports on them. The constructor creates the datasets and builds
 * the controls and their events. On show, the name lists open and the first filter runs. Each
 * filter turns the panel into a FiltroLivroCaixa condition; listar keeps it in m_condicao and
 * reopens m_caixa with it, and contar shows the total. The grouped reports and the deferred count
 * read that same m_condicao, so they match the grid; every change of entries refreshes m_caixa and
 * counts again.
 */
#include "TformModuloCaixaLivro.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "AposPintura.h"
#include "CaixaAlta.h"
#include "CaixaData.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "DatasetModel.h"
#include "EventosControles.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LeituraNomes.h"
#include "LancamentosCaixa.h"
#include "LinhaBotoes.h"
#include "ListaTardia.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "PesquisaSelecao.h"
#include "Programa.h"
#include "QueryFunctions.h"
#include "RelatoriosCaixa.h"
#include "SqlRunner.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaEditar.h"
#include "TformModuloCaixaSaldo.h"
#include "TformModuloPedirSenha.h"
#include "TransactionGuard.h"
#include "funcaoConfigINI.h"
#include "funcaoDBComboBoxToStringList.h"
#include "funcaoDBGridColunasPersonalizadas.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"
#include "funcaoPosicoesFormulario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString mensagem = QStringLiteral("Mensagem");
// The text a name box shows while its code is 0; escolher falls back to it when a search is
// cancelled.
const QString todos = QStringLiteral("* TODOS *");

}  // namespace

// The customer and employee datasets are created before the cash dataset because
// DefinicaoDataset::caixa receives both of them.
TformModuloCaixaLivro::TformModuloCaixaLivro(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formModuloCaixa"));
    setWindowTitle(QStringLiteral(".:: Livro do Caixa - Pesquisa ::."));
    m_clientes = DefinicaoDataset::clientes(this, nullptr);
    m_funcionarios = DefinicaoDataset::funcionarios(this);
    m_caixa = DefinicaoDataset::caixa(this, m_funcionarios, m_clientes);
    montarTela();
    ligarEventos();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    funcaoPosicoesFormulario::carregar(this);
    // The default period runs from twelve months before today up to today; it is set after the
    // saved window positions have been loaded.
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(hoje.addMonths(-12));
    datafinal->setDate(hoje);
}

// --- controls ---------------------------------------------------------------------------------

void TformModuloCaixaLivro::montarTela()
{
    resize(1180, 640);
    // Created before montarFiltros runs, because montarEscolhas and montarTextos bind double-click
    // and Enter through it.
    m_eventos = new EventosControles(this);
    auto* raiz = new QVBoxLayout(this);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* acoes = MainMenu->addMenu(QStringLiteral("Ações"));
    acoes->addAction(QStringLiteral("Adicionar..."), this, emAcao([this] { adicionar(); }));
    acoes->addAction(QStringLiteral("Editar..."), this, emAcao([this] { editar(); }));
    acoes->addAction(QStringLiteral("Apagar..."), this, emAcao([this] { apagar(); }));
    QMenu* filtros = MainMenu->addMenu(QStringLiteral("Filtros"));
    // Starts checked; aoMostrar unchecks it when the local configuration says the filters are
    // hidden, and alternarFiltros keeps it in step with the panel.
    mnExibirFiltros = filtros->addAction(QStringLiteral("Exibir Filtros..."), this, emAcao([this] { alternarFiltros(); }));
    mnExibirFiltros->setObjectName(QStringLiteral("mnExibirFiltros"));
    mnExibirFiltros->setCheckable(true);
    mnExibirFiltros->setChecked(true);
    QMenu* relatorios = MainMenu->addMenu(QStringLiteral("Relatórios"));
    relatorios->addAction(QStringLiteral("Lista Simplificada..."), this,
                          emAcao([this] { lista(QStringLiteral("relatorios\\modulo\\CaixaLista.fr3")); }));
    relatorios->addAction(QStringLiteral("Lista por Conta..."), this, emAcao([this] { relatorioAgrupado(true); }));
    relatorios->addAction(QStringLiteral("Lista por Forma de Pagamento..."), this,
                          emAcao([this] { relatorioAgrupado(false); }));
    relatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    relatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);
    QMenu* informacoes = MainMenu->addMenu(QStringLiteral("Informações..."));
    informacoes->addAction(QStringLiteral("Balanço..."), this, emAcao([this] { balanco(); }));
    raiz->setMenuBar(MainMenu);

    raiz->addWidget(montarFiltros());
    lbNenhumResultado = new QLabel(QStringLiteral("Sem resultados, verifique seus filtros..."), this);
    lbNenhumResultado->setObjectName(QStringLiteral("lbNenhumResultado"));
    lbNenhumResultado->setStyleSheet(QStringLiteral("color: red;"));
    lbNenhumResultado->hide();
    raiz->addWidget(lbNenhumResultado);

    // The grid is bound to m_caixa and shows these columns in this order; FuncionarioNome is the
    // only one without the CAIXA_ prefix.
    ExibeDados = AparenciaCaixa::gradeLancamentos(this, m_caixa, {QStringLiteral("CAIXA_CODIGO"), QStringLiteral("CAIXA_CONTA"), QStringLiteral("CAIXA_DOCUMENTO"),
                          QStringLiteral("CAIXA_DATA"), QStringLiteral("CAIXA_HORA"), QStringLiteral("CAIXA_VCUSTO"),
                          QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("CAIXA_SAIDA"), QStringLiteral("CAIXA_RJUROS"),
                          QStringLiteral("CAIXA_PJUROS"), QStringLiteral("CAIXA_VATUAL"), QStringLiteral("CAIXA_FPAGAMENTO"),
                                                   QStringLiteral("FuncionarioNome"), QStringLiteral("CAIXA_VCOMISSAO")});
    raiz->addWidget(ExibeDados, 1);
    // contar schedules the deferred COUNT(*) on this object and cancels it; done cancels it too.
    m_total = new AposPintura(ExibeDados->viewport());

    auto* botoes = new QHBoxLayout;
    btnRelatorios = botao(botoes, "btnRelatorios", QStringLiteral("Relatórios"));
    btnExibirTodos = botao(botoes, "btnExibirTodos", QStringLiteral("Exibir Todos"));
    btnBalanco = botao(botoes, "btnBalanco", QStringLiteral("Balanço"));
    botoes->addStretch(1);
    // Three read-only, unfocusable boxes that only carry a label and a background, each value
    // passed through AparenciaCaixa::corBGR before painting; they take no input.
    const std::pair<const char*, quint32> legendas[] = {{"  Neutro", 0xB9E7FF}, {"  Débito", 0xBFBFFF}, {"  Crédito", 0xD5FFD5}};
    for (const auto& [texto, cor] : legendas) {
        auto* legenda = new QLineEdit(QString::fromUtf8(texto), this);
        legenda->setReadOnly(true);
        legenda->setFocusPolicy(Qt::NoFocus);
        legenda->setAccessibleName(QStringLiteral("Cor das linhas:") + QString::fromUtf8(texto));
        legenda->setFixedWidth(80);
        AparenciaCaixa::pintarFundo(legenda, AparenciaCaixa::corBGR(cor));
        botoes->addWidget(legenda);
    }
    botoes->addStretch(1);
    bntApagar = botao(botoes, "bntApagar", QStringLiteral("Apagar"));
    bntEditar = botao(botoes, "bntEditar", QStringLiteral("Editar"));
    bntAdicionar = botao(botoes, "bntAdicionar", QStringLiteral("Adicionar"));
    raiz->addLayout(botoes);

    // PopColunas is filled by the column customization in aoMostrar; PopRelatorios pops up at the
    // cursor from the Relatórios button.
    PopColunas = new QMenu(this);
    PopColunas->setObjectName(QStringLiteral("PopColunas"));
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this,
                             emAcao([this] { lista(QStringLiteral("relatorios\\modulo\\CaixaLista.fr3")); }));
    // abrirMenuRelatorios decides on every opening whether this item is visible.
    mnDebitoCredito = PopRelatorios->addAction(QStringLiteral("Débito vs Crédito..."), this,
                                               emAcao([this] { lista(QStringLiteral("relatorios\\modulo\\CaixaLista2.fr3")); }));
    PopRelatorios->addAction(QStringLiteral("Lista por Conta..."), this, emAcao([this] { relatorioAgrupado(true); }));
    PopRelatorios->addAction(QStringLiteral("Lista por Forma de Pagamento..."), this,
                             emAcao([this] { relatorioAgrupado(false); }));
}

QWidget* TformModuloCaixaLivro::montarFiltros()
{
    GrupoFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    GrupoFiltros->setObjectName(QStringLiteral("GrupoFiltros"));
    auto* grade = new QGridLayout(GrupoFiltros);
    montarEscolhas(grade);
    montarPeriodo(grade);
    montarTextos(grade);
    return GrupoFiltros;
}

// Customer, employee and supplier, each picked from its search.
void TformModuloCaixaLivro::montarEscolhas(QGridLayout* grade)
{
    // Builds one read-only name box, starting at the "all" text, plus its search button, and
    // places the label in row 0 and box and button in row 1 of the given column; both widgets are
    // returned so the caller can wire them.
    const auto escolha = [this, grade](int coluna, const QString& rotulo, const char* nome, const char* imagem) {
        auto* caixaNome = new QLineEdit(todos, this);
        caixaNome->setObjectName(QLatin1String(nome));
        caixaNome->setReadOnly(true);
        caixaNome->setMinimumWidth(180);
        caixaNome->setStyleSheet(QStringLiteral("QLineEdit { color: red; background-color: %1; }")
                                     .arg(palette().color(QPalette::Button).name()));
        auto* busca = new QToolButton(this);
        busca->setObjectName(QLatin1String(imagem));
        busca->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        busca->setFocusPolicy(Qt::NoFocus);
        auto* linha = new QHBoxLayout;
        linha->setSpacing(2);
        linha->addWidget(caixaNome, 1);
        linha->addWidget(busca);
        auto* legenda = new QLabel(rotulo, this);
        InputStyle::ligarRotulo(legenda, caixaNome);
        grade->addWidget(legenda, 0, coluna);
        grade->addLayout(linha, 1, coluna);
        return std::pair{caixaNome, busca};
    };
    const auto [cliente, buscaCliente] = escolha(0, QStringLiteral("Cliente:"), "edClienteNome", "imgCliente");
    const auto [funcionario, buscaFuncionario] = escolha(1, QStringLiteral("Funcionário:"), "edFuncionarioNome", "imgFuncionario");
    const auto [fornecedor, buscaFornecedor] = escolha(2, QStringLiteral("Fornecedor:"), "edFornecedorNome", "imgFornecedor");
    edClienteNome = cliente;
    edFuncionarioNome = funcionario;
    edFornecedorNome = fornecedor;
    // For each register, a double-click on the name box and a click on its button run the same
    // escolher call, which writes that register's code member and name box.
    const std::tuple<QLineEdit*, QToolButton*, std::function<void()>> escolhas[] = {
        {edClienteNome, buscaCliente,
         [this] { escolher(PesquisaSelecao::Cadastro::Clientes, codCliente, edClienteNome, "CLI_CODIGO", "CLI_NOME"); }},
        {edFuncionarioNome, buscaFuncionario,
         [this] {
             escolher(PesquisaSelecao::Cadastro::Funcionarios, codFuncionario, edFuncionarioNome, "FUN_CODIGO",
                      "FUN_NOME");
         }},
        {edFornecedorNome, buscaFornecedor, [this] {
             escolher(PesquisaSelecao::Cadastro::Fornecedores, codFornecedor, edFornecedorNome, "FOR_CODIGO",
                      "FOR_NOME");
         }}};
    for (const auto& [caixaNome, busca, acao] : escolhas) {
        m_eventos->ligar(caixaNome, EventosControles::Evento::DuploClique, acao);
        connect(busca, &QToolButton::clicked, this, emAcao(acao));
    }
}

void TformModuloCaixaLivro::montarPeriodo(QGridLayout* grade)
{
    // parDatas supplies the two date editors; they go into column 3, beside the three name
    // choices.
    const ParDatas periodo = parDatas(this);
    datainicial = periodo.inicial;
    datafinal = periodo.final;
    auto* datas = new QHBoxLayout;
    datas->addWidget(datainicial);
    datas->addWidget(datafinal);
    grade->addWidget(new QLabel(QStringLiteral("Filtro por data de emissão:"), this), 0, 3);
    grade->addLayout(datas, 1, 3);
}

// Account, document, payment form and remarks, typed; Enter in any of them filters.
void TformModuloCaixaLivro::montarTextos(QGridLayout* grade)
{
    // Each editable combo filters by what is typed: it inserts nothing into its list, is
    // uppercased through funcaoCaixaAlta, and shows the hint as tooltip, accessible name and
    // placeholder.
    const auto lista = [this](const char* nome, const QString& dica) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // A "contains" filter reads what was typed: completing it to the first item would
        // narrow the list to that item.
        c->setCompleter(nullptr);
        c->setToolTip(dica);
        c->setAccessibleName(dica);
        c->lineEdit()->setPlaceholderText(dica);
        c->setMinimumWidth(200);
        funcaoCaixaAlta(c);
        return c;
    };
    // Row 2 of the grid holds account, document, payment form, remarks and the Filter button; the
    // two "exact" checkboxes sit beside their combos.
    edConta = lista("edConta", QStringLiteral("Conta"));
    checkContaExata = new QCheckBox(QStringLiteral("Expressão Exata?"), this);
    checkContaExata->setObjectName(QStringLiteral("checkContaExata"));
    edDocumento = new QLineEdit(this);
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    edDocumento->setAccessibleName(QStringLiteral("Documento"));
    edDocumento->setPlaceholderText(QStringLiteral("Documento..."));
    edDocumento->setToolTip(QStringLiteral("Documento..."));
    funcaoCaixaAlta(edDocumento);
    edFormaPagamento = lista("edFormaPagamento", QStringLiteral("Forma de Pagamento"));
    checFPagamentoExpressaoExata = new QCheckBox(QStringLiteral("Exp. Exata?"), this);
    checFPagamentoExpressaoExata->setObjectName(QStringLiteral("checFPagamentoExpressaoExata"));
    edOBS = new QLineEdit(this);
    edOBS->setObjectName(QStringLiteral("edOBS"));
    edOBS->setAccessibleName(QStringLiteral("Observações"));
    edOBS->setPlaceholderText(QStringLiteral("Pesquisar por Observações..."));
    edOBS->setToolTip(QStringLiteral("Pesquisar por Observações..."));
    btnFiltrar = novoBotao(QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar..."), this);
    // Starts hidden; contar shows it only when the result has rows.
    lbtotal = new QLabel(this);
    lbtotal->setObjectName(QStringLiteral("lbtotal"));
    lbtotal->hide();
    auto* conta = new QHBoxLayout;
    conta->addWidget(edConta, 1);
    conta->addWidget(checkContaExata);
    auto* forma = new QHBoxLayout;
    forma->addWidget(edFormaPagamento, 1);
    forma->addWidget(checFPagamentoExpressaoExata);
    grade->addLayout(conta, 2, 0);
    grade->addWidget(edDocumento, 2, 1);
    grade->addLayout(forma, 2, 2);
    grade->addWidget(edOBS, 2, 3);
    grade->addWidget(btnFiltrar, 2, 4);
    grade->addWidget(lbtotal, 0, 4);
    // Enter in any of the four typed boxes runs filtrar.
    for (QWidget* w : {static_cast<QWidget*>(edConta), static_cast<QWidget*>(edDocumento),
                       static_cast<QWidget*>(edFormaPagamento), static_cast<QWidget*>(edOBS)}) {
        InputStyle::manterEnter(w);
        m_eventos->ligar(w, EventosControles::Evento::Enter, [this] { filtrar(); });
    }
}

void TformModuloCaixaLivro::ligarEventos()
{
    connect(btnFiltrar, &QPushButton::clicked, this, emAcao([this] { filtrar(); }));
    connect(btnExibirTodos, &QPushButton::clicked, this, emAcao([this] { exibirTodos(); }));
    connect(btnBalanco, &QPushButton::clicked, this, emAcao([this] { balanco(); }));
    connect(bntAdicionar, &QPushButton::clicked, this, emAcao([this] { adicionar(); }));
    connect(bntEditar, &QPushButton::clicked, this, emAcao([this] { editar(); }));
    connect(bntApagar, &QPushButton::clicked, this, emAcao([this] { apagar(); }));
    connect(btnRelatorios, &QPushButton::clicked, this, emAcao([this] { abrirMenuRelatorios(); }));
    connect(ExibeDados, &QTableView::doubleClicked, this, emAcao([this] { editar(); }));
    // Enter and F3 open the editor only when there are rows, so on an empty list they do nothing
    // instead of reaching listaVazia's message in editar.
    m_eventos->ligar(ExibeDados, EventosControles::Evento::Enter, [this] {
        if (!m_caixa->isEmpty())
            editar();
    });
    // F3 acts only while the grid has the focus.
    adicionarTecla(Qt::Key_F3, [this] {
        if (ExibeDados->hasFocus() && !m_caixa->isEmpty())
            editar();
    });
    // Closing either list filters at once.
    for (QComboBox* c : {edConta, edFormaPagamento})
        connect(c, &QComboBox::activated, this, emAcao([this] { filtrar(); }));
}

// --- show and filter ----------------------------------------------------------------------------

void TformModuloCaixaLivro::aoMostrar()
{
    // The customer and employee name lists are opened before the first filter fills the grid.
    LeituraNomes::abrir(*m_clientes, LeituraNomes::clientes());
    LeituraNomes::abrir(*m_funcionarios, LeituraNomes::funcionarios());
    filtrar();
    // Column customization is prepared after the grid has its first result.
    funcaoDBGridColunasPersonalizadas::preparar(ExibeDados, PopColunas, AparenciaCaixa::colunasPadraoLancamentos());
    // For each combo the signals are blocked while its list source is installed and its text
    // cleared, so this setup emits nothing from the combo. The installed function builds the list
    // from that column of CAIXA.
    for (const auto& [combo, coluna] : {std::pair{edConta, "CAIXA_CONTA"}, std::pair{edFormaPagamento, "CAIXA_FPAGAMENTO"}}) {
        const QSignalBlocker bloqueio(combo);
        ListaTardia::instalar(combo, [coluna = QLatin1String(coluna)] {
            return funcaoDBComboBoxToStringList(coluna, QStringLiteral("CAIXA"), true);
        });
        combo->setEditText(QString());
    }
    // Only the exact text "false" hides the panel; a missing key or any other value keeps it
    // shown.
    if (LerConfigINI(QStringLiteral("formModuloCaixa"), QStringLiteral("ExibirFiltros"), QStringLiteral("config-local.ini"))
        == QLatin1String("false")) {
        GrupoFiltros->hide();
        mnExibirFiltros->setChecked(false);
    }
}

// Collects the panel as it stands; a register code is 0 when nothing was chosen, and the account
// and payment texts are taken as typed, with their "exact" flags.
FiltroLivroCaixa TformModuloCaixaLivro::filtroDoPainel() const
{
    FiltroLivroCaixa f;
    f.inicio = datainicial->date();
    f.fim = datafinal->date();
    f.funcionario = codFuncionario;
    f.cliente = codCliente;
    f.fornecedor = codFornecedor;
    f.conta = edConta->currentText();
    f.contaExata = checkContaExata->isChecked();
    f.documento = edDocumento->text();
    f.forma = edFormaPagamento->currentText();
    f.formaExata = checFPagamentoExpressaoExata->isChecked();
    f.obs = edOBS->text();
    return f;
}

void TformModuloCaixaLivro::filtrar()
{
    listar(filtroDoPainel().condicao());
}

// An empty condition: the query becomes "SELECT * FROM CAIXA  ORDER BY CAIXA_CODIGO DESC", and the
// grouped reports use the same empty condition.
void TformModuloCaixaLivro::exibirTodos()
{
    // The filter boxes keep their contents; the total counts every entry shown.
    listar({});
}

// The condition is stored before the query reopens, so the count and the grouped reports see it.
// Its sql is appended right after "CAIXA ", so it must be empty or begin with its own clause; rows
// come with the highest CAIXA_CODIGO first.
void TformModuloCaixaLivro::listar(const FiltroLivroCaixa::Condicao& condicao)
{
    m_condicao = condicao;
    reabrirConsulta(*m_caixa, QStringLiteral("SELECT * FROM CAIXA ") + m_condicao.sql + QStringLiteral(" ORDER BY CAIXA_CODIGO DESC"),
                    m_condicao.parametros);
    contar();
}

// A count still pending from an earlier filter is cancelled first, so it cannot overwrite the
// label of the current one. Empty result: the red notice shows and the total hides.
void TformModuloCaixaLivro::contar()
{
    m_total->cancelar();
    const bool vazio = m_caixa->isEmpty();
    lbNenhumResultado->setVisible(vazio);
    lbtotal->setVisible(!vazio);
    if (vazio)
        return;
    // When nothing is left to fetch, recordCount is already the exact total and no query is
    // needed.
    if (!m_caixa->canFetchMore()) {
        mostrarTotal(m_caixa->recordCount());
        return;
    }
    // Counting a long result takes as long as reading it: the first rows show first.
    lbtotal->setText(QStringLiteral("Total de Resultados: ..."));
    // The condition is captured by value, so a later listar that replaces m_condicao does not
    // change this count. The connection is only looked up, not opened (the second argument is
    // false). A failed count hides the label instead of showing a wrong number.
    m_total->agendar([this, condicao = m_condicao] {
        qint64 total = 0;
        const bool contado = Acao::executar([&] {
            total = SqlRunner::scalar(QSqlDatabase::database(ConnectionNames::Banco, false),
                                      QStringLiteral("SELECT COUNT(*) FROM CAIXA ") + condicao.sql, condicao.parametros)
                        .toLongLong();
        });
        if (contado)
            mostrarTotal(total);
        else
            lbtotal->hide();
    });
}

void TformModuloCaixaLivro::mostrarTotal(qint64 total)
{
    lbtotal->setText(QStringLiteral("Total de Resultados: #") + QString::number(total));
}

void TformModuloCaixaLivro::mostrarTodos(QLineEdit* caixaNome)
{
    caixaNome->setText(todos);
}

// A cancelled search resets the code to 0 and the box to the "all" text, which clears that filter;
// in both cases the list is filtered again at once.
void TformModuloCaixaLivro::escolher(PesquisaSelecao::Cadastro pesquisa, int& codigo, QLineEdit* caixaNome, const char* campoCodigo,
                                     const char* campoNome)
{
    if (const std::optional<EscolhaPesquisa> escolha = PesquisaSelecao::escolher(pesquisa)) {
        codigo = escolha->valor(QLatin1String(campoCodigo)).toInt();
        caixaNome->setText(escolha->texto(QLatin1String(campoNome)));
    } else {
        codigo = 0;
        mostrarTodos(caixaNome);
    }
    filtrar();
}

// --- entries ----------------------------------------------------------------------------------

bool TformModuloCaixaLivro::listaVazia()
{
    if (!m_caixa->isEmpty())
        return false;
    MessageService::show(mensagem, QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"),
                         QMessageBox::Information);
    datainicial->setFocus();
    return true;
}

// With the cash closed, the user is warned and, after a separate permission check, the cash
// control window opens instead of the editor; nothing is added.
void TformModuloCaixaLivro::adicionar()
{
    exigirPermissao(QStringLiteral("AdicionarEditarValoresNoCaixa"), mensagem);
    if (!Globais::CaixaAberto) {
        avisar(LancamentosCaixa::mensagemCaixaFechado());
        // As the main window's "Controle do Caixa..." item does.
        exigirPermissao(QStringLiteral("ConsultarCaixaControle"), Programa::tituloMensagem());
        TformModuloCaixaControle controle(this);
        controle.exec();
        return;
    }
    // The editor's result is not checked: the list is refreshed either way, then moved to its
    // first row, the highest code in this order, and counted again.
    TformModuloCaixaEditar::adicionarLancamento(this, *m_caixa);
    m_caixa->refresh();
    m_caixa->first();
    contar();
}

// Refresh and recount happen only when the editor reports a saved correction.
void TformModuloCaixaLivro::editar()
{
    exigirPermissao(QStringLiteral("AdicionarEditarValoresNoCaixa"), mensagem);
    if (listaVazia())
        return;
    if (TformModuloCaixaEditar::corrigirLancamento(this, *m_caixa)) {
        // A correction may move the entry out of the filter.
        m_caixa->refresh();
        contar();
    }
}

// Permission, a non-empty list, the password and a Yes answer are each required in turn; any
// refusal returns without a further message.
void TformModuloCaixaLivro::apagar()
{
    exigirPermissao(QStringLiteral("ApagarMovimentacoesDoCaixa"), mensagem);
    if (listaVazia())
        return;
    TformModuloPedirSenha senha(this);
    senha.exec();
    if (!senha.autorizado)
        return;
    if (MessageService::show(mensagem,
                             QStringLiteral("Tem certeza que deseja apagar definitivamente esta movimentação? Isso poderá "
                                            "causar erros na sua previsão de lucro!"),
                             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // An entry of the open period takes its money back out of the running balance.
    TransactionGuard guard(ConnectionNames::Banco);
    // The code comes from the grid's current row; the deletion runs in the guard's transaction and
    // is committed before the list is refreshed.
    LancamentosCaixa::excluir(guard, m_caixa->value(QStringLiteral("CAIXA_CODIGO")).toInt());
    guard.commit();
    m_caixa->refresh();
    contar();
    MessageService::show(mensagem, QStringLiteral("Movimentação excluída com sucesso!"), QMessageBox::Information);
}

// --- panel, balance, reports ----------------------------------------------------------------------

void TformModuloCaixaLivro::alternarFiltros()
{
    const bool visivel = !GrupoFiltros->isVisible();
    GrupoFiltros->setVisible(visivel);
    mnExibirFiltros->setChecked(visivel);
    GravarConfigINI(QStringLiteral("formModuloCaixa"), QStringLiteral("ExibirFiltros"),
                    visivel ? QStringLiteral("true") : QStringLiteral("false"), QStringLiteral("config-local.ini"));
}

void TformModuloCaixaLivro::balanco()
{
    TformModuloCaixaSaldo saldo(this);
    saldo.exec();
}

void TformModuloCaixaLivro::abrirMenuRelatorios()
{
    // Checked on every opening, so the item follows RelatoriosCaixa::existeDebitoCredito at that
    // moment.
    mnDebitoCredito->setVisible(RelatoriosCaixa::existeDebitoCredito());
    PopRelatorios->popup(QCursor::pos());
}

void TformModuloCaixaLivro::lista(const QString& modelo)
{
    // Prints from the cash dataset as currently filtered and loaded.
    RelatoriosCaixa::lista(modelo, *m_caixa);
}

void TformModuloCaixaLivro::relatorioAgrupado(bool porConta)
{
    // The same condition and parameters as the list on screen, grouped.
    RelatoriosCaixa::agrupado(porConta ? RelatoriosCaixa::Agrupamento::PorConta : RelatoriosCaixa::Agrupamento::PorFormaPagamento,
                              m_condicao.sql, m_condicao.parametros);
}

// The pending count is cancelled so it cannot run against a closing window, and an insert or edit
// left open on the dataset is cancelled before the window and grid positions are saved.
void TformModuloCaixaLivro::done(int resultado)
{
    m_total->cancelar();
    if (m_caixa->state() == Dataset::State::Insert || m_caixa->state() == Dataset::State::Edit)
        m_caixa->cancel();
    funcaoPosicoesFormulario::salvar(this);
    funcaoPosicoesDBGrid::salvar(this, ExibeDados);
    QDialog::done(resultado);
}
