/*
 * The program's main window. It builds the menu bar, a hidden column of shortcut buttons, the
 * notices panel and the status bar with its clock. When the window is first shown, aoMostrar sets
 * the program globals and starts a one-shot timer that runs sequenciaInicial: connection, login,
 * notices, buttons, then the day's copy. Menu items, buttons, notice counters and first-step
 * entries all run their work through Acao wrappers. The steps panel reaches the menu's actions by
 * objectName through item(). The global formInicial and the ControllerHooks let other code refresh
 * the notices, status bar and buttons.
 */
#include "TformInicial.h"

#include "AbrirExterno.h"
#include "Acao.h"
#include "AppFolder.h"
#include "Avisos.h"
#include "AvisosContas.h"
#include "ContaDoPrograma.h"
#include "BarraStatusPaineis.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "ConexaoBanco.h"
#include "CopiaDiaria.h"
#include "EstadoConexao.h"
#include "TformFuncaoExibirNotificacao.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "LogInicial.h"
#include "MessageService.h"
#include "PainelPrimeirosPassos.h"
#include "Permissoes.h"
#include "Programa.h"
#include "ManutencaoBanco.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "ChavesConfiguracao.h"
#include "TformAniversariantes.h"
#include "TformEstoqueMinimo.h"
#include "TformModuloBackup.h"
#include "TformModuloConfigBanco.h"
#include "VerificarCaixaControle.h"
#include "TformProgramaGerador.h"
#include "uController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and cleared only by the destructor of that same window. Callbacks that
// may arrive later, such as the day's copy, check it first.
TformInicial* formInicial = nullptr;

namespace {

// One line of the main menu: objectName, caption ("-" for a separator), what a click runs.
struct ItemMenu {
    const char* nome;
    const char* titulo;
    std::function<void()> acao = {};
    // A hidden item still exists as an action, so findChild can still find it by objectName.
    bool oculto = false;
    bool padrao = false;  // the menu's default item, shown in bold
};

// Named so that the item lists read as words rather than bare true values.
constexpr bool Oculto = true;
constexpr bool Padrao = true;

// Stored in Globais::NomeExecutavel by aoMostrar.
QString nomeExecutavel()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Velora_Salao_de_Beleza.exe");
#else
    return QStringLiteral("Velora_Salao_de_Beleza");
#endif
}

// A bold label of `pontos` points that does nothing on its own. Clicks and keys reach `filtro`'s
// eventFilter, which decides what the label opens.
QLabel* rotuloClicavel(QWidget* pai, const char* nome, const char* texto, int pontos, QObject* filtro)
{
    auto* rotulo = new QLabel(QString::fromUtf8(texto), pai);
    rotulo->setObjectName(QLatin1String(nome));
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    fonte.setPointSize(pontos);
    rotulo->setFont(fonte);
    rotulo->setCursor(Qt::PointingHandCursor);
    // Reached with Tab and opened with Enter or Space, as with the mouse; the frame shows where
    // the keyboard is.
    rotulo->setFocusPolicy(Qt::StrongFocus);
    rotulo->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; } QLabel:focus { border: 1px dotted black; }"));
    rotulo->setAccessibleDescription(QStringLiteral("Tecle Enter para abrir a lista."));
    rotulo->installEventFilter(filtro);
    return rotulo;
}

}  // namespace

