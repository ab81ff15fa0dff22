// The database server's status window (its check sequence against the private server, a missing
// or damaged database, an installation that is not there, a stopped server and its three
// re-checks, the on-disk structure texts, the close) and what the connection settings window adds
// to it: help pictures, the first-run box, choosing the database file, the restore and the close.

#include "AmbienteFirebird.h"
#include "Controle.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "HandOver.h"
#include "MessageCatcher.h"
#include "PastaPrograma.h"
#include "ProgramaComLogin.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformModuloConfigBanco.h"
#include "TformModuloFirebirdStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using TestDatabase::Engine;
// Tests the database server's status window and the connection settings window against a computer
// described by callbacks. AmbienteGravado swaps each action of an AmbienteFirebird for a counter
// or a recorder, so checks, starts and reinstalls are counted and never run. preparar writes
// config-local.ini into a fresh folder and builds the global formBanco from it; each test calls it
// before opening a window, because both windows read that global. init turns every hand-over
// launch into an entry of scripts, and cleanup undoes that and frees what the tests made. The
// metatype lets Engine be a data column.
Q_DECLARE_METATYPE(TestDatabase::Engine)

namespace {

// Splits the memo at each newline, so an empty memo gives one empty string and the last line can
// be compared on its own.
QStringList linhas(const TformModuloFirebirdStatus& janela)
{
    return janela.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// The computer as a test describes it, with every action recorded instead of taken.
struct AmbienteGravado {
    // Its callbacks capture this, so the struct must stay in place while a window holds the
    // environment; a copy would still count into the original.
    AmbienteFirebird ambiente;
    // Read on every process check, so a test can flip it between checks, as the stopped-server
    // test does before its last click.
    bool servidorRodando = true;
    // Counts every process check, whatever name is asked for.
    int verificacoes = 0;
    int inicios = 0;
    // One entry per reinstall, as version and uninstaller joined by '|'; an empty uninstaller
    // gives "3.0|".
    QStringList reinstalacoes;

    explicit AmbienteGravado(const QList<InstalacaoFirebird>& instalacoes)
    {
        ambiente.instalacoes = instalacoes;
        // Every path reports the same version, which the stopped-server test reads back from
        // versaoFirebirdInstalada.
        ambiente.versao = [](const QString&) { return QStringLiteral("3.0.11.33637"); };
        ambiente.processoAtivo = [this](const QString& nome) {
            ++verificacoes;
            // Only a process named "firebird" counts, and only while servidorRodando holds.
            return nome == QLatin1String("firebird") && servidorRodando;
        };
        ambiente.iniciarServidor = [this] {
            ++inicios;
            // The returned command line is what the window writes into the memo, so "-> iniciar"
            // shows which start was asked for.
            return QStringList{QStringLiteral("-> iniciar")};
        };
        ambiente.reinstalar = [this](const QString& versao, const QString& desinstalador) {
            reinstalacoes << versao + QLatin1Char('|') + desinstalador;
            // Reports the install command for the asked version, e.g. "-> instalar 3.0" when no
            // installation is found.
            return QStringList{QStringLiteral("-> instalar ") + versao};
        };
        ambiente.removerAntigas = [](const QStringList&) {};
    }
};

}  // namespace

// The status tests come first and the settings tests follow; hand-overs and the windows' end
// callback are counted in fields, so no test stops a real program.
class TestStatusServidor : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with no recorded hand-overs and no end calls.
    void init()
    {
        VELORA_SKIP_SERVER_ROWS();
        terminos = 0;
        // Every launch is recorded and reported as started, so a restore only adds a script here.
        HandOver::redirectLaunch([this](const QString&, const HandOverScript& script) {
            scripts << script;
            return true;
        });
        scripts.clear();
    }
    // Runs after every test: the default handlers come back, the global status pointer is cleared
    // before the window it named goes away, and the formBanco that preparar or a test made is
    // deleted.
    void cleanup()
    {
        HandOver::redirectLaunch({});
        FileDialogService::setHandler({});
        // Set only by the settings-closed test, whose status window is destroyed when that test
        // returns.
        formModuloFirebirdStatus = nullptr;
        delete formBanco;
        formBanco = nullptr;
        pasta.reset();
    }

