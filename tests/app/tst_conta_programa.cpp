// A workstation on a Firebird server keeps no administrator: the connection settings make the
// program's own user, its password goes to the secret store (a test store here) or to an
// owner-only file, and that user does the program's work in its database and nothing else on
// the server. An older installation holding SYSDBA changes over when the offer is accepted.

#include "Acao.h"
#include "AppFolder.h"
#include "ConnectionSettings.h"
#include "ContaDoPrograma.h"
#include "DatabaseError.h"
#include "Globais.h"
#include "HandOver.h"
#include "JanelaModal.h"
#include "IniFile.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PastaPrograma.h"
#include "SchemaUpkeep.h"
#include "SenhaGuardada.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformModuloBackup.h"
#include "TformModuloConfigBanco.h"
#include "TformModuloSenhaAdministrador.h"
#include "UsuarioPrograma.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>

using TestDatabase::Engine;

namespace {

// Stands for the desktop's secret store.
class CofreDeTeste : public CofreSenhas {
public:
    // Always reports success; a second write under the same key replaces the first password.
    bool gravar(const QString& chave, const QString& senha) override
    {
        guardadas[chave] = senha;
        return true;
    }
    // A key never written, or erased by apagar, reads back as std::nullopt rather than as a stored
    // value.
    std::optional<QString> ler(const QString& chave) override
    {
        const auto it = guardadas.find(chave);
        return it == guardadas.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    // Erasing a key that was never stored leaves the map as it was.
    void apagar(const QString& chave) override { guardadas.erase(chave); }

    // Public so a test can check which password went in under which key after the code under test
    // has run.
    std::map<QString, QString> guardadas;
};

QString senhaAdministrador()
{
    // Read from the environment on every call, so each comparison uses the password the test
    // server was set up with.
    return qEnvironmentVariable("VELORA_TEST_FB_PASSWORD");
}

// Whole text of the local settings file as written so far. When the file can't be opened the
// result is a null QString, so a later contains() check on it fails.
QString lerConfig()
{
    QFile f(AppFolder::filePath(QStringLiteral("config-local.ini")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

ConnectionSettings lidas()
{
    // Parses the same file that lerConfig returns as text. Globais::CaminhoBancoPadrao, which init
    // points at the test folder's database, is the second argument.
    return ConnectionSettings::read(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))),
                                    Globais::CaminhoBancoPadrao);
}

// Opens `s` as connection `nome`; throws DatabaseError.
QSqlDatabase abrir(const QString& nome, const ConnectionSettings& s, const QString& opcoes = {})
{
    // Options are set before opening so they apply to this session. The tests use this to ask for
    // ROLE=RDB$ADMIN at connect time.
    QSqlDatabase db = Connections::addFirebird(nome, s);
    db.setConnectOptions(opcoes);
    Connections::open(db);
    return db;
}

bool recusado(const QSqlDatabase& db, const QString& sql)
{
    try {
        SqlRunner::execute(db, sql);
        return false;
    } catch (const DatabaseError&) {
        return true;
    }
}

}  // namespace

class TestContaPrograma : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Every test needs a running server, so without one each test is skipped before any folder
        // or connection is made.
        if (!TestDatabase::serverConfigured())
            QSKIP(TestDatabase::NoServerReason);
        pasta = std::make_unique<PastaPrograma>(QString());
        // Each test starts from its own empty database, and the default database path points into
        // that folder. lidas() and TformBanco therefore find the test database rather than a real
        // one.
        VERIFICAR_OK(pasta->instalarBancoVazio(Engine::Server));
        Globais::CaminhoBancoPadrao = pasta->caminho(QStringLiteral("SALAO_DADOS.FDB"));
        scripts.clear();
        // Hand-over scripts are recorded instead of launched. Returning true makes each launch
        // look successful to the code that asked for it.
        HandOver::redirectLaunch([this](const QString&, const HandOverScript& script) {
            scripts << script;
            return true;
        });
    }

    void cleanup()
    {
        // The global form is deleted before the connections are dropped, and then the hand-over
        // redirect and the secret store are reset. The next test then starts with no store, no
        // redirect and no open connection.
        delete formBanco;
        formBanco = nullptr;
        for (const QString& nome : QSqlDatabase::connectionNames())
            TestDatabase::drop(nome);
        HandOver::redirectLaunch({});
        SenhaGuardada::usarCofre(nullptr);
        pasta.reset();
    }

    void settingsWindowLeavesNoAdministrator_data();
    void settingsWindowLeavesNoAdministrator();
    void programUserDoesTheWorkAndNothingElse();
    void olderInstallationMigratesWhenAccepted_data();
    void olderInstallationMigratesWhenAccepted();
    void restoreAsksForTheRightsItLacks_data();
    void restoreAsksForTheRightsItLacks();