// The caller may supply any of the four actions. Each one left empty gets the program's own
// default here, so sequenciaInicial can call all four without checks.
TformInicial::TformInicial(Dependencias dependencias, QWidget* parent)
    : PrimeiraExibicao(parent), m_dependencias(std::move(dependencias))
{
    if (!m_dependencias.login)
        m_dependencias.login = [] { chamarLogin(); };
    if (!m_dependencias.terminar)
        m_dependencias.terminar = solicitarTerminoPrograma;
    if (!m_dependencias.copiaDoDia)
        m_dependencias.copiaDoDia = iniciarCopiaDoDia;
    if (!m_dependencias.contaDoPrograma)
        m_dependencias.contaDoPrograma = [] {
            ContaDoPrograma::oferecerMigracao([] { return funcaoVerificarPermissao(QStringLiteral("AcessoTotalAoSistema")); });
        };

    setObjectName(QStringLiteral("formInicial"));
    setWindowTitle(QStringLiteral(".:: Velora Salão de Beleza :: ") + Programa::enderecoWeb() + QStringLiteral(" ::."));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(784, 541);

    // The background image is the central widget and the parent of the log, the button column and
    // the notices panel. These are placed over it by fixed geometry, not by a layout.
    ImgFundo = new QLabel(this);
    ImgFundo->setObjectName(QStringLiteral("ImgFundo"));
    ImgFundo->setScaledContents(true);
    setCentralWidget(ImgFundo);

    log = new QPlainTextEdit(ImgFundo);
    log->setObjectName(QStringLiteral("log"));
    log->setReadOnly(true);
    log->setFont(QFont(QStringLiteral("Courier New")));
    log->setStyleSheet(QStringLiteral("color: aqua;"));
    log->setGeometry(8, 360, 500, 150);
    log->hide();
    // Lines logged before this window existed are replayed first. The signal then appends each new
    // one.
    for (const QString& linha : LogInicial::linhas())
        log->appendPlainText(linha);
    connect(LogInicial::instancia(), &LogInicial::linhaAdicionada, log, &QPlainTextEdit::appendPlainText);

    criarMenu();
    criarBotoes();
    criarAvisos();

    // Four panels: 0 program name, 1 licensee, 2 today's date, 3 clock.
    BarraStatus = new BarraStatusPaineis({220, 310, 200, 50}, this);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    BarraStatus->setTexto(0, Globais::NomePrograma);
    BarraStatus->setTexto(1, QStringLiteral("Uso Exclusivo para: SUA EMPRESA"));
    // Today and the time from the first paint: the clock never shows a stand-in.
    BarraStatus->setTexto(2, funcaoDataExtenso(QDate::currentDate()));
    BarraStatus->setTexto(3, textoRelogio());
    setStatusBar(BarraStatus);
    // While the database server cannot be reached (the connection attaches again by itself).
    lbSemConexao = new QLabel(EstadoConexao::textoSemConexao(), BarraStatus);
    lbSemConexao->setObjectName(QStringLiteral("lbSemConexao"));
    lbSemConexao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    BarraStatus->insertPermanentWidget(0, lbSemConexao);
    lbSemConexao->setVisible(EstadoConexao::instancia().semConexao());
    connect(&EstadoConexao::instancia(), &EstadoConexao::mudou, lbSemConexao, &QLabel::setVisible);

    // Started by aoMostrar. The 10 ms single shot lets the show finish before sequenciaInicial
    // opens its dialogs.
    TimerComeca = new QTimer(this);
    TimerComeca->setObjectName(QStringLiteral("TimerComeca"));
    TimerComeca->setSingleShot(true);
    TimerComeca->setInterval(10);
    connect(TimerComeca, &QTimer::timeout, this, &TformInicial::TimerComecaTimer);

    TimerRelogio = new QTimer(this);
    TimerRelogio->setObjectName(QStringLiteral("TimerRelogio"));
    TimerRelogio->setInterval(1000);
    connect(TimerRelogio, &QTimer::timeout, this, &TformInicial::TimerRelogioTimer);
    TimerRelogio->start();

    // Other modules reach this window through the global and the hooks. The configuration window's
    // factory captures `this` for m_dependencias.terminar, which is why the destructor clears it.
    formInicial = this;
    ControllerHooks::chamarBarraStatus = chamarBarraStatus;
    ControllerHooks::chamarAvisos = chamarAvisos;
    ControllerHooks::chamarMenuBotoes = chamarMenuBotoes;
    janelasModulos().TformModuloConfigBanco = [this] {
        return std::make_unique<TformModuloConfigBanco>(m_dependencias.terminar, QApplication::activeWindow());
    };
}

TformInicial::~TformInicial()
{
    // Only the current window undoes the registration, so destroying an older instance leaves a
    // newer one registered.
    if (formInicial == this) {
        formInicial = nullptr;
        janelasModulos().TformModuloConfigBanco = {};
    }
}

