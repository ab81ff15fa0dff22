/*
 * Builds the document generator dialog and manages its own SQLite file. The constructor creates
 * the four datasets on a connection name unique to the instance, registers them with the report
 * component and lays out the buttons, menu, status bar and advertising label. Nothing touches the
 * database until the window is shown: showEvent runs FormShow, which creates the file from the
 * embedded script if it is missing, opens the connection and reopens every dataset. The buttons
 * open the booklet, receipt and company windows modally on this generator. The destructor closes
 * the datasets before it drops the connection.
 */
#include "TformProgramaGerador.h"

#include "AbrirExterno.h"
#include "Acao.h"
#include "AppFolder.h"
#include "ConnectionSettings.h"
#include "DataSource.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "Desktop.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "PartesDocumento.h"
#include "Programa.h"
#include "Relatorio.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformGeradorCarnes.h"
#include "TformGeradorEmpresa.h"
#include "TformModuloRecibo.h"
#include "TransactionGuard.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and cleared only by the destructor of the same instance.
TformProgramaGerador* formProgramaGerador = nullptr;

namespace {

const QString Descricao =
    QStringLiteral("Programa GRATUITO para emissão de Carnês, Promissórias, Duplicatas e Recibos de Pagamento.");

// One connection name per living generator (the receivables window may create one while
// another is open).
QString novoNomeConexao()
{
    // Names are never reused within the process: the first call yields "Conexao" and leaves the
    // counter at 1; the second sees 1, not 0, raises it to 2 and yields "Conexao2".
    static int contador = 0;
    return contador++ == 0 ? QStringLiteral("Conexao") : QStringLiteral("Conexao%1").arg(contador);
}

// The generator's tables, from the script the program carries.
void criarBancoGerador(const QString& arquivo)
{
    // Read from the Qt resource system; if it cannot be opened, no file is created and
    // DatabaseError is raised.
    QFile script(QStringLiteral(":/sql/gerador_dados.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("O roteiro do banco de dados do gerador não foi encontrado."));
    QStringList comandos;
    QString atual;
    // Splits the script into statements: lines whose trimmed text starts with "--" are dropped,
    // other lines accumulate with their newline, and a statement ends at a line whose trimmed text
    // ends with ';'. Text after the last such line is never executed.
    for (const QString& linha : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'))) {
        if (linha.trimmed().startsWith(QLatin1String("--")))
            continue;
        atual += linha + QLatin1Char('\n');
        if (linha.trimmed().endsWith(QLatin1Char(';'))) {
            comandos << atual;
            atual.clear();
        }
    }
    // Built beside the target and renamed at the end: a failure leaves no half-made file.
    const QString parcial = arquivo + QStringLiteral(".part");
    // Removes a partial file left by an earlier failed run, so the script always starts on an
    // empty database.
    QFile::remove(parcial);
    // A separate connection name derived from the target path, so creation never collides with the
    // caller's connection name.
    const QString nome = QStringLiteral("criacao:") + arquivo;
    {
        // The handle lives only inside this block, so no copy of it remains when removeDatabase is
        // called below.
        QSqlDatabase db = Connections::addSqlite(nome, parcial);
        try {
            Connections::open(db);
            for (const QString& comando : comandos)
                SqlRunner::execute(db, comando);
        } catch (...) {
            db.close();
            // The local handle must be released first; while a QSqlDatabase copy exists, the
            // connection is still in use and removeDatabase cannot drop it cleanly.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            QFile::remove(parcial);
            // Rethrows the original error once the connection and the partial file are gone.
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    // QFile::rename does not overwrite, so this fails if the target appeared in the meantime; the
    // partial file is then discarded.
    if (!QFile::rename(parcial, arquivo)) {
        QFile::remove(parcial);
        throw DatabaseError(QStringLiteral("Não foi possível criar o arquivo %1.").arg(arquivo));
    }
}

// Creates a dataset owned by `dono` on connection `conexao` and the generator's schema, with the
// same text as design and runtime SQL. It is not opened here; FormShow opens it.
Dataset* consulta(QObject* dono, const char* nome, const QString& sql, const QString& conexao)
{
    auto* d = new Dataset(QLatin1String(nome), dono);
    d->setConnectionName(conexao);
    d->setSchemaDatabase(SchemaDatabase::Gerador);
    d->setDesignSql(sql);
    d->setSql(sql);
    return d;
}

}  // namespace

// Safe to call repeatedly: the file is created only when missing, the connection is registered
// once per name, and an existing registration that points at another file is closed and repointed
// before it is opened.
void abrirBancoGerador(const QString& conexao, const QString& arquivo)
{
    if (!QFile::exists(arquivo))
        criarBancoGerador(arquivo);
    if (!QSqlDatabase::contains(conexao))
        Connections::addSqlite(conexao, arquivo);
    // The false argument fetches the registration without opening it, so the file name can be
    // checked first.
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (db.databaseName() != arquivo) {
        db.close();
        db.setDatabaseName(arquivo);
    }
    Connections::open(db);
}

// Conexao gets its unique name in the initializer list, before the datasets below are bound to it.
TformProgramaGerador::TformProgramaGerador(QWidget* parent) : QDialog(parent), Conexao(novoNomeConexao())
{
    setObjectName(QStringLiteral("formProgramaGerador"));
    setWindowTitle(QStringLiteral(".:: Velora Gerador Financeiro :: ") + Programa::enderecoWeb()
                   + QStringLiteral(" - (11) 3456-7800 ::."));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The global is set at construction, before the window is shown, so windows created from it
    // can find it.
    formProgramaGerador = this;

    qEmpresa = consulta(this, "qEmpresa", QStringLiteral("SELECT * FROM EMPRESA"), Conexao);
    qReceber = consulta(this, "qReceber", QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO ASC"), Conexao);
    qClientes = consulta(this, "qClientes", QStringLiteral("SELECT * FROM CLIENTES"), Conexao);
    // Loads only the receipt with the highest RECIBO_CODIGO. On an empty table MAX yields NULL,
    // the comparison matches nothing, and the dataset opens empty.
    qRecibos = consulta(this, "qRecibos",
                        QStringLiteral("SELECT * FROM RECIBOS WHERE RECIBO_CODIGO = (SELECT MAX(RECIBO_CODIGO) FROM "
                                       "RECIBOS) ORDER BY RECIBO_CODIGO DESC"),
                        Conexao);
    // Installment labels reach "120/120".
    FieldInfo parcela = FieldInfo::fromColumn(*SchemaCatalogue::findColumn(SchemaDatabase::Gerador, u"REC_PARCELA"));
    // "120/120" has 3 + 1 + 3 = 7 characters.
    parcela.size = 7;
    qReceber->setFieldInfo(parcela);
    // Starts on the generator's own company data; usarEmpresa may swap it for another dataset
    // later.
    m_empresa = qEmpresa;
    dsEmpresa = new DataSource(QStringLiteral("dsEmpresa"), qEmpresa, this);
    dsReceber = new DataSource(QStringLiteral("dsReceber"), qReceber, this);
    dsClientes = new DataSource(QStringLiteral("dsClientes"), qClientes, this);
    dsRecibos = new DataSource(QStringLiteral("dsRecibos"), qRecibos, this);

    FastProjeto = new Relatorio(this);
    FastProjeto->setObjectName(QStringLiteral("FastProjeto"));
    // "Empresa" is given as a callable that returns m_empresa, so it can follow a later
    // usarEmpresa; the other three are bound to fixed datasets.
    FastProjeto->registrarDataset(QStringLiteral("Empresa"), [this] { return m_empresa; });
    FastProjeto->registrarDataset(QStringLiteral("Receber"), qReceber);
    FastProjeto->registrarDataset(QStringLiteral("Clientes"), qClientes);
    FastProjeto->registrarDataset(QStringLiteral("Recibos"), qRecibos);

    // --- controls ---------------------------------------------------------------------------
    lb_programa = new QLabel(nomeProprio() + QStringLiteral(" 1.0"), this);
    lb_programa->setObjectName(QStringLiteral("lb_programa"));
    QFont titulo(QStringLiteral("Tahoma"), 16, QFont::Bold);
    lb_programa->setFont(titulo);
    lb_programa->setStyleSheet(QStringLiteral("color: #6B2D5C;"));
    lb_descricao = new QLabel(Descricao, this);
    lb_descricao->setObjectName(QStringLiteral("lb_descricao"));
    lb_descricao->setWordWrap(true);

    WebBrowser1 = new QLabel(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAlignment(Qt::AlignCenter);
    WebBrowser1->setWordWrap(true);
    // The label does not open links itself; the linkActivated handler below passes each address to
    // Desktop::abrirEndereco.
    WebBrowser1->setOpenExternalLinks(false);
    WebBrowser1->setFrameShape(QFrame::StyledPanel);
    WebBrowser1->setMinimumHeight(220);
    WebBrowser1->setStyleSheet(QStringLiteral("background: #FBF3F8;"));
    connect(WebBrowser1, &QLabel::linkActivated, this, [](const QString& endereco) { Desktop::abrirEndereco(endereco); });

    // Styles the three large action buttons; bntConfigurar is made with novoBotao directly and
    // keeps its default size and font.
    const auto botao = [this](const char* nome, const QString& texto) {
        QPushButton* b = novoBotao(QLatin1String(nome), texto, this);
        b->setMinimumSize(180, 64);
        QFont f(QStringLiteral("Tahoma"), 11, QFont::Bold);
        b->setFont(f);
        return b;
    };
    bntGerarCarne = botao("bntGerarCarne", QStringLiteral("Gerar Carnê"));
    bntRecibo = botao("bntRecibo", QStringLiteral("Gerar Recibo"));
    btnCalcularTroco = botao("btnCalcularTroco", QStringLiteral("Calcular Troco"));
    bntConfigurar = novoBotao(QStringLiteral("bntConfigurar"), QStringLiteral("Configurar"), this);

    BarraStatus = new QStatusBar(this);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    BarraStatus->setSizeGripEnabled(false);
    // Panel 0 holds the program name, panel 1 the company nickname and panel 2 the long date (the
    // last two are filled in FormShow). Only panel 2 stretches, taking the remaining width.
    const int larguras[3] = {150, 200, 350};
    for (int i = 0; i < 3; ++i) {
        m_paineis[i] = new QLabel(BarraStatus);
        m_paineis[i]->setObjectName(QStringLiteral("BarraStatusPainel%1").arg(i));
        m_paineis[i]->setMinimumWidth(larguras[i]);
        BarraStatus->addWidget(m_paineis[i], i == 2 ? 1 : 0);
    }
    m_paineis[0]->setText(nomeProprio() + QStringLiteral(" 1.0"));
    // The fonts of other machines may be wider than the design's.
    m_paineis[0]->setMinimumWidth(qMax(larguras[0], m_paineis[0]->sizeHint().width() + 12));

    // Must run before the layout is built, because MenuGerador is placed in it below.
    montarMenu();

    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(12);
    botoes->addWidget(bntGerarCarne);
    botoes->addWidget(bntRecibo);
    botoes->addWidget(btnCalcularTroco);

    auto* topo = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->addWidget(lb_programa);
    textos->addWidget(lb_descricao);
    topo->addLayout(textos, 1);
    topo->addWidget(bntConfigurar, 0, Qt::AlignTop);

    auto* corpo = new QVBoxLayout(this);
    // setMenuBar puts the menu above all other content of the layout, outside its margins.
    corpo->setMenuBar(MenuGerador);
    corpo->setContentsMargins(12, 8, 12, 0);
    corpo->addLayout(topo);
    corpo->addWidget(WebBrowser1, 1);
    corpo->addLayout(botoes);
    corpo->addWidget(BarraStatus);
    resize(616, 517);

    TimerIniciaPropaganda = new QTimer(this);
    TimerIniciaPropaganda->setObjectName(QStringLiteral("TimerIniciaPropaganda"));
    TimerIniciaPropaganda->setInterval(1000);
    // Fires once, one second after a show. atualizarPropaganda then starts the 30-second timer,
    // and it restarts that timer on each update.
    TimerIniciaPropaganda->setSingleShot(true);
    TimerAtualizaPropaganda = new QTimer(this);
    TimerAtualizaPropaganda->setObjectName(QStringLiteral("TimerAtualizaPropaganda"));
    TimerAtualizaPropaganda->setInterval(30000);
    connect(TimerIniciaPropaganda, &QTimer::timeout, this, &TformProgramaGerador::atualizarPropaganda);
    connect(TimerAtualizaPropaganda, &QTimer::timeout, this, &TformProgramaGerador::atualizarPropaganda);

    // Each handler is wrapped by Acao::protegido, which ignores the signal's arguments.
    connect(bntGerarCarne, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntGerarCarneClick(); }));
    connect(bntRecibo, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntReciboClick(); }));
    connect(btnCalcularTroco, &QPushButton::clicked, this,
            Acao::protegido([this](auto&&...) { abrirOutraJanela(OutraJanela::CalcularTroco); }));
    connect(bntConfigurar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntConfigurarClick(); }));
}