private:
    // Recreated in every init; resetting it in cleanup ends the folder's lifetime.
    std::unique_ptr<PastaPrograma> pasta;
    // Filled only by the redirect set up in init, in launch order.
    QList<HandOverScript> scripts;
};

void TestContaPrograma::settingsWindowLeavesNoAdministrator_data()
{
    // true installs the test store; false leaves no store, so the password has to go to the
    // owner-only file.
    QTest::addColumn<bool>("comCofre");
    QTest::newRow("cofre de senhas") << true;
    QTest::newRow("sem cofre: arquivo do usuário") << false;
}

// The administrator's password is typed once; what the file keeps afterwards names another
// user and no password, and that is enough to connect again.
void TestContaPrograma::settingsWindowLeavesNoAdministrator()
{
    QFETCH(bool, comCofre);
    auto cofre = std::make_shared<CofreDeTeste>();
    // nullptr means no secret store at all, which is what sends the password to
    // SenhaGuardada::arquivo() in the second row.
    SenhaGuardada::usarCofre(comCofre ? cofre : nullptr);
    // An older installation: the administrator and its password in the file.
    QVERIFY(lerConfig().contains(QStringLiteral("Password=") + senhaAdministrador()));

    TformModuloConfigBanco janela([] {});
    janela.show();
    // The stored password is never shown back, and the field stays locked until bntAlterarSenha
    // unlocks it.
    QVERIFY(janela.ed_Password->text().isEmpty());  // never shown back
    QVERIFY(!janela.ed_Password->isEnabled());
    janela.bntAlterarSenha->click();
    QVERIFY(janela.ed_Password->isEnabled());
    QTest::keyClicks(janela.ed_Password, senhaAdministrador());
    MessageCatcher mensagens;
    janela.bntOK->click();
    // Exactly three messages are expected from one OK. They are joined with " | " so a failure
    // shows all of them.
    QVERIFY2(mensagens.texts().size() == 3, qPrintable(mensagens.texts().join(QStringLiteral(" | "))));

    const QString texto = lerConfig();
    const ConnectionSettings s = lidas();
    QVERIFY2(!texto.contains(QStringLiteral("SYSDBA"), Qt::CaseInsensitive), qPrintable(texto));
    QVERIFY2(!texto.contains(senhaAdministrador()), qPrintable(texto));
    QVERIFY(!texto.contains(QStringLiteral("Password="), Qt::CaseInsensitive));
    // The saved user carries this prefix, and its password is at least 16 characters long yet
    // appears nowhere in the file. Only the key under ChaveSenha= links the file to it.
    QVERIFY(s.user.startsWith(QStringLiteral("VELORA_SALAO_DADOS_")));
    QVERIFY(s.password.size() >= 16);
    QVERIFY2(!texto.contains(s.password), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("ChaveSenha=") + s.chaveSenha));

    const QString arquivoSenhas = SenhaGuardada::arquivo();
    // With a store, the password sits under its key and no password file is created, and the
    // second message is the store notice. Without one, the file exists with no group or other
    // permission bits, stays readable by its owner, and the second message names its native path.
    if (comCofre) {
        QCOMPARE(cofre->guardadas.at(s.chaveSenha), s.password);
        QVERIFY(!QFile::exists(arquivoSenhas));
        QCOMPARE(mensagens.texts().at(1), SenhaGuardada::aviso(SenhaGuardada::Local::Cofre));
    } else {
        QVERIFY(QFile::exists(arquivoSenhas));
        const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(arquivoSenhas) & outros, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(arquivoSenhas) & QFileDevice::ReadOwner);
        QVERIFY(mensagens.texts().at(1).contains(QDir::toNativeSeparators(arquivoSenhas)));
    }

    // Read back, it connects; the window opened again still shows no password.
    QSqlDatabase db = abrir(QStringLiteral("lida"), s);
    // Trimmed before comparing, so any padding the server adds to CURRENT_USER does not matter.
    QCOMPARE(SqlRunner::scalar(db, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(), s.user);
    TformModuloConfigBanco outra([] {});
    outra.show();
    QCOMPARE(outra.ed_User->text(), s.user);
    QVERIFY(outra.ed_Password->text().isEmpty());
    ParaVer::guardar(&outra, QStringLiteral("formModuloConfigBanco_usuario_proprio"));
}