void TformInicial::criarMenu()
{
    MenuPrincipal = menuBar();
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));

    // Builds one top-level menu. Each item becomes an action with its objectName, hidden if
    // oculto, the default if padrao. A click runs through Acao::protegido. Items with no acao get
    // no connection.
    const auto menu = [this](const char* titulo, const char* nome, std::initializer_list<ItemMenu> itens) {
        QMenu* m = MenuPrincipal->addMenu(QString::fromUtf8(titulo));
        m->setObjectName(QLatin1String(nome));
        for (const ItemMenu& i : itens) {
            // A separator is also a QAction, so it too gets its objectName and visibility.
            QAction* a = QString::fromUtf8(i.titulo) == QLatin1String("-") ? m->addSeparator()
                                                                           : m->addAction(QString::fromUtf8(i.titulo));
            a->setObjectName(QLatin1String(i.nome));
            a->setVisible(!i.oculto);
            if (i.padrao)
                m->setDefaultAction(a);
            if (i.acao)
                connect(a, &QAction::triggered, this, Acao::protegido([acao = i.acao](bool) { acao(); }));
        }
        return m;
    };

    // These objectNames are looked up by item() for the first-steps panel: Empresa1, Horrios1,
    // Funcionarios1, Servios1, MenuControleCaixa, MenuAgenda, MenuAtendimento and MenuIndiceAjuda.
    // After a rename, item() returns null and that step silently does nothing.
    menu("Cadastros", "MenuCadastros",
         {
             {"MenuClientes", "Clientes...", [] { chamarClientes(QStringLiteral("Cliente"), QString()); }, false, Padrao},
             {"MenuFornecedores", "Fornecedores...", chamarFornecedores},
             {"Funcionarios1", "Funcionários...", chamarFuncionarios},
             {"N4", "-"},
             {"Servios1", "Serviços...", [this] { abrirPesquisa(janelasModulos().TformServicosPesquisa); }},
             {"Produtos1", "Produtos...", [this] { abrirPesquisa(janelasModulos().TformProdutosPesquisa); }},
             {"Horrios1", "Horários...", [this] { abrirJanela(janelasModulos().TformHorariosConfig); }},
             {"N1", "-"},
             {"GrupodeClientes1", "Grupo de Clientes...", chamarGruposClientes},
             {"PermissesdeFuncionarios1", "Permissões...", chamarPermissoes},
             {"N2", "-"},
             {"Empresa1", "Empresa...", chamarEmpresa},
             {"N3", "-"},
             {"Sair1", "Sair", [this] { close(); }},
         });
    // Agenda and Atendimento both pass through abrirComCaixaAberto, which first asks to open the
    // cash if it is closed.
    menu("Controle", "MenuControle",
         {
             {"MenuAgenda", "Agenda...", [this] { abrirComCaixaAberto(&JanelasModulos::TformAgendaSalao); }},
             {"MenuAtendimento", "Atendimento...",
              [this] { abrirComCaixaAberto(&JanelasModulos::TformAtendimentoSalao); }, false, Padrao},
             {"N5", "-"},
             {"EntradanoEstoque1", "Entrada no Estoque...", [this] { abrirJanela(janelasModulos().TformEstoqueEntrada); }},
         });
    menu("Controle Financeiro", "MenuControleFinanceiro",
         {
             {"MenuControleCaixa", "Controle do Caixa...", chamarControleCaixa, false, Padrao},
             {"N6", "-"},
             {"HistricodoCaixa1", "Histórico do Caixa...", chamarHistoricoCaixa},
             {"MenuCaixa", "Livro do Caixa...", chamarLivroCaixa},
             {"SaldoemCaixa1", "Saldo em Caixa...", chamarSaldoCaixa, Oculto},
             {"N10", "-"},
             {"MenuReceber", "Contas a Receber...", chamarContasReceber},
             {"ContasaReceberporCliente1", "Contas a Receber por Cliente...", chamarReceberPorCliente},
             {"MenuPagar", "Contas a Pagar...", chamarContasPagar},
             {"ContasaPagarporFornecedor1", "Contas a Pagar por Fornecedor...", chamarPagarPorFornecedor},
             {"BalanoReceberPagar1", "Balanço Receber/Pagar...", chamarBalancoReceberPagar},
             {"N12", "-"},
             {"PagarFuncionarios1", "Pagar Funcionários...", chamarPagarFuncionarios},
             {"ConsultarPagamentos1", "Consultar Pagamentos", chamarPagamentosFuncionarios},
             {"GeradorFinanceiro1", "Gerador Financeiro...", chamarGeradorFinanceiro},
         });
    menu("Gráficos", "MenuGraficos",
         {
             {"CaixaporPerodoAnual1", "Caixa Anual...", [] { chamarGraficoCaixa(&JanelasModulos::TformGraficoCaixaAnual); }},
             {"CaixaporPerodoMensal1", "Caixa Mensal...", [] { chamarGraficoCaixa(&JanelasModulos::TformGraficoCaixaMensal); }},
             {"CaixaporPerodoDiriol1", "Caixa Diário...", [] { chamarGraficoCaixa(&JanelasModulos::TformGraficoCaixaDiario); }},
             {"N23", "-"},
             {"InabiplnciaporPerodo1", "Inadimplência...", chamarGraficoInadimplencia},
             {"N22", "-"},
             {"PaineldoSalao1", "Painel do Salão...", chamarPainelSalao},
         });
    menu("Relatórios", "MenuRelatorios",
         {
             {"Clientes1", "Clientes...", relatorioClientes},
             {"Fornecedores1", "Fornecedores...", relatorioFornecedores},
             {"Funcionarios2", "Funcionários...", relatorioFuncionarios},
             {"N29", "-"},
             {"SaldoemCaixa2", "Saldo em Caixa...", relatorioSaldoCaixa, Oculto},
             {"LivrodoCaixa1", "Livro do Caixa...", relatorioLivroCaixa},
             {"ContasaPagar1", "Contas a Pagar...", relatorioContasPagar},
             {"ContasaReceber1", "Contas a Receber...", relatorioContasReceber},
             {"FuncionariosPagamentos1", "Funcionários Pagamentos...", relatorioPagamentosFuncionarios, Oculto},
             {"ExtratodeComissoes1", "Extrato de Comissões...", relatorioExtratoComissoes},
         });
    menu("Ferramentas", "MenuFerramentas",
         {
             {"BackupRestaurao1", "Backup/Restauração...", chamarBackup},
             {"OtimizarBancodeDados1", "Otimizar Banco de Dados...", {}, Oculto},
             {"N15", "-"},
             {"Calculadora1", "Calculadora...", [] { AbrirExterno::calculadora(); }},
             {"N16", "-"},
             {"rocadeUsurio1", "Troca de Usuário...", chamarTrocaUsuario},
             {"N18", "-"},
             {"configConexao", "Config. de Conexão...", chamarConfigConexao},
             {"ConfiguraesGerais1", "Configurações Gerais...", chamarConfiguracoes, false, Padrao},
             {"ConfiguraesdeFormulrios1", "Configurações de Formulários...",
              [] {
                  MessageService::showPlain(QStringLiteral(
                      "ESPAÇO PARA CONFIGURAR CAMPOS DE PESQUISA PADRÃO, PREENCHIMENTO AUTOMÁTICO, ETC.\r\r"
                      "especifico de cada programa"));
              },
              Oculto},
             {"ImportarCadastrosdeLista1", "Importar Cadastros de Lista...", chamarImportarLista},
         });
    menu("Ajuda?", "MenuAjuda",
         {
             {"MenuIndiceAjuda", "Índice de Ajuda...", chamarAjuda},
             {"DicasdoPrograma1", "Dicas do Programa...", {}, Oculto},
             {"N13", "-"},
             {"MenuPaginaInicial", "Página Inicial do Programa...",
              [] { AbrirExterno::pagina(Programa::paginaInicial()); }},
             {"N24", "-"},
             {"Atualizar1", "Verificar Atualizações...", [] { chamarAtualizacoes(QStringLiteral("20220718")); }},
             {"DvidasSugestesCrticasElogios1", "Dúvidas/Sugestões/Críticas/Elogios", chamarContato},
             {"N25", "-"},
             {"SobreoPrograma1", "Sobre o Programa...", chamarSobre},
         });
}

