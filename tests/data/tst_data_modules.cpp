/*
 * Checks the program's data modules against a freshly prepared app folder: connection settings
 * read from INI files, dataset creation and opening on the empty database, lookups and
 * master-detail links, ending by signal while connected, and the free query routines. Tests that
 * call AppFolder::redirect point it at a temporary directory and redirect it back to empty at the
 * end. Tests that need a database build an InstalledProgram for the engine under test and must
 * check its preparo result before connecting. Server-engine rows are filtered in init before each
 * row runs.
 */
#include "AppFolder.h"
#include "DatabaseError.h"
#include "MessageCatcher.h"
#include "PastaPrograma.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using Engine = TestDatabase::Engine;

namespace {

// Folder of the built program, taken from an environment variable; the default INI is copied from
// here into each temporary folder.
QString builtAppFolder() { return qEnvironmentVariable("VELORA_APP_DIR"); }

// Opens with Truncate, so the text written becomes the whole file even when one already exists.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// An app folder holding the installed files and a database restored from the empty backup.
struct InstalledProgram {
    // Members initialise in declaration order, so folder and database are built before
    // instalarBancoVazio runs in preparo's initialiser; declaring preparo above folder would call
    // into an unbuilt folder.
    explicit InstalledProgram(Engine engine) : preparo(folder.instalarBancoVazio(engine)) {}

    PastaPrograma folder{QString(), {QStringLiteral("temp.db"), QStringLiteral("config-padrao.ini")}};
    // Full path of the database file inside the folder, the file the tests connect to.
    QString database = folder.caminho(QStringLiteral("SALAO_DADOS.FDB"));
    Resultado preparo;  // checked by the test with VERIFICAR_OK
};

}  // namespace