    // Status window: structure texts, the computer's own server, the database step, missing
    // installation, stopped server, port check, closing.
    void structureTexts_data();
    void structureTexts();
    void thisComputersServer();
    void databaseStep_data();
    void databaseStep();
    void noInstallationFound();
    void stoppedServerIsCheckedThreeTimesMore();
    void runningOnlyWhenTheConfiguredAddressAnswers_data();
    void runningOnlyWhenTheConfiguredAddressAnswers();
    void closingWithoutConnectionEndsOnlyThisProgram();

    // Settings window: help pictures, first-run box, choosing the file, restore, closing without a
    // connection.
    void helpPictures_data();
    void helpPictures();
    void firstRunBox_data();
    void firstRunBox();
    void chooseDatabaseFile();
    void restoreFromTheSettings();
    void settingsClosedWithoutConnectionShowTheStatus();

private:
    // An app folder whose config-local.ini names `arquivo`, and formBanco made from it.
    void preparar(Engine engine, const QString& arquivo = {})
    {
        pasta = std::make_unique<PastaPrograma>();
        // An empty arquivo names the folder's own SALAO_DADOS.FDB; otherwise the given path is
        // used and need not exist, such as /srv/SALAO_DADOS.FDB.
        const QString banco = arquivo.isEmpty() ? pasta->caminho(QStringLiteral("SALAO_DADOS.FDB")) : arquivo;
        pasta->escrever(QStringLiteral("config-local.ini"), PastaPrograma::configDoBanco(engine, banco).toUtf8());
        // The default path stays the folder's file even when the settings name another one.
        Globais::CaminhoBancoPadrao = pasta->caminho(QStringLiteral("SALAO_DADOS.FDB"));
        // A raw global, deleted in cleanup; the port test builds its own instead of calling
        // preparar.
        formBanco = new TformBanco(Globais::CaminhoBancoPadrao);
    }
    std::unique_ptr<TformModuloFirebirdStatus> janelaStatus(const AmbienteFirebird& ambiente)
    {
        // The end callback only counts, so a closing window ends nothing here.
        return std::make_unique<TformModuloFirebirdStatus>(ambiente, [this] { ++terminos; });
    }

    // Holds the config-local.ini and any files a test writes, for the length of one test.
    std::unique_ptr<PastaPrograma> pasta;
    // Each hand-over a window launched, recorded by init.
    QList<HandOverScript> scripts;
    // How many times a window's end callback ran.
    int terminos = 0;
};

// Each row gives a server message, the database version expected from it and the first memo line
// expected.
void TestStatusServidor::structureTexts_data()
{
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("primeira");

    // The file path sits before the "found ..., support ..." part, so the numbers are read after
    // it.
    const QString prefixo = QStringLiteral("unsupported on-disk structure for file /srv/SALAO_DADOS.FDB; ");
    QTest::newRow("2.5 no 3.0") << prefixo + "found 11.2, support 12.0" << "2.5"
                                << "ERRO: Seu banco de dados foi criado com o Firebird 2.5! Problema...";
    QTest::newRow("3.0 no 2.5") << prefixo + "found 12.0, support 11.2" << "3.0"
                                << "ERRO: Seu banco de dados foi criado com o Firebird 3.0! Problema...";
    QTest::newRow("mais nova no 3.0") << prefixo + "found 13.0, support 12.0" << ""
                                      << "ERRO: Seu banco de dados foi criado com uma versão mais nova do Firebird! Problema...";
    QTest::newRow("mais nova no 2.5") << prefixo + "found 13.1, support 11.2" << ""
                                      << "ERRO: Seu banco de dados foi criado com uma versão mais nova do Firebird! Problema...";
    QTest::newRow("muito antiga") << prefixo + "found 10.1, support 12.0" << ""
                                  << "ERRO: Seu banco de dados foi criado com uma versão muito antiga do Firebird! Problema...";
    // A message without numbers gives no version and the generic text.
    QTest::newRow("sem números") << QStringLiteral("unsupported on-disk structure for file x") << ""
                                 << "ERRO: A estrutura do banco de dados não é compatível com o Firebird instalado! Problema...";
}