void TformInicial::criarBotoes()
{
    // Built hidden. Each button repeats its menu item's action directly rather than triggering the
    // action.
    formPrincipal_MENU_BOTOES = new QGroupBox(ImgFundo);
    formPrincipal_MENU_BOTOES->setObjectName(QStringLiteral("formPrincipal_MENU_BOTOES"));
    formPrincipal_MENU_BOTOES->setGeometry(8, 8, 201, 387);
    formPrincipal_MENU_BOTOES->hide();
    auto* coluna = new QVBoxLayout(formPrincipal_MENU_BOTOES);
    coluna->setContentsMargins(5, 5, 5, 5);

    QFont fonte(QStringLiteral("Tahoma"), 10);
    fonte.setBold(true);
    // Captures fonte and coluna by reference, which holds because it is only called within this
    // function.
    const auto botao = [&](const char* nome, const char* titulo, std::function<void()> acao) {
        auto* b = new QPushButton(QString::fromUtf8(titulo), formPrincipal_MENU_BOTOES);
        b->setObjectName(QLatin1String(nome));
        b->setFixedSize(190, 42);
        b->setFont(fonte);
        b->setIconSize(QSize(32, 32));
        coluna->addWidget(b);
        // Like the menu items, each click runs through Acao::protegido.
        connect(b, &QPushButton::clicked, this, Acao::protegido([acao = std::move(acao)](bool) { acao(); }));
        return b;
    };
    btnAgenda = botao("btnAgenda", "Agenda", [this] { abrirComCaixaAberto(&JanelasModulos::TformAgendaSalao); });
    btnAtendimentoSalao = botao("btnAtendimentoSalao", "Atendimento",
                                [this] { abrirComCaixaAberto(&JanelasModulos::TformAtendimentoSalao); });
    bntCaixa = botao("bntCaixa", "Controle do Caixa...", chamarControleCaixa);
    bntReceber = botao("bntReceber", "Contas a Receber", chamarContasReceber);
    bntPagar = botao("bntPagar", "Contas a Pagar", chamarContasPagar);
    bntClientes = botao("bntClientes", "Clientes", [] { chamarClientes(QStringLiteral("Cliente"), QString()); });
    bntFornecedores = botao("bntFornecedores", "Fornecedores", chamarFornecedores);
    bntPainelSalao = botao("bntPainelSalao", "Painel do Salão", chamarPainelSalao);
    coluna->addStretch();
}