class TestDataModules : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row of every test function; the macro decides which engine rows are
    // skipped.
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    // Each row gives the text of config-local.ini, where a null string means no file is written,
    // followed by the settings expected after loading. The word default in the database column is
    // replaced in the test by the app folder's own database path. Blank keys and a missing section
    // fall back to the defaults, and the last row shows section and key names matched in any case
    // and punctuation kept in the password.
    void connectionSettingsDefaults_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("database");
        QTest::newRow("no file") << QString() << "localhost" << "firebird-2.5" << "SYSDBA" << "plumbgold" << "0" << "default";
        QTest::newRow("no section") << "[Outras_Config]\nHostName=x\n"
                                    << "localhost" << "firebird-2.5" << "SYSDBA" << "plumbgold" << "0" << "default";
        QTest::newRow("empty keys") << "[Banco_Dados]\nHostName=\nPassword=\nPort=\n"
                                    << "localhost" << "firebird-2.5" << "SYSDBA" << "plumbgold" << "0" << "default";
        QTest::newRow("all set, any case") << "[banco_dados]\nhostname=srv\nProtocol=firebird-3.0\nUser=ANA\nPassword=s'e$cr%et\n"
                                              "Port=3051\nDatabase=C:\\dados\\SALAO.FDB\n"
                                           << "srv" << "firebird-3.0" << "ANA" << "s'e$cr%et" << "3051" << "C:\\dados\\SALAO.FDB";
    }
    // The default INI is copied first and the local file written beside it, so each row shows
    // which local values win over the defaults. The port is compared as text, with 0 when none is
    // given.
    void connectionSettingsDefaults()
    {
        QFETCH(QString, ini);
        QTemporaryDir dir;
        AppFolder::redirect(dir.path());
        QFile::copy(builtAppFolder() + QStringLiteral("/config-padrao.ini"), dir.filePath(QStringLiteral("config-padrao.ini")));
        if (!ini.isNull())
            writeFile(dir.filePath(QStringLiteral("config-local.ini")), ini);
        const QString defaultDb = AppFolder::filePath(QStringLiteral("SALAO_DADOS.FDB"));
        {
            // Scoped so the module is destroyed before the redirect is undone at the end.
            TformBanco banco(defaultDb);
            const ConnectionSettings& s = banco.configuracao();
            QTEST(s.hostName, "host");
            QTEST(s.protocol, "protocol");
            QTEST(s.user, "user");
            QTEST(s.password, "password");
            QTEST(s.port, "port");
            QFETCH(QString, database);
            QCOMPARE(s.database, database == QLatin1String("default") ? defaultDb : database);
            // Building the module only reads the settings; no connection is made until conectar.
            QVERIFY(!banco.conectado());
        }
        AppFolder::redirect({});
    }

    void portThatIsNotANumberStopsCreation()
    {
        QTemporaryDir dir;
        AppFolder::redirect(dir.path());
        writeFile(dir.filePath(QStringLiteral("config-local.ini")), QStringLiteral("[Banco_Dados]\nPort=abc\n"));
        // A Port that is not a number makes the constructor itself throw DatabaseError, so no
        // module object is produced.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TformBanco(dir.filePath(QStringLiteral("X.FDB"))));
        AppFolder::redirect({});
    }

    void everyDatasetOpensOnTheEmptyDatabase_data()
    {
        // One row per engine that TestDatabase offers.
        TestDatabase::addEngineRows();
    }
    void everyDatasetOpensOnTheEmptyDatabase()
    {
        QFETCH(Engine, engine);
        InstalledProgram program(engine);
        VERIFICAR_OK(program.preparo);
        // The file named here is not one the folder holds, yet the connection below must succeed.
        TformBanco banco(program.folder.caminho(QStringLiteral("ignored.FDB")));
        banco.conectar();
        QVERIFY(banco.conectado());
        // Datasets that carry SQL from creation. Each must exist, be closed until asked, open on
        // the empty tables and have a data source named with ds in place of its leading letter.
        const QStringList withText{"qConfiguracoes", "qClientes",     "qFornecedores", "qClientesGrupo", "qCaixa",
                                   "qFuncionarios",  "qReceber",      "qPagar",        "qFuncionariosPagamentos",
                                   "qEmpresa",       "qCaixaStatus",  "qPermissoes",   "qCaixaControle",
                                   "qTempReceber",   "qTempPagar"};
        for (const QString& name : withText) {
            auto* d = banco.findChild<Dataset*>(name);
            QVERIFY2(d, qPrintable(name));
            QVERIFY2(!d->isActive(), qPrintable(name));  // nothing opens at creation
            d->open();
            // mid(1) drops the leading q, so qClientes is paired with dsClientes.
            QVERIFY(banco.findChild<DataSource*>(QStringLiteral("ds") + name.mid(1)));
        }
        // Command datasets start with no SQL; the code sets it before each use, as with TempoQuery
        // below.
        for (const char* name : {"qExecuta", "qExecuta2", "qExecuta3", "TempoQuery"})
            QVERIFY(banco.findChild<Dataset*>(QLatin1String(name))->sql().isEmpty());
        // The status query yields one row even on an empty database, with a money field labelled
        // Lucro, and cannot be edited.
        QCOMPARE(banco.qCaixaStatus->recordCount(), 1);
        QCOMPARE(banco.qCaixaStatus->field("CAIXA_LUCRO").label, QStringLiteral("Lucro"));
        QCOMPARE(banco.qCaixaStatus->field("CAIXA_LUCRO").kind, FieldKind::Money);
        QVERIFY(banco.qCaixaStatus->isReadOnly());
        // Scratch tables are written through their table datasets.
        banco.qTempReceber->append();
        banco.qTempReceber->setValue("T_REC_CONTA", QStringLiteral("Parcela"));
        banco.qTempReceber->setValue("T_REC_DT_EMISSAO", QDate(2026, 12, 13));
        banco.qTempReceber->setValue("T_REC_HR_EMISSAO", QTime(10, 30));
        banco.qTempReceber->setValue("T_REC_VR_TOTAL", 99.9);
        banco.qTempReceber->post();
        // The scratch row posted above is removed by a raw DELETE; refresh then re-reads, so the
        // count drops to 0.
        banco.TempoQuery->setSql(QStringLiteral("DELETE FROM RECEBER_TEMP;"));
        banco.TempoQuery->execSql();
        banco.qTempReceber->refresh();
        QCOMPARE(banco.qTempReceber->recordCount(), 0);

        // Created closed; each opens on the real tables, a detail after its master.
        TformBancoExclusivo salao(&banco);
        for (const char* name : {"qServicosGrupos", "qAtendimentos", "qAtendimentosServicos", "qAtendimentosProdutos",
                                 "qAtendimentosPagamentos", "qAtendimentosServicosDetalhe", "qAtendimentosProdutosDetalhe",
                                 "qAtendimentosPagamentosDetalhe", "qProdutos", "qServicos", "qHorariosAgendados"}) {
            auto* d = salao.findChild<Dataset*>(QLatin1String(name));
            QVERIFY2(d && !d->isActive(), name);
            d->open();
            QVERIFY2(d->isActive(), name);
            // name + 1 skips the first character of the C string, so qProdutos is paired with
            // dsProdutos.
            QVERIFY(salao.findChild<DataSource*>(QStringLiteral("ds") + QLatin1String(name + 1)));
        }
    }

    void lookupsAndDetailsOnTheRealTables()
    {
        // Only the embedded engine is used, with one client and one receivable inserted through
        // the free routine; the client gets code 1, which the receivable points to.
        InstalledProgram program(Engine::Embedded);
        VERIFICAR_OK(program.preparo);
        TformBanco banco(program.database);
        banco.conectar();
        QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_CEP, CLI_CIDADE) VALUES (:n, '01310100', 'São Paulo')"),
                                   {{"n", QStringLiteral("Joana D'Arc")}}));
        QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                                                  "VALUES ('Venda', 1, CURRENT_DATE, CURRENT_TIME, 150.5)")));
        banco.qReceber->open();
        QCOMPARE(banco.qReceber->field("ClienteNome").label, QStringLiteral("Nome do Cliente"));
        // qClientes closed: the client's name and city are read by key.
        QCOMPARE(banco.qReceber->displayText("ClienteNome"), QStringLiteral("Joana D'Arc"));
        QCOMPARE(banco.qReceber->displayText("CLI_CIDADE"), QStringLiteral("São Paulo"));
        // Opening the client dataset must not change what the lookup fields show.
        banco.qClientes->open();
        QCOMPARE(banco.qReceber->displayText("ClienteNome"), QStringLiteral("Joana D'Arc"));
        QCOMPARE(banco.qReceber->displayText("CLI_CIDADE"), QStringLiteral("São Paulo"));
        QCOMPARE(banco.qReceber->field("CLI_CEP").editMask, QStringLiteral("99.999-999;0;_"));
        QCOMPARE(banco.qReceber->displayText("REC_VR_TOTAL"), QStringLiteral("R$ 150,50"));
        // The receivable is the first row, so its code 1 is shown padded to five digits as 00001.
        QCOMPARE(banco.qReceber->displayText("REC_CODIGO"), QStringLiteral("00001"));

        // Two attendances get codes 1 and 2; the service rows below give two services to
        // attendance 1 and one to attendance 2.
        for (int i = 0; i < 2; ++i)
            QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME) VALUES ('Cliente')")));
        const QStringList services{"1:Corte", "1:Escova", "2:Manicure"};
        for (const QString& s : services)
            QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                                                      "ASER_QUANTIDADE) VALUES (:a, 1, :n, 1)"),
                                       {{"a", s.section(':', 0, 0).toInt()}, {"n", s.section(':', 1)}}));
        TformBancoExclusivo salao(&banco);
        for (Dataset* d : {salao.qServicosGrupos, salao.qServicos, salao.qAtendimentos, salao.qAtendimentosServicos,
                           salao.qAtendimentosServicosDetalhe, salao.qAtendimentosProdutosDetalhe})
            d->open();
        // The detail follows the current attendance and shows its 2 services, while
        // qAtendimentosServicos is not filtered and shows all 3.
        salao.qAtendimentos->locate("ATE_CODIGO", 1);
        QCOMPARE(salao.qAtendimentosServicosDetalhe->recordCount(), 2);
        QCOMPARE(salao.qAtendimentosServicos->recordCount(), 3);
        salao.qAtendimentos->locate("ATE_CODIGO", 2);
        QCOMPARE(salao.qAtendimentosServicosDetalhe->recordCount(), 1);
        QCOMPARE(salao.qAtendimentosServicosDetalhe->text("ASER_NOME"), QStringLiteral("Manicure"));
        // No products were inserted, so the product detail is empty for any attendance.
        QCOMPARE(salao.qAtendimentosProdutosDetalhe->recordCount(), 0);
        QCOMPARE(salao.qServicos->field("GRUPO_NOME").label, QStringLiteral("Nome do Grupo"));
    }

    void terminationSignalEndsTheProgramWhileConnected()
    {
        InstalledProgram program(Engine::Embedded);
        VERIFICAR_OK(program.preparo);
        TformBanco banco(program.database);
        banco.conectar();
        // Raised on the first pass of the event loop started below.
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        // Exit code 7 makes the comparison fail instead of the test hanging when nothing ends the
        // loop.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });  // only if the signal was swallowed
        // exec returning 0 shows the signal ended the loop normally.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(banco.conectado());  // the data module closes it on its way out, not the signal
    }

    void freeQueryRoutinesSwallowErrors()
    {
        InstalledProgram program(Engine::Embedded);
        VERIFICAR_OK(program.preparo);
        TformBanco banco(program.database);
        banco.conectar();
        // Collects any message box the routines would show; it must stay empty, since errors here
        // are only reported by the return values.
        MessageCatcher catcher;
        // A query with no row and a query that does not parse both come back as an empty string.
        QCOMPARE(funcaoValorQuery(QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = -1")), QString());
        QCOMPARE(funcaoValorQuery(QStringLiteral("SELECT FROM NOTHING")), QString());
        QCOMPARE(funcaoValorQuery(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("0"));
        // Creating a table that already exists returns false; creating a new one returns true.
        QVERIFY(!funcaoExecutaQuery(QStringLiteral("CREATE TABLE CLIENTES (X INTEGER)")));
        QVERIFY(funcaoExecutaQuery(QStringLiteral("CREATE TABLE EXTRA_TESTE (X INTEGER)")));
        QVERIFY(catcher.messages.isEmpty());
        // A search text full of apostrophes and SQL is only a value.
        const QString hostile = QStringLiteral("'; DROP TABLE CLIENTES; --");
        // The text is bound as a parameter, so it matches no name and drops nothing; inserted the
        // same way, it is read back unchanged.
        QCOMPARE(funcaoValorQuery(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = :n"), {{"n", hostile}}),
                 QStringLiteral("0"));
        QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:n)"), {{"n", hostile}}));
        QCOMPARE(funcaoValorQuery(QStringLiteral("SELECT CLI_NOME FROM CLIENTES")), hostile);
    }
};

QTEST_MAIN(TestDataModules)
#include "tst_data_modules.moc"