void TestStatusServidor::structureTexts()
{
    QFETCH(QString, mensagem);
    QFETCH(QString, versao);
    QFETCH(QString, primeira);

    // Always two lines: the first checked here, and a second one whose text is not compared.
    const DiagnosticoEstrutura d = diagnosticarEstrutura(mensagem);
    QCOMPARE(d.versaoBancoDados, versao);
    QCOMPARE(d.linhas.value(0), primeira);
    QCOMPARE(d.linhas.size(), 2);
}

// What this computer offers: the version the installed server states, and the commands the
// administrator runs (the program runs none of them).
void TestStatusServidor::thisComputersServer()
{
    // The version is taken out of the server's banner text.
    QCOMPARE(versaoDoTexto(QStringLiteral("Firebird TCP/IP server version LI-V3.0.11.33637 Firebird 3.0")),
             QStringLiteral("3.0.11.33637"));
    // A text with no version gives "1.0.0".
    QCOMPARE(versaoDoTexto(QStringLiteral("sem versão")), QStringLiteral("1.0.0"));
    // The real computer's environment; its start and reinstall only return commands, which are
    // checked here and not run.
    const AmbienteFirebird sistema = AmbienteFirebird::doSistema();
    QCOMPARE(sistema.instalacoes.first().servidor, QStringLiteral("/usr/sbin/firebird"));
    QVERIFY(sistema.iniciarServidor().join(QLatin1Char(' ')).contains(QStringLiteral("systemctl start firebird3.0")));
    QVERIFY(sistema.reinstalar(QStringLiteral("3.0"), {}).join(QLatin1Char(' ')).contains(
        QStringLiteral("apt-get install firebird3.0-server")));
    // Checked only where the binary exists, so a computer without it still passes.
    if (QFileInfo::exists(QStringLiteral("/usr/sbin/firebird")))
        QVERIFY(sistema.versao(QStringLiteral("/usr/sbin/firebird")).startsWith(QStringLiteral("3.0.")));
}

void TestStatusServidor::databaseStep_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("banco");  // "vazio" (restored), "ausente", "lixo"
    // One row per Firebird engine and database state, named like "<engine> lixo".
    for (const Engine engine : TestDatabase::firebirdEngines()) {
        const QByteArray nome = TestDatabase::engineName(engine).toLatin1();
        for (const char* banco : {"vazio", "ausente", "lixo"})
            QTest::newRow((nome + ' ' + banco).constData()) << engine << QString::fromLatin1(banco);
    }
}