void TformInicial::criarAvisos()
{
    // Sits right of the button column (8 + 201 + 8 = 217). This window filters its events, so a
    // click on the panel's background refreshes the notices.
    panelAvisos = new QFrame(ImgFundo);
    panelAvisos->setObjectName(QStringLiteral("panelAvisos"));
    panelAvisos->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelAvisos->setLineWidth(2);
    panelAvisos->setAutoFillBackground(true);
    panelAvisos->setGeometry(8 + 201 + 8, 8, 290, 135);
    panelAvisos->setCursor(Qt::PointingHandCursor);
    panelAvisos->installEventFilter(this);
    panelAvisos->hide();

    auto* pilha = new QVBoxLayout(panelAvisos);
    pilha->setContentsMargins(8, 8, 8, 8);
    pilha->setSpacing(1);
    label_avisos = new QLabel(QStringLiteral("Avisos:"), panelAvisos);
    label_avisos->setObjectName(QStringLiteral("label_avisos"));
    QFont titulo = label_avisos->font();
    titulo.setBold(true);
    titulo.setPointSize(12);
    label_avisos->setFont(titulo);
    label_avisos->setStyleSheet(QStringLiteral("color: red;"));
    pilha->addWidget(label_avisos);

    // Until the built-in employee gets a password of its own, the program opens for anyone.
    lbSemSenha = new QLabel(QStringLiteral("Sem senha: qualquer pessoa neste computador entra no programa com acesso "
                                           "total. <a href=\"senha\">Defina a sua senha</a>."),
                            panelAvisos);
    lbSemSenha->setObjectName(QStringLiteral("lbSemSenha"));
    lbSemSenha->setWordWrap(true);
    lbSemSenha->setTextFormat(Qt::RichText);
    lbSemSenha->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lbSemSenha->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbSemSenha->hide();
    // After the password dialog the notices are recomputed, so the warning goes away once a
    // password exists.
    connect(lbSemSenha, &QLabel::linkActivated, this, [] {
        Acao::executar(chamarSenhaFuncionarioPadrao);
        Acao::executar(chamarAvisos);
    });
    pilha->addWidget(lbSemSenha);

    // Each step opens what its menu item opens, with the same checks.
    painelPrimeirosPassos = new PainelPrimeirosPassos(
        [this](PainelPrimeirosPassos::Passo passo) {
            if (passo == PainelPrimeirosPassos::Senha) {
                Acao::executar(chamarSenhaFuncionarioPadrao);
                return;
            }
            // Indexed by Passo, so it must follow the enum order: Empresa 1, Horarios 2,
            // Profissionais 3, Servicos 4, Caixa 5. Index 0 (Senha) never gets here because of the
            // early return. Triggering the action gives the same checks the menu has.
            static const char* const itens[] = {"", "Empresa1", "Horrios1", "Funcionarios1", "Servios1",
                                                "MenuControleCaixa"};
            if (QAction* a = item(QLatin1String(itens[passo])))
                a->trigger();
        },
        [this](PainelPrimeirosPassos::Seguinte seguinte) {
            // Indexed by Seguinte: Agendar 0, Atender 1, FecharCaixa 2, Ajuda 3. FecharCaixa opens
            // the same cash-control window as the Caixa step.
            static const char* const itens[] = {"MenuAgenda", "MenuAtendimento", "MenuControleCaixa", "MenuIndiceAjuda"};
            if (QAction* a = item(QLatin1String(itens[seguinte])))
                a->trigger();
        },
        panelAvisos);
    // Recomputing the notices lets the panel around the steps take its new size.
    connect(painelPrimeirosPassos, &PainelPrimeirosPassos::mudou, this, [] { Acao::executar(chamarAvisos); });
    pilha->addWidget(painelPrimeirosPassos);

    // Each counter starts at zero. This window's eventFilter decides what each one opens.
    lbClientesAniversarioHoje = rotuloClicavel(panelAvisos, "lbClientesAniversarioHoje",
                                               "Clientes fazendo aniversário Hoje [0]", 10, this);
    lbClientesAniversarioMes = rotuloClicavel(panelAvisos, "lbClientesAniversarioMes",
                                              "Clientes fazendo anivesário no Mês [0]", 10, this);
    lbContasReceberHoje = rotuloClicavel(panelAvisos, "lbContasReceberHoje", "Contas a Receber Hoje [R$ 0,00]", 10, this);
    lbContasReceberMes = rotuloClicavel(panelAvisos, "lbContasReceberMes", "Contas a Receber Neste Mês [R$ 0,00]", 10, this);
    lbContasPagarHoje = rotuloClicavel(panelAvisos, "lbContasPagarHoje", "Contas a Pagar Hoje [R$ 0,00]", 10, this);
    lbContasPagarMes = rotuloClicavel(panelAvisos, "lbContasPagarMes", "Contas a Pagar Neste Mês [R$ 0,00]", 10, this);
    lbEstoqueMinimo = rotuloClicavel(panelAvisos, "lbEstoqueMinimo", "Produtos no Estoque Mínimo [0]", 10, this);
    for (QLabel* l : {lbClientesAniversarioHoje, lbClientesAniversarioMes, lbContasReceberHoje, lbContasReceberMes,
                      lbContasPagarHoje, lbContasPagarMes, lbEstoqueMinimo})
        pilha->addWidget(l);
    lbUltimaCopia = new QLabel(panelAvisos);
    lbUltimaCopia->setObjectName(QStringLiteral("lbUltimaCopia"));
    lbUltimaCopia->setFont(lbContasPagarMes->font());
    lbUltimaCopia->setContentsMargins(0, 3, 0, 0);  // room for the accent of "Ú"
    pilha->addWidget(lbUltimaCopia);
    lbCopiaExtra = new QLabel(panelAvisos);
    lbCopiaExtra->setObjectName(QStringLiteral("lbCopiaExtra"));
    lbCopiaExtra->setWordWrap(true);
    lbCopiaExtra->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbCopiaExtra->hide();
    pilha->addWidget(lbCopiaExtra);
    lbSenhaNoArquivo = new QLabel(panelAvisos);
    lbSenhaNoArquivo->setObjectName(QStringLiteral("lbSenhaNoArquivo"));
    lbSenhaNoArquivo->setWordWrap(true);
    lbSenhaNoArquivo->setStyleSheet(QStringLiteral("color: #b06000; font-weight: bold;"));
    lbSenhaNoArquivo->hide();
    pilha->addWidget(lbSenhaNoArquivo);
    pilha->addStretch();
    // At least 290 by 135, larger if the layout needs it.
    panelAvisos->resize(qMax(290, pilha->sizeHint().width()), qMax(135, pilha->sizeHint().height()));
}