// Clears the global only if it still points here. The datasets close before the connection does,
// and the handle is scoped so nothing still uses the connection when removeDatabase runs.
TformProgramaGerador::~TformProgramaGerador()
{
    if (formProgramaGerador == this)
        formProgramaGerador = nullptr;
    for (Dataset* d : {qEmpresa, qReceber, qClientes, qRecibos})
        d->close();
    {
        QSqlDatabase db = QSqlDatabase::database(Conexao, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(Conexao);
}

void TformProgramaGerador::montarMenu()
{
    MenuGerador = new QMenuBar(this);
    MenuGerador->setObjectName(QStringLiteral("MenuGerador"));
    // Builds one menu entry. The text "-" makes a separator. Hidden entries are still created, so
    // they exist by name, and an entry without an action gets no connection.
    const auto item = [this](QMenu* menu, const char* nome, const QString& texto, std::function<void()> acao,
                             bool visivel = true) {
        QAction* a = texto == QLatin1String("-") ? menu->addSeparator() : menu->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        a->setVisible(visivel);
        if (acao)
            connect(a, &QAction::triggered, this, Acao::protegido([acao = std::move(acao)](auto&&...) { acao(); }));
        return a;
    };

    QMenu* documentos = MenuGerador->addMenu(QStringLiteral("Documentos"));
    documentos->menuAction()->setObjectName(QStringLiteral("MenuDocumentos"));
    // Menu entries click the buttons, so both paths run the same wrapped handlers.
    item(documentos, "MenuCarne", QStringLiteral("Carnê / Promissória / Duplicata..."), [this] { bntGerarCarne->click(); });
    item(documentos, "MenuRecibo", QStringLiteral("Recibo de Pagamento..."), [this] { bntRecibo->click(); });
    item(documentos, "N3", QStringLiteral("-"), {});
    // Closing is enough inside the host program; run on its own, the generator also quits the
    // application.
    item(documentos, "MenuSair", QStringLiteral("Sair"), [this] {
        close();
        if (!embutido())
            QApplication::quit();
    });

    QMenu* ferramentas = MenuGerador->addMenu(QStringLiteral("Ferramentas"));
    ferramentas->menuAction()->setObjectName(QStringLiteral("MenuFerramentas"));
    // Hidden placeholders with no action.
    item(ferramentas, "MenuBackup", QStringLiteral("Backup/Restauração..."), {}, false);
    item(ferramentas, "N1", QStringLiteral("-"), {}, false);
    item(ferramentas, "MenuCalculadora", QStringLiteral("Calculadora..."), [] { AbrirExterno::calculadora(); });
    item(ferramentas, "N2", QStringLiteral("-"), {});
    item(ferramentas, "MenuConfiguracoes", QStringLiteral("Configurações..."), [this] { bntConfigurar->click(); });
    item(ferramentas, "MenuLimparTudo", QStringLiteral("*** Limpar Tudo ***"), [this] { limparTudo(); }, false);

    QMenu* ajuda = MenuGerador->addMenu(QStringLiteral("Ajuda?"));
    ajuda->menuAction()->setObjectName(QStringLiteral("MenuAjuda"));
    item(ajuda, "MenuIndiceAjuda", QStringLiteral("Índice de Ajuda..."),
         [this] { abrirOutraJanela(OutraJanela::Ajuda); });
    item(ajuda, "MenuDicas", QStringLiteral("Dicas do Programa..."), {}, false);
    item(ajuda, "N4", QStringLiteral("-"), {});
    item(ajuda, "MenuPaginaInicial", QStringLiteral("Página Inicial do Programa..."), [] {
        AbrirExterno::pagina(QStringLiteral("https://") + Programa::enderecoWeb()
                             + QStringLiteral("/softwares/?pagina=velora_gerador_financeiro"));
    });
    item(ajuda, "N5", QStringLiteral("-"), {});
    item(ajuda, "MenuAtualizacoes", QStringLiteral("Verificar Atualizações..."), {}, false);
    item(ajuda, "MenuContato", QStringLiteral("Dúvidas/Sugestões/Críticas/Elogios..."),
         [this] { abrirOutraJanela(OutraJanela::Contato); });
}

bool TformProgramaGerador::embutido() const
{
    // Before FormShow has filled an empty program name, this is true (the empty name differs from
    // the generator's own). When the generator runs on its own, FormShow sets the name to
    // nomeProprio() and this becomes false.
    return Globais::NomePrograma != nomeProprio();
}

void TformProgramaGerador::usarEmpresa(Dataset* empresa)
{
    // A null argument restores the generator's own company dataset.
    m_empresa = empresa ? empresa : qEmpresa;
}

Dataset* TformProgramaGerador::empresa() const
{
    return m_empresa;
}

void TformProgramaGerador::FormShow()
{
    // Only an empty name is filled, so a host program that set its own name first keeps it, and
    // embutido() is then true.
    if (Globais::NomePrograma.isEmpty()) {
        Globais::NomePrograma = nomeProprio();
        Globais::VersaoPrograma = QStringLiteral("1.0");
        Globais::NomeExecutavel = QStringLiteral("Velora_Gerador_Financeiro.exe");
        Globais::CaminhoBancoPadrao = QStringLiteral("gerador_dados.db3");
    }
    // Inside the salon program the documents carry the salon's own company data.
    if (embutido()) {
        // If the salon has no company dataset (null), the current one is kept.
        if (Dataset* salao = PartesDocumento::empresaDoSalao())
            usarEmpresa(salao);
    }

    abrirBancoGerador(Conexao, AppFolder::filePath(QStringLiteral("gerador_dados.db3")));
    // Closing and reopening each dataset re-runs its query, so each show, and each limparTudo,
    // displays the file's current rows.
    for (Dataset* d : {qEmpresa, qReceber, qClientes, qRecibos}) {
        d->close();
        d->open();
    }

    m_paineis[2]->setText(funcaoDataExtenso(QDate::currentDate()));
    // An empty company dataset leaves the panel blank.
    m_paineis[1]->setText(m_empresa->isEmpty() ? QString() : m_empresa->text(QStringLiteral("EMP_APELIDO")));
}

void TformProgramaGerador::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system, such as a restore from minimized, return here; only shows
    // from the program reload data. The size is fixed when the host has deleted the menu or the
    // advertising label, which the QPointer members then report as null.
    if (event->spontaneous())
        return;
    // Without the menu and the advertising only the buttons remain: the window fits them.
    if (!MenuGerador || !WebBrowser1)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    // FormShow runs on every show from the program, so reopening the dialog refreshes its data.
    Acao::executar([this] { FormShow(); });
    // The advertising starts only while desativarPropaganda is zero.
    if (m_desativarPropaganda == 0)
        TimerIniciaPropaganda->start();
}

void TformProgramaGerador::keyPressEvent(QKeyEvent* event)
{
    // Returning here stops QDialog's default handling of Esc, which would reject the dialog;
    // inside the host program the dialog still rejects it explicitly.
    if (event->key() == Qt::Key_Escape) {
        // As its own program the generator is the main window: Esc does not end it.
        if (embutido())
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TformProgramaGerador::atualizarPropaganda()
{
    // Checked again on each tick, since the setting or the label may change after the timer
    // starts.
    if (m_desativarPropaganda != 0 || !WebBrowser1)
        return;
    // Restarting on each update keeps the refresh on a 30-second cycle.
    TimerAtualizaPropaganda->start();
    const QString endereco = QStringLiteral("https://") + Programa::enderecoWeb() + QStringLiteral("/softwares/");
    // Only the description is HTML-escaped. The name and the address are fixed texts built by the
    // program.
    WebBrowser1->setText(QStringLiteral("<p style='font-size:14pt; color:#6B2D5C'><b>%1</b></p><p>%2</p>"
                                        "<p>Conheça os outros programas da Velora Sistemas:<br><a href='%3'>%3</a></p>")
                             .arg(nomeProprio(), Descricao.toHtmlEscaped(), endereco));
}

void TformProgramaGerador::abrirOutraJanela(OutraJanela janela)
{
    // The callback is static, so every generator shares the host's wiring; while it is unset,
    // nothing opens.
    if (abrirOutra)
        abrirOutra(janela);
}

void TformProgramaGerador::bntGerarCarneClick()
{
    // A modal window on the stack, destroyed when exec returns.
    TformGeradorCarnes janela(this, this);
    janela.exec();
}

void TformProgramaGerador::bntReciboClick()
{
    // While a receipt window is open, formModuloRecibo is set, so a second click opens nothing.
    if (formModuloRecibo)
        return;
    TformModuloRecibo janela(this, this);
    janela.exec();
}

void TformProgramaGerador::bntConfigurarClick()
{
    // Configuration edits the generator's own qEmpresa, even while m_empresa points at the salon's
    // dataset.
    TformGeradorEmpresa janela(qEmpresa, this);
    janela.exec();
}

void TformProgramaGerador::limparTudo()
{
    {
        // The commit is reached only after all three deletes succeed; if one throws, the guard
        // leaves without a commit.
        TransactionGuard guarda(Conexao);
        for (const char* tabela : {"RECEBER", "CLIENTES", "RECIBOS"})
            SqlRunner::execute(guarda.database(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        guarda.commit();
    }
    // Reopens the datasets so they show the emptied tables; EMPRESA is not cleared, so the company
    // data stays.
    FormShow();
    MessageService::show(QStringLiteral("Mensagem"), QStringLiteral("Dados apagados com sucesso!"),
                         QMessageBox::Information);
}