// The real computer: the installed server (running: it serves the private test server too) and
// the database the settings name.
void TestStatusServidor::databaseStep()
{
    QFETCH(Engine, engine);
    QFETCH(QString, banco);

    // No path given: the settings name the folder's own SALAO_DADOS.FDB, which only "vazio" and
    // "lixo" create.
    preparar(engine);
    const QString arquivo = Globais::CaminhoBancoPadrao;
    if (banco == QLatin1String("vazio")) {
        VERIFICAR_OK(TestDatabase::restoreEmptyDatabase(engine, arquivo));
    } else if (banco == QLatin1String("lixo")) {
        // 40000 bytes of 'x': a file that exists but is no database; "ausente" writes nothing.
        pasta->escrever(QStringLiteral("SALAO_DADOS.FDB"), QByteArray(40000, 'x'));
    }
    AmbienteFirebird sistema = AmbienteFirebird::doSistema();
    int inicios = 0;
    // The real start is replaced by a counter that returns no command, so the test never starts a
    // service.
    sistema.iniciarServidor = [&inicios] {
        ++inicios;
        return QStringList();
    };
    auto janela = janelaStatus(sistema);
    janela->show();
    // The check is done once the button leaves its "Fazendo" text and the memo has lost its
    // placeholder.
    QTRY_VERIFY(!janela->btnVerificarFirebird->text().startsWith(QStringLiteral("Fazendo")));
    QTRY_VERIFY(janela->Memo1->toPlainText() != QStringLiteral("Resultados das Verificações...."));
    const QStringList memo = linhas(*janela);

    // The installed server is already running, so no start is asked for.
    QCOMPARE(inicios, 0);
    QCOMPARE(janela->btnVerificarFirebird->text(), QStringLiteral("Verificar Status do Servidor de Banco de Dados Firebird..."));
    // Only the server engine reports the installed service and its path.
    if (engine == Engine::Server) {
        QCOMPARE(memo.first(), QStringLiteral("Serviço de Banco de Dados Firebird: Iniciado! OK..."));
        QCOMPARE(janela->caminhoinstalacao, QStringLiteral("/usr/sbin/firebird"));
        QCOMPARE(janela->nomeprocesso, QStringLiteral("firebird"));
    }
    // Success accepts and hides the window and connects formBanco, without calling the end
    // callback.
    if (banco == QLatin1String("vazio")) {
        QCOMPARE(memo.last(), QStringLiteral("Banco de Dados Conectado com Sucesso! OK..."));
        QVERIFY(janela->Memo1->styleSheet().contains(QStringLiteral("color: green")));
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->result(), int(QDialog::Accepted));
        QVERIFY(formBanco->conectado());
        QCOMPARE(terminos, 0);
    } else if (banco == QLatin1String("ausente")) {
        // A missing file ends the memo with two lines: the path and the network hint.
        QCOMPARE(memo.mid(memo.size() - 2),
                 QStringList({QStringLiteral("ERRO: O arquivo de banco de dados ") + arquivo
                                  + QStringLiteral(" não existe neste computador."),
                              QStringLiteral("Caso você use o programa em Rede, tente fazer o procedimento do computador "
                                             "principal (servidor).")}));
        QVERIFY(!janela->dbExiste);
        QVERIFY(janela->isVisible());
    } else {
        // An unreadable file gives an "ERRO: ... ! Problema..." line, with dbExiste set and
        // erroEstruturaDB not set, and the window stays open.
        QVERIFY2(memo.last().startsWith(QStringLiteral("ERRO: ")) && memo.last().endsWith(QStringLiteral("! Problema...")),
                 qPrintable(memo.last()));
        QVERIFY(janela->dbExiste);
        QVERIFY(!janela->erroEstruturaDB);
        QVERIFY(janela->isVisible());
    }
}

void TestStatusServidor::noInstallationFound()
{
    preparar(Engine::Server, QStringLiteral("/srv/SALAO_DADOS.FDB"));
    // The only installation points into a folder that was never created, so none is found.
    AmbienteGravado computador({{pasta->caminho(QStringLiteral("nada/firebird")), {}}});
    auto janela = janelaStatus(computador.ambiente);
    janela->btnVerificarFirebirdClick();
    QCOMPARE(linhas(*janela),
             QStringList({QStringLiteral("ERRO: Nenhuma instalação do Firebird nas versões 2.5 ou 3.0 encontrada no seu computador."),
                          QStringLiteral("-> Faça a instalação do Firebird versão 3.0 para resolver o problema!"),
                          QStringLiteral("-> instalar 3.0")}));
    // The window asks for a 3.0 install, with no uninstaller, and checks no process.
    QCOMPARE(computador.reinstalacoes, QStringList{QStringLiteral("3.0|")});
    QCOMPARE(computador.verificacoes, 0);
    QVERIFY(janela->caminhoinstalacao.isEmpty());
}