QAction* TformInicial::item(const QString& nome) const
{
    // Searches recursively: the actions are children of the menus, which are children of the menu
    // bar. Returns null when no action has that name, and both callers check for that.
    return MenuPrincipal->findChild<QAction*>(nome);
}

bool TformInicial::eventFilter(QObject* watched, QEvent* event)
{
    // Enter, Return and Space on a focused label act like a left click, so the counters can be
    // used from the keyboard.
    const auto tecla = [event] {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent*>(event)->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    };
    if (tecla() || (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)) {
        // Maps each counter label to what it opens. For any other object, value() returns a null
        // member pointer, so the next test fails.
        const QHash<QObject*, void (TformInicial::*)()> relatorios{
            {lbClientesAniversarioHoje, &TformInicial::listaAniversariantesHoje},
            {lbClientesAniversarioMes, &TformInicial::listaAniversariantesMes},
            {lbContasReceberHoje, &TformInicial::relatorioReceberHoje},
            {lbContasReceberMes, &TformInicial::relatorioReceberMes},
            {lbContasPagarHoje, &TformInicial::relatorioPagarHoje},
            {lbContasPagarMes, &TformInicial::relatorioPagarMes},
            {lbEstoqueMinimo, &TformInicial::listaEstoqueMinimo},
        };
        if (const auto relatorio = relatorios.value(watched)) {
            Acao::executar([this, relatorio] { (this->*relatorio)(); });
            // Returning true consumes the event, so the label and panel see neither the click nor
            // the key.
            return true;
        }
        if (watched == panelAvisos) {
            Acao::executar(chamarAvisos);
            return true;
        }
    }
    // Everything else, including other keys and buttons on these labels, gets default handling.
    return QMainWindow::eventFilter(watched, event);
}

void TformInicial::aoMostrar()
{
    // Without logo.jpg in the app folder the background stays empty.
    const QPixmap logo(AppFolder::filePath(QStringLiteral("logo.jpg")));
    if (!logo.isNull())
        ImgFundo->setPixmap(logo);
    // The date is set again in case it changed between construction and the first show.
    BarraStatus->setTexto(2, funcaoDataExtenso(QDate::currentDate()));

    // The globals are set before the timer starts, so the startup sequence already sees them.
    Globais::NomePrograma = QStringLiteral("Velora Salão de Beleza");
    Globais::VersaoPrograma = QStringLiteral("1.0");
    Globais::NomeExecutavel = nomeExecutavel();
    Globais::CaminhoBancoPadrao = AppFolder::filePath(QStringLiteral("SALAO_DADOS.FDB"));
    TimerComeca->start();
}

void TformInicial::TimerComecaTimer()
{
    TimerComeca->stop();
    // Runs the sequence through Acao::executar, as every other action here is run.
    Acao::executar([this] { sequenciaInicial(); });
}

void TformInicial::sequenciaInicial()
{
    // Shows the result of a command from an earlier run. A failed database creation among them is
    // passed to the connection step.
    const HandOver::Outcome anterior = mostrarResultadoDoComandoAnterior(this);
    // Connecting comes first because every later step reads the database or the login. Any step
    // that throws ends the rest of the sequence.
    chamarConexaoBanco(m_dependencias.terminar, CriacaoBanco::falhaEm(anterior));
    VerificarCaixaControle();
    funcaoCorrigirBancoFramework();
    // The exclusive-database window is built from formBanco, which the connection step prepares.
    formBancoExclusivo = new TformBancoExclusivo(formBanco, formBanco);
    chamarBarraStatus();
    // The settings keys are opened before login. The account migration offer, notices and buttons
    // follow the login, and the day's copy starts last.
    ChavesConfiguracao::abrir();
    m_dependencias.login();
    m_dependencias.contaDoPrograma();
    chamarAvisos();
    chamarMenuBotoes();
    m_dependencias.copiaDoDia();
}