// The program's user runs the upkeep and writes like the program does, backs up as RDB$ADMIN of
// its own database, and is refused another database on the same server and the users.
void TestContaPrograma::programUserDoesTheWorkAndNothingElse()
{
    // The test store is installed before criar, so no password file is needed for the program's
    // user.
    SenhaGuardada::usarCofre(std::make_shared<CofreDeTeste>());
    const ConnectionSettings administrador = lidas();
    // Made with the administrator's settings from the file. Only the returned conexao is used from
    // then on, and it must not be an administrator.
    const ContaDoPrograma::Resultado r = ContaDoPrograma::criar(administrador);
    QVERIFY(!r.conexao.usuarioAdministrador());

    QTemporaryDir outraPasta;
    QSqlDatabase outro;
    // A second database on the same server, holding one SEGREDO row. It is closed right away, so
    // only its file path is kept for the intrusion attempt.
    VERIFICAR_OK(TestDatabase::createFirebird(&outro, QStringLiteral("outro"), Engine::Server, outraPasta.path(),
                                              QStringLiteral("CREATE TABLE SEGREDO (X INTEGER);"
                                                             "INSERT INTO SEGREDO VALUES (42);")));
    const QString arquivoOutro = outro.databaseName();
    outro.close();

    // Opened under the name "Banco", which is the connection name the upkeep calls below are
    // given, so they run as the program's user.
    QSqlDatabase db = abrir(QStringLiteral("Banco"), r.conexao);
    // What the upkeep does to an older database, and the writes of a working day.
    SqlRunner::execute(db, QStringLiteral("ALTER TABLE CLIENTES DROP CLI_CREDITO"));
    QCOMPARE(repararBancoFramework(), QStringList());
    QVERIFY(funcaoFirebirdVerificarCamposTabelas(QStringLiteral("CLI_CREDITO"), QStringLiteral("CLIENTES"),
                                                 QStringLiteral("Banco")));
    SqlRunner::execute(db, QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:n)"), {{QStringLiteral("n"), QStringLiteral("ANA")}});
    SqlRunner::execute(db, QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'ANA MARIA' WHERE CLI_NOME = 'ANA'"));
    SqlRunner::execute(db, QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA) VALUES ('CORTE', 10)"));
    SqlRunner::execute(db, QStringLiteral("DELETE FROM CLIENTES WHERE CLI_NOME = 'ANA MARIA'"));

    // Not another database, not even as RDB$ADMIN; no user management.
    ConnectionSettings alheio = r.conexao;
    alheio.database = arquivoOutro;
    // Two tries: without a role, and asking for RDB$ADMIN. abrir must still connect (it throws
    // otherwise), but the SELECT must be refused. The inner block destroys the handle before drop,
    // so no copy of "intruso" is alive when it is removed.
    for (const QString& opcoes : {QString(), QStringLiteral("ROLE=RDB$ADMIN")}) {
        {
            const QSqlDatabase intruso = abrir(QStringLiteral("intruso"), alheio, opcoes);
            QVERIFY2(recusado(intruso, QStringLiteral("SELECT X FROM SEGREDO")), qPrintable(opcoes));
        }
        TestDatabase::drop(QStringLiteral("intruso"));
    }
    // Managing users, including the administrator, must fail with DatabaseError for the program's
    // user.
    QVERIFY(recusado(db, QStringLiteral("CREATE USER INTRUSO PASSWORD 'intruso123'")));
    QVERIFY(recusado(db, QStringLiteral("ALTER USER SYSDBA PASSWORD 'trocada123'")));
    QVERIFY(recusado(db, QStringLiteral("DROP USER SYSDBA")));
}

void TestContaPrograma::olderInstallationMigratesWhenAccepted_data()
{
    // permitido is what the callback given to oferecerMigracao returns, resposta is the button
    // MessageCatcher answers with, and migra is whether the file is expected to change.
    QTest::addColumn<bool>("permitido");
    QTest::addColumn<QMessageBox::StandardButton>("resposta");
    QTest::addColumn<bool>("migra");
    QTest::newRow("aceita") << true << QMessageBox::Yes << true;
    QTest::newRow("recusa: segue como está") << true << QMessageBox::No << false;
    QTest::newRow("sem Controle Total: nem pergunta") << false << QMessageBox::Yes << false;
}

void TestContaPrograma::olderInstallationMigratesWhenAccepted()
{
    QFETCH(bool, permitido);
    QFETCH(QMessageBox::StandardButton, resposta);
    QFETCH(bool, migra);
    SenhaGuardada::usarCofre(nullptr);
    // Kept so the rows that don't migrate can check that the file is byte for byte unchanged.
    const QString antes = lerConfig();
    formBanco = new TformBanco(Globais::CaminhoBancoPadrao);
    // The form connects with the older settings, which still name the administrator.
    formBanco->conectar();

    MessageCatcher mensagens(resposta);
    ContaDoPrograma::oferecerMigracao([permitido] { return permitido; });
    // Worked through the rows: accepted gives 2 messages, refused gives 1, and without permission
    // nothing is shown, so the count is 0.
    QCOMPARE(mensagens.messages.size(), permitido ? (migra ? 2 : 1) : 0);
    // Working on as it was, whatever the answer.
    QCOMPARE(SqlRunner::scalar(QSqlDatabase::database(QStringLiteral("Banco")), QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
    if (!migra) {
        QCOMPARE(lerConfig(), antes);
        return;
    }
    const QString texto = lerConfig();
    QVERIFY2(!texto.contains(QStringLiteral("SYSDBA"), Qt::CaseInsensitive), qPrintable(texto));
    QVERIFY(!texto.contains(senhaAdministrador()));
    // No store is installed here, so the last message names the password file.
    QVERIFY(mensagens.texts().last().contains(QDir::toNativeSeparators(SenhaGuardada::arquivo())));
    // Rebuilds the form from the rewritten file: delete it, drop "Banco", then connect anew. It
    // must connect, and as a user that is not the administrator.
    delete formBanco;
    formBanco = nullptr;
    TestDatabase::drop(QStringLiteral("Banco"));
    formBanco = new TformBanco(Globais::CaminhoBancoPadrao);
    formBanco->conectar();
    QVERIFY(formBanco->conectado());
    QVERIFY(!formBanco->configuracao().usuarioAdministrador());
    // Nothing more to offer.
    ContaDoPrograma::oferecerMigracao([] { return true; });
    QCOMPARE(mensagens.messages.size(), 2);
}

void TestContaPrograma::restoreAsksForTheRightsItLacks_data()
{
    // The four rows: role kept gives no prompt and the program's user restores; role removed with
    // the right password gives SYSDBA; a wrong password or giving up leaves no script.
    QTest::addColumn<bool>("semPapel");    // RDB$ADMIN taken away from the program's user
    QTest::addColumn<QString>("digitada");  // what is typed when the password is asked ("-": gives up)
    QTest::addColumn<QString>("usuario");   // who restores ("": nothing handed over)
    QTest::newRow("com os direitos: nada a pedir") << false << QString() << QStringLiteral("programa");
    QTest::newRow("sem eles: o administrador, só desta vez") << true << QStringLiteral("admin") << QStringLiteral("SYSDBA");
    QTest::newRow("senha errada") << true << QStringLiteral("errada") << QString();
    QTest::newRow("desistiu") << true << QStringLiteral("-") << QString();
}

// A restore the program's user may not do asks for the administrator's password there and then;
// it goes to that one script's environment, never into any file.
void TestContaPrograma::restoreAsksForTheRightsItLacks()
{
    QFETCH(bool, semPapel);
    QFETCH(QString, digitada);
    QFETCH(QString, usuario);
    SenhaGuardada::usarCofre(std::make_shared<CofreDeTeste>());
    const ConnectionSettings administrador = lidas();
    // The program's user is created and written into the settings file, so the restore below
    // starts from a migrated installation.
    const ContaDoPrograma::Resultado r = ContaDoPrograma::criar(administrador);
    IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
    ContaDoPrograma::gravar(config, r.conexao);
    if (semPapel) {
        // The revoke runs over an administrator connection held inside this block. The handle goes
        // out of scope before drop("admin").
        const QSqlDatabase admin = abrir(QStringLiteral("admin"), administrador);
        SqlRunner::execute(admin, QStringLiteral("REVOKE RDB$ADMIN FROM USER ") + r.conexao.user);
    }
    TestDatabase::drop(QStringLiteral("admin"));
    CriacaoBanco banco = CriacaoBanco::daConexao(r.conexao);
    // podeRestaurar is expected to be true exactly when the role was left in place.
    QCOMPARE(ContaDoPrograma::podeRestaurar(banco), !semPapel);

    const QString fbk = pasta->caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk"));
    // A copy of the shipped empty backup inside the test folder serves as the file to restore.
    QVERIFY(QFile::copy(QDir(PastaPrograma::pastaConstruida()).filePath(QStringLiteral("SALAO_DADOS_VAZIO.fbk")), fbk));
    // The row value "admin" stands for the real administrator password from the environment. Every
    // other value is typed literally, and "-" means the window is rejected.
    const QString senha = digitada == QLatin1String("admin") ? senhaAdministrador() : digitada;
    // Runs whenever the administrator-password window opens, and vezes counts how often that
    // happened.
    AoAbrir<TformModuloSenhaAdministrador> pedido([&](TformModuloSenhaAdministrador* janela) {
        if (senha == QLatin1String("-")) {
            janela->reject();
            return;
        }
        janela->ed_SenhaAdministrador->setText(senha);
        janela->bntOK->click();
    });
    // Any question asked during the restore is answered Yes.
    MessageCatcher mensagens(QMessageBox::Yes);
    try {
        // SilentAbort is swallowed, so a restore that gives up quietly still reaches the checks
        // below.
        iniciarRestauracao(banco, fbk, QStringLiteral("t"), QDateTime::currentDateTime());
    } catch (const SilentAbort&) {
    }
    // The password is asked for only when the role is gone, and then only once.
    QCOMPARE(pedido.vezes, semPapel ? 1 : 0);
    if (usuario.isEmpty()) {
        QVERIFY(scripts.isEmpty());
        return;
    }
    QCOMPARE(scripts.size(), 1);
    // For the SYSDBA row the script's ISC_USER is SYSDBA; for the "programa" row it is the
    // program's own user.
    const QString esperado = usuario == QLatin1String("SYSDBA") ? usuario : r.conexao.user;
    QCOMPARE(scripts[0].environment().value(QStringLiteral("ISC_USER")), esperado);
    // Asked for this restore only: the file still names the program's user, with no password.
    QVERIFY(!lerConfig().contains(senhaAdministrador()));
}

QTEST_MAIN(TestContaPrograma)
#include "tst_conta_programa.moc"