void TestStatusServidor::stoppedServerIsCheckedThreeTimesMore()
{
    preparar(Engine::Server, QStringLiteral("/srv/SALAO_DADOS.FDB"));
    // The server path now exists, so the installation is found and the process is checked.
    pasta->escrever(QStringLiteral("firebird"), "servidor");
    AmbienteGravado computador({{pasta->caminho(QStringLiteral("firebird")), {}}});
    computador.servidorRodando = false;
    auto janela = janelaStatus(computador.ambiente);
    // A stopped server gets one start and a 3000 ms timer for the re-checks.
    janela->btnVerificarFirebirdClick();
    QCOMPARE(linhas(*janela), QStringList({QStringLiteral("Serviço de Banco de Dados Firebird: Parado! Problema..."),
                                           QStringLiteral("-> iniciar")}));
    QCOMPARE(janela->versaoFirebirdInstalada, QStringLiteral("3.0.11.33637"));
    QCOMPARE(computador.inicios, 1);
    QVERIFY(janela->TimerChecaServico->isActive());
    QCOMPARE(janela->TimerChecaServico->interval(), 3000);

    // Each tick checks again and tries again while it is stopped; a fourth one does nothing.
    for (int tique = 1; tique <= 4; ++tique)
        janela->TimerChecaServicoTimer();
    // After four ticks the totals are four checks and four starts: the click's start plus one from
    // each of three ticks, and the timer is then stopped.
    QCOMPARE(computador.verificacoes, 4);
    QCOMPARE(computador.inicios, 4);
    QVERIFY(!janela->TimerChecaServico->isActive());
    // The same findings are not repeated line after line.
    QCOMPARE(linhas(*janela), QStringList({QStringLiteral("Serviço de Banco de Dados Firebird: Parado! Problema..."),
                                           QStringLiteral("-> iniciar")}));

    // Started by the administrator: the next check goes on to the database.
    computador.servidorRodando = true;
    // Running again: the check goes past the service to the database, and /srv/SALAO_DADOS.FDB is
    // not there, so the memo ends with the network hint.
    janela->btnVerificarFirebirdClick();
    QCOMPARE(linhas(*janela).first(), QStringLiteral("Serviço de Banco de Dados Firebird: Iniciado! OK..."));
    QCOMPARE(linhas(*janela).last(), QStringLiteral("Caso você use o programa em Rede, tente fazer o procedimento do "
                                                    "computador principal (servidor)."));
    // No start is added while the process is running.
    QCOMPARE(computador.inicios, 4);
}

void TestStatusServidor::runningOnlyWhenTheConfiguredAddressAnswers_data()
{
    QTest::addColumn<bool>("escutando");  // something listens on the configured port
    QTest::newRow("porta atende") << true;
    QTest::newRow("nada na porta") << false;
}

// A server process is running, but on another port than the settings name (another instance,
// another RemoteServicePort): running is said only when the configured address answers.
void TestStatusServidor::runningOnlyWhenTheConfiguredAddressAnswers()
{
    QFETCH(bool, escutando);
    // Listens on a free local port; the "nada na porta" row closes it after taking its number, so
    // the configured port is known but silent.
    QTcpServer porta;
    QVERIFY(porta.listen(QHostAddress::LocalHost));
    const quint16 numero = porta.serverPort();
    if (!escutando)
        porta.close();
    // Built by hand, not with preparar, because the settings need this HostName and Port.
    pasta = std::make_unique<PastaPrograma>();
    pasta->escrever(QStringLiteral("config-local.ini"),
                    QStringLiteral("[Banco_Dados]\nProtocol=firebird-3.0\nHostName=127.0.0.1\nPort=%1\n"
                                   "Database=/srv/SALAO_DADOS.FDB\n")
                        .arg(numero)
                        .toUtf8());
    Globais::CaminhoBancoPadrao = pasta->caminho(QStringLiteral("SALAO_DADOS.FDB"));
    formBanco = new TformBanco(Globais::CaminhoBancoPadrao);
    pasta->escrever(QStringLiteral("firebird"), "servidor");
    AmbienteGravado computador({{pasta->caminho(QStringLiteral("firebird")), {}}});
    auto janela = janelaStatus(computador.ambiente);
    janela->btnVerificarFirebirdClick();

    const QStringList memo = linhas(*janela);
    QCOMPARE(computador.inicios, 0);  // the process runs: nothing to start
    // The process is reported as running in both rows; the status follows only whether the
    // configured port answers.
    QCOMPARE(janela->statusServico, escutando);
    if (escutando) {
        QCOMPARE(memo.first(), QStringLiteral("Serviço de Banco de Dados Firebird: Iniciado! OK..."));
    } else {
        QCOMPARE(memo, QStringList({QStringLiteral("Serviço de Banco de Dados Firebird: em execução, mas não atende em "
                                                   "127.0.0.1:%1! Problema...")
                                        .arg(numero),
                                    QStringLiteral("-> Confira o servidor e a porta na configuração da conexão e a porta "
                                                   "em que o Firebird atende (RemoteServicePort no firebird.conf).")}));
        // A running process that does not answer is not re-checked by the timer.
        QVERIFY(!janela->TimerChecaServico->isActive());
    }
}