// The default copiaDoDia. Without a connected database it does nothing.
void iniciarCopiaDoDia()
{
    if (!formBanco || !formBanco->conectado())
        return;
    // The callback may arrive after this window is gone. It always logs the text, and only
    // refreshes the notices if formInicial still exists. A failure also shows a 520 by 160
    // notification.
    const bool iniciou = CopiaDiaria::iniciar(CriacaoBanco::daConexao(formBanco->configuracao()), [](bool ok, const QString& texto) {
        LogInicial::adicionar(texto);
        if (!formInicial)
            return;
        chamarAvisos();
        if (!ok)
            funcaoExibirNotificacao(formInicial, QStringLiteral("danger"), QStringLiteral("Cópia do dia"), texto, 520, 160);
    });
    // When CopiaDiaria::iniciar does not start a copy, nothing is logged here.
    if (iniciou)
        LogInicial::adicionar(QStringLiteral("Cópia do dia iniciada em segundo plano."));
}

void TformInicial::closeEvent(QCloseEvent* event)
{
    // Asks about a backup before the base class handles the close.
    Acao::executar(chamarPerguntarBackup);
    QMainWindow::closeEvent(event);
}

void TformInicial::TimerRelogioTimer()
{
    BarraStatus->setTexto(3, textoRelogio());
}