void TestStatusServidor::closingWithoutConnectionEndsOnlyThisProgram()
{
    // Embedded engine and no installations: only the close is under test.
    preparar(Engine::Embedded);
    AmbienteGravado computador({});
    auto janela = janelaStatus(computador.ambiente);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    // Started by hand, so the test shows that Escape stops it.
    janela->TimerChecaServico->start();
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    QVERIFY(!janela->isVisible());
    QVERIFY(!janela->TimerChecaServico->isActive());
    // Escape ran the end callback once.
    QCOMPARE(terminos, 1);
    // Nothing handed over: no other program is stopped.
    QVERIFY(scripts.isEmpty());
}

void TestStatusServidor::helpPictures_data()
{
    QTest::addColumn<QString>("figura");
    QTest::addColumn<QString>("texto");

    // The '@' stands for the default database path, put in by the test before comparing; "\r\r"
    // separates the paragraphs.
    QTest::newRow("banco") << "Image2" << "Este é o caminho do arquivo de dados no servidor\r\rO padrão é: @";
    QTest::newRow("servidor") << "Image3"
                              << "Este é o endereço do servidor, o Nome do Computador onde está o banco de dados ou o IP (se "
                                 "for fixo).\r\rSe o banco de dados ficar neste mesmo computador, pode colocar \"127.0.0.1\".";
    QTest::newRow("porta") << "Image4"
                           << "Este é a porta que o Firebird está utilizando. Por padrão ele utiliza a porta 3050, não mude "
                              "a menos que saiba o que esteja fazendo.";
    QTest::newRow("usuário") << "Image5" << "Este é o usuário de acesso ao banco de dados. O padrão é SYSDBA.";
    QTest::newRow("senha") << "Image6" << "Este é a senha de acesso ao banco de dados. O padrão é \"plumbgold\".";
    QTest::newRow("protocolo") << "Image7" << "Esta é a versão do Firebird instalada. É recomendável usar sempre a última!";
}

void TestStatusServidor::helpPictures()
{
    QFETCH(QString, figura);
    QFETCH(QString, texto);

    preparar(Engine::Embedded);
    // With the default file in place and an embedded configuration, the first-run box stays away,
    // so only the help text is caught.
    pasta->escrever(QStringLiteral("SALAO_DADOS.FDB"), "x");
    TformModuloConfigBanco janela([this] { ++terminos; });
    janela.show();
    MessageCatcher mensagens;
    QTest::mouseClick(controle<QLabel>(janela, figura.toLatin1().constData()), Qt::LeftButton);
    // Exactly one message: the picture's text, with the default path in place of '@'.
    QCOMPARE(mensagens.texts(), QStringList{texto.replace(QLatin1Char('@'), Globais::CaminhoBancoPadrao)});
    // Shown with no icon.
    QCOMPARE(mensagens.messages[0].icon, QMessageBox::NoIcon);
}