// Takes a pointer to a JanelasModulos member, so Agenda and Atendimento share the cash check.
void TformInicial::abrirComCaixaAberto(JanelasModulos::Fabrica JanelasModulos::*janela)
{
    if (!Globais::CaixaAberto) {
        const auto resposta = MessageService::show(
            QStringLiteral("Mensagem"),
            QStringLiteral("O Caixa encontra-se fechado no momento, para realizar lançamentos faça a abertura do caixa.\n\n"
                           "Abrir o caixa agora?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Declining throws SilentAbort, which ends the action without opening anything.
        if (resposta != QMessageBox::Yes)
            throw SilentAbort{};
        // The cash-control window; the requested one follows once a period is open.
        chamarControleCaixa();
        // The cash window may close without a period being opened, so the flag is checked again
        // before continuing.
        if (!Globais::CaixaAberto)
            throw SilentAbort{};
    }
    abrirJanela(janelasModulos().*janela);
}

void TformInicial::abrirJanela(const JanelasModulos::Fabrica& janela)
{
    // An empty factory, or one that returns no dialog, opens nothing. The dialog is modal and
    // destroyed when this function returns.
    if (!janela)
        return;
    if (const std::unique_ptr<QDialog> modulo = janela())
        modulo->exec();
}

void TformInicial::abrirPesquisa(const JanelasModulos::Pesquisa& pesquisa)
{
    // Wraps the search as a factory that passes false, or an empty factory if the search is unset.
    abrirJanela(pesquisa ? JanelasModulos::Fabrica([pesquisa] { return pesquisa(false); }) : JanelasModulos::Fabrica());
}

namespace {

// The report behind a notice counter over datasets of its own: permission, the list its
// lookups read, the report's rows (the report dataset `nome`), the template.
void relatorioDoAviso(const QString& permissao, const QString& titulo, Dataset* lista, const QString& sqlLista,
                      const QString& nome, Dataset* dados, const QString& sqlDados, const QString& modelo,
                      const QVariantMap& parametrosDados = {})
{
    // Permission comes first, so a refusal leaves both datasets untouched. The lookup list is
    // reopened before the rows that read it. Without a report hook, the data is read but not
    // shown.
    exigirPermissao(permissao, titulo);
    reabrirConsulta(*lista, sqlLista);
    reabrirConsulta(*dados, sqlDados, parametrosDados);
    if (ControllerHooks::mostrarRelatorio)
        ControllerHooks::mostrarRelatorio(modelo, {{nome, dados}});
}

// The clients of the birthday list, for its report.
void relatorioAniversariantes(Aniversariantes::Periodo periodo)
{
    const Aniversariantes::Filtro filtro = Aniversariantes::filtro(periodo, QDate::currentDate());
    // `dono` lives on the stack, so the datasets it owns last only until this function returns.
    QObject dono;
    Dataset* grupos = DefinicaoDataset::clientesGrupo(&dono);
    relatorioDoAviso(QStringLiteral("PesquisarClientes"), QStringLiteral("Mensagem"), grupos,
                     QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"), QStringLiteral("Clientes"),
                     DefinicaoDataset::clientes(&dono, grupos),
                     QStringLiteral("SELECT * FROM CLIENTES WHERE ") + filtro.condicao + QStringLiteral(" ORDER BY CLI_CODIGO"),
                     QStringLiteral("relatorios/modulo/ClientesLista.fr3"), filtro.parametros);
}

// The open receivables the counter of `periodo` sums, with their clients' names.
void relatorioReceber(AvisosContas::Periodo periodo)
{
    // Same period and filter as the counter, so the report lists what the counter summed.
    const LadoConta& lado = LadosConta::receber();
    const AvisosContas::Filtro filtro = AvisosContas::filtro(lado, periodo, QDate::currentDate());
    QObject dono;
    Dataset* clientes = DefinicaoDataset::clientes(&dono, nullptr);
    relatorioDoAviso(QStringLiteral("ConsultarContasReceber"), Programa::tituloMensagem(), clientes,
                     QStringLiteral("SELECT CLI_CODIGO, CLI_NOME FROM CLIENTES ORDER BY CLI_CODIGO"), QStringLiteral("Receber"),
                     DefinicaoDataset::receber(&dono, clientes, nullptr), AvisosContas::sqlRelatorio(lado, filtro),
                     QStringLiteral("relatorios/modulo/ContasReceber.fr3"), filtro.parametros);
}

// The open payables the counter of `periodo` sums, with their suppliers' names.
void relatorioPagar(AvisosContas::Periodo periodo)
{
    const LadoConta& lado = LadosConta::pagar();
    const AvisosContas::Filtro filtro = AvisosContas::filtro(lado, periodo, QDate::currentDate());
    QObject dono;
    Dataset* fornecedores = DefinicaoDataset::fornecedores(&dono);
    relatorioDoAviso(QStringLiteral("ConsultarContasPagar"), Programa::tituloMensagem(), fornecedores,
                     QStringLiteral("SELECT FOR_CODIGO, FOR_NOME FROM FORNECEDORES ORDER BY FOR_CODIGO"), QStringLiteral("Pagar"),
                     DefinicaoDataset::pagar(&dono, fornecedores), AvisosContas::sqlRelatorio(lado, filtro),
                     QStringLiteral("relatorios/modulo/ContasPagar.fr3"), filtro.parametros);
}

}  // namespace

void TformInicial::listaEstoqueMinimo()
{
    TformEstoqueMinimo lista(this);
    lista.exec();
    // The notices are recomputed after the list closes, because the minimum-stock counter may have
    // changed.
    chamarAvisos();
}

void TformInicial::listaAniversariantes(Aniversariantes::Periodo periodo)
{
    // Checked before the list opens. relatorioAniversariantes goes to the list so it can print the
    // same period.
    exigirPermissao(QStringLiteral("PesquisarClientes"), QStringLiteral("Mensagem"));
    TformAniversariantes lista(periodo, relatorioAniversariantes, this);
    lista.exec();
}

void TformInicial::listaAniversariantesHoje()
{
    listaAniversariantes(Aniversariantes::Periodo::Hoje);
}

void TformInicial::listaAniversariantesMes()
{
    listaAniversariantes(Aniversariantes::Periodo::Mes);
}

void TformInicial::relatorioReceberHoje()
{
    relatorioReceber(AvisosContas::Periodo::Hoje);
}

void TformInicial::relatorioReceberMes()
{
    relatorioReceber(AvisosContas::Periodo::Mes);
}

void TformInicial::relatorioPagarHoje()
{
    relatorioPagar(AvisosContas::Periodo::Hoje);
}

void TformInicial::relatorioPagarMes()
{
    relatorioPagar(AvisosContas::Periodo::Mes);
}

void chamarGeradorFinanceiro()
{
    const JanelasModulos::Fabrica& fabrica = janelasModulos().TformProgramaGerador;
    // An unset factory, or one that returns nothing, leaves without opening anything.
    const std::unique_ptr<QDialog> gerador = fabrica ? fabrica() : nullptr;
    if (!gerador)
        return;
    // Inside this program the generator is a plain dialog on our company data: no menu,
    // no advertising, none of its own settings.
    gerador->setWindowTitle(QStringLiteral(".:: Gerador Financeiro ::."));
    // Each widget is looked up by objectName. Names not found are skipped, and so is the delete of
    // a null pointer below.
    for (const char* nome : {"lb_programa", "lb_descricao", "bntConfigurar"})
        if (auto* w = gerador->findChild<QWidget*>(QLatin1String(nome)))
            w->hide();
    for (auto* barra : gerador->findChildren<QStatusBar*>())
        barra->hide();
    for (const char* nome : {"MenuFerramentas", "MenuAjuda", "N3", "MenuSair"})
        if (auto* a = gerador->findChild<QAction*>(QLatin1String(nome)))
            a->setVisible(false);
    for (const char* nome : {"MenuGerador", "WebBrowser1"})
        delete gerador->findChild<QWidget*>(QLatin1String(nome));
    // The advertising switch exists only on that class, so other generator dialogs skip it.
    if (auto* doPrograma = qobject_cast<TformProgramaGerador*>(gerador.get()))
        doPrograma->setDesativarPropaganda(-1);
    gerador->exec();
}