void TestStatusServidor::firstRunBox_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("bancoPadrao");  // SALAO_DADOS.FDB exists
    QTest::addColumn<bool>("aviso");

    // No default database and an embedded configuration: the box appears.
    QTest::newRow("primeira execução") << QByteArray("[Banco_Dados]\nProtocol=firebird-embedded\n") << false << true;
    QTest::newRow("banco no lugar") << QByteArray("[Banco_Dados]\nProtocol=firebird-embedded\n") << true << false;
    // A server on this computer gets the box too, since its database is restored here.
    QTest::newRow("servidor deste computador") << QByteArray("[Banco_Dados]\nProtocol=firebird-3.0\nHostName=127.0.0.1\n")
                                               << false << true;
    // A workstation's database is restored on the server, not from here.
    QTest::newRow("estação de trabalho") << QByteArray("[Banco_Dados]\nProtocol=firebird-3.0\nHostName=192.0.2.7\n")
                                         << false << false;
}

void TestStatusServidor::firstRunBox()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, bancoPadrao);
    QFETCH(bool, aviso);

    // The folder is made with the row's settings text as its config-local.ini.
    pasta = std::make_unique<PastaPrograma>(QString::fromUtf8(config));
    Globais::CaminhoBancoPadrao = pasta->caminho(QStringLiteral("SALAO_DADOS.FDB"));
    if (bancoPadrao)
        pasta->escrever(QStringLiteral("SALAO_DADOS.FDB"), "x");
    MessageCatcher mensagens;
    TformModuloConfigBanco janela([] {});
    janela.show();
    // The box appears while the window is being shown, at most once.
    QCOMPARE(mensagens.messages.size(), aviso ? 1 : 0);
    if (aviso) {
        QCOMPARE(mensagens.messages[0].text,
                 QStringLiteral("Caso seja a primeira execução do programa clique no botão de restauração e selecione o "
                                "arquivo \"%1\"")
                     .arg(pasta->caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk"))));
        QCOMPARE(mensagens.messages[0].title, QStringLiteral("Velora Salão de Beleza 1.0.0.0 -  Mensagem"));
        QCOMPARE(mensagens.messages[0].icon, QMessageBox::Information);
    }
}

void TestStatusServidor::chooseDatabaseFile()
{
    preparar(Engine::Embedded);
    pasta->escrever(QStringLiteral("SALAO_DADOS.FDB"), "x");
    pasta->escrever(QStringLiteral("outro banco.fdb"), "x");
    QString resposta;
    FileDialogService::setHandler([&](const FileDialogRequest&) { return resposta; });
    TformModuloConfigBanco janela([] {});
    janela.show();
    // An empty answer and a file that does not exist both leave the default path; an existing file
    // replaces it.
    for (const auto& [escolhido, esperado] : {std::pair{QString(), Globais::CaminhoBancoPadrao},
                                              {pasta->caminho(QStringLiteral("não existe.fdb")), Globais::CaminhoBancoPadrao},
                                              {pasta->caminho(QStringLiteral("outro banco.fdb")),
                                               pasta->caminho(QStringLiteral("outro banco.fdb"))}}) {
        resposta = escolhido;
        janela.bntAbrirBanco->click();
        QCOMPARE(janela.ed_Database->text(), esperado);
    }
}

// The restore goes to the database the boxes name; the archive box switches the file filter; a
// database on another computer is refused before anything is chosen.
void TestStatusServidor::restoreFromTheSettings()
{
    preparar(Engine::Embedded);
    pasta->escrever(QStringLiteral("SALAO_DADOS.FDB"), "x");
    QList<FileDialogRequest> pedidos;
    QString resposta;
    FileDialogService::setHandler([&](const FileDialogRequest& r) {
        pedidos << r;
        return resposta;
    });
    TformModuloConfigBanco janela([this] { ++terminos; });
    janela.show();
    // Every question is answered No unless answers says otherwise.
    MessageCatcher mensagens(QMessageBox::No);

    janela.bntRestore->click();
    // The restore first warns with its target, host and path, and on No no file dialog is opened.
    QCOMPARE(mensagens.messages.size(), 1);
    QCOMPARE(mensagens.messages[0].icon, QMessageBox::Warning);
    QVERIFY(mensagens.messages[0].text.contains(QStringLiteral("O arquivo será restaurado para: 127.0.0.1:")
                                                + Globais::CaminhoBancoPadrao + QLatin1Char('\r')));
    QVERIFY(pedidos.isEmpty());

    // One Yes for each of the three restores; the archive box is clicked between them, so the
    // filter goes to zip and back.
    mensagens.answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
    janela.bntRestore->click();
    QTest::mouseClick(janela.ChecaZIP2, Qt::LeftButton);
    janela.bntRestore->click();
    QTest::mouseClick(janela.ChecaZIP2, Qt::LeftButton);
    janela.bntRestore->click();
    QCOMPARE(pedidos.size(), 3);
    QCOMPARE(pedidos[0].filtro, QStringLiteral("Arquivo de Backup do Firebird (*.fbk)"));
    QCOMPARE(pedidos[1].filtro, QStringLiteral("Backup Zipado do Velora Salão de Beleza (*.zip)"));
    QCOMPARE(pedidos[2].filtro, QStringLiteral("Arquivo de Backup do Firebird (*.fbk)"));
    // With an empty answer no file is chosen, so nothing is handed over.
    QVERIFY(scripts.isEmpty());

    // Another database typed in the box: that one is the target, not the connection's.
    janela.ed_Database->setText(pasta->caminho(QStringLiteral("novo.fdb")));
    resposta = pasta->caminho(QStringLiteral("copia.fbk"));
    mensagens.answers = {QMessageBox::Yes};
    janela.bntRestore->click();
    QCOMPARE(scripts.size(), 1);
    // From the third argument on: the chosen backup, then the typed database with ".restaurando"
    // added.
    QCOMPARE(scripts[0].commands().first().arguments.mid(2),
             QStringList({resposta, pasta->caminho(QStringLiteral("novo.fdb.restaurando"))}));
    QVERIFY(scripts[0].restart());
    QCOMPARE(mensagens.texts().last(), QStringLiteral("O programa será fechado e executado o procedimento de restauração.\r"
                                                      "Depois o programa será aberto novamente. Verifique se saiu tudo "
                                                      "como planejado!"));
    // The window stays open and the end callback is not called; the hand-over was only recorded.
    QVERIFY(janela.isVisible());
    QCOMPARE(terminos, 0);

    janela.ed_Protocol->setCurrentText(QStringLiteral("firebird-3.0"));
    janela.ed_HostName->setText(QStringLiteral("192.0.2.7"));
    mensagens.answers = {QMessageBox::Yes};
    janela.bntRestore->click();
    // A remote host is refused after the warning's Yes, with no file dialog (still four requests)
    // and no new script.
    QCOMPARE(mensagens.texts().last(), QStringLiteral("Faça a restauração no computador principal (servidor)."));
    QCOMPARE(pedidos.size(), 4);
    QCOMPARE(scripts.size(), 1);
}

void TestStatusServidor::settingsClosedWithoutConnectionShowTheStatus()
{
    preparar(Engine::Embedded);
    pasta->escrever(QStringLiteral("SALAO_DADOS.FDB"), "x");
    AmbienteGravado computador({});
    auto status = janelaStatus(computador.ambiente);
    // The global status window that the settings window opens on closing without a connection.
    formModuloFirebirdStatus = status.get();
    AoAbrir<TformModuloFirebirdStatus> mostrado([](TformModuloFirebirdStatus* janela) {
        // Closes the status window on the next turn of the event loop once it is shown, so the
        // settings close can finish.
        QTimer::singleShot(0, janela, &QDialog::reject);
    });
    int terminosDaConfiguracao = 0;
    TformModuloConfigBanco janela([&] { ++terminosDaConfiguracao; });
    janela.show();
    janela.bntCancelar->click();
    // Cancel showed the status window once, ran the settings window's end callback once and hid
    // it.
    QCOMPARE(mostrado.vezes, 1);
    QCOMPARE(terminosDaConfiguracao, 1);
    QVERIFY(!janela.isVisible());
}

QTEST_MAIN(TestStatusServidor)
#include "tst_status_servidor.moc"
