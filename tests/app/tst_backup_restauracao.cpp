// Backup and restore: the names of the day, the refusals, what the backup window and the closing
// routine hand over, and real round trips through the sh hand-over (a stub stands for the running
// program, the real executable checks the restored copy) on the embedded engine and the private
// server, plain and compressed.

#include "Acao.h"
#include "Avisos.h"
#include "CopiaDiaria.h"
#include "CopiasBackup.h"
#include "AppFolder.h"
#include "BackupRestauracao.h"
#include "ConnectionSettings.h"
#include "Controle.h"
#include "FileDialogService.h"
#include "PastaDocumentos.h"
#include "Globais.h"
#include "HandOver.h"
#include "IniFile.h"
#include "ManifestoBackup.h"
#include "MessageCatcher.h"
#include "PrimeiroParagrafo.h"
#include "RotacaoBackups.h"
#include "ProgramaComLogin.h"
#include "SchemaCatalogue.h"
#include "ShellQuote.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformInicial.h"
#include "TformModuloBackup.h"
#include "TravaArquivo.h"
#include "UsuarioPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <functional>

using TestDatabase::Engine;
// Registering the engine enum lets it be a QTest data column, so the data functions can add it
// with addColumn<Engine> and the tests can read it back with QFETCH.
Q_DECLARE_METATYPE(TestDatabase::Engine)

namespace {

// The stub that trocar writes, the verifier path taken from VELORA_APP_DIR and the RunningProgram
// handed to the script all use this one name, so they have to agree for the script to stop and
// restart the right file.
const QString Executavel = QStringLiteral("Velora_Salao_de_Beleza");
// Blank, apostrophe, accents and an ampersand: every naive quoting breaks on it.
const QString PastaHostil = QStringLiteral("Cópia d'Ana & Cia");

QString senhaServidor()
{
    // An unset variable and an empty one are treated the same: both fall back to the built-in
    // default password.
    const QString p = qEnvironmentVariable("VELORA_TEST_FB_PASSWORD");
    return p.isEmpty() ? QStringLiteral("masterkey") : p;
}

CriacaoBanco bancoDeTeste(Engine engine, const QString& arquivo)
{
    // Every test database is opened as SYSDBA. The embedded engine gets a one-letter placeholder
    // password. The server gets the real one from senhaServidor.
    CriacaoBanco b;
    b.usuario = QStringLiteral("SYSDBA");
    b.banco = arquivo;
    b.embutido = engine == Engine::Embedded;
    b.senha = b.embutido ? QStringLiteral("x") : senhaServidor();
    if (!b.embutido) {
        const QStringList hostPorta = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
        b.servidor = hostPorta.value(0);
        b.porta = hostPorta.value(1, QStringLiteral("0"));
    }
    return b;
}

QSqlDatabase abrir(const CriacaoBanco& b)
{
    // The connection mirrors the CriacaoBanco field by field. Only the protocol depends on the
    // engine: the embedded protocol constant, or firebird-3.0 for the server.
    ConnectionSettings s;
    s.database = b.banco;
    s.user = b.usuario;
    s.password = b.senha;
    s.protocol = b.embutido ? QLatin1String(ConnectionSettings::EmbeddedProtocol) : QStringLiteral("firebird-3.0");
    s.hostName = b.servidor;
    // An empty port is passed as "0", the same fallback bancoDeTeste uses when the server setting
    // has no port.
    s.port = b.porta.isEmpty() ? QStringLiteral("0") : b.porta;
    // Every helper in this file opens through the one name "ida_e_volta". Only one such connection
    // can be open at a time, and fechar must drop it before the next abrir.
    QSqlDatabase db = Connections::addFirebird(QStringLiteral("ida_e_volta"), s);
    Connections::open(db);
    return db;
}

void fechar()
{
    // Callers put the QSqlDatabase handle in an inner block and let it go before calling this. The
    // drop is meant to find no live handle of that name.
    TestDatabase::drop(QStringLiteral("ida_e_volta"));
}

void executar(const QSqlDatabase& db, const QString& sql)
{
    SqlRunner::execute(db, sql);
}

// Rows of every table, and the sums of the money columns of the cash, receivables and payables.
QMap<QString, QString> retrato(const QSqlDatabase& db)
{
    // Table row counts and column sums share one map, keyed by table name and by column name. Two
    // snapshots are therefore equal only when every table has the same number of rows and every
    // money column adds up to the same text.
    QMap<QString, QString> r;
    // The table list comes from the schema catalogue of the main database. A table added to the
    // schema enters every snapshot without touching this function.
    for (const TableDef& t : SchemaCatalogue::tables(SchemaDatabase::Main)) {
        const QString tabela = QLatin1String(t.name);
        r[tabela] = SqlRunner::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toString();
    }
    // Each entry pairs a table with a comma-separated list of its money columns. Adding a column
    // to a list is enough to have its sum compared too.
    for (const auto& [tabela, colunas] :
         {std::pair{"CAIXA", "CAIXA_ENTRADA,CAIXA_SAIDA,CAIXA_RJUROS,CAIXA_PJUROS,CAIXA_VCUSTO"},
          std::pair{"RECEBER", "REC_VR_TOTAL,REC_VR_RECEBIDO,REC_VR_CUSTO"},
          std::pair{"PAGAR", "PAG_VR_TOTAL,PAG_VR_PAGO,PAG_VR_CUSTO"}}) {
        for (const QString& coluna : QString::fromLatin1(colunas).split(QLatin1Char(','))) {
            // Sums are turned into text with SqlRunner::toText, so comparisons are exact text
            // equality. For example, 45.10 + 0.07 must come back as the same text 45.17, not as a
            // nearby floating value.
            r[coluna] = SqlRunner::toText(SqlRunner::scalar(
                db, QStringLiteral("SELECT SUM(%1) FROM %2").arg(coluna, QLatin1String(tabela))));
        }
    }
    return r;
}

void semear(const QSqlDatabase& db)
{
    // The seed leaves CLIENTES with 2 rows, CAIXA with 3 (checked in roundTrip), RECEBER 1 and
    // PAGAR 1. The cents such as 0.01, 0.02 and 0.07 make the sums depend on every decimal
    // surviving the trip. The doubled apostrophe and the accented names exercise SQL quoting and
    // non-ASCII text.
    for (const char* sql : {
             "INSERT INTO CLIENTES (CLI_NOME) VALUES ('JOANA D''ARC')",
             "INSERT INTO CLIENTES (CLI_NOME) VALUES ('MÁRCIA')",
             "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_RJUROS) VALUES ('CORTE', 45.10, 0.01)",
             "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_SAIDA, CAIXA_PJUROS) VALUES ('LUZ', 1234.56, 2.03)",
             "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VCUSTO) VALUES ('ESCOVA', 0.07, 0.02)",
             "INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_VR_RECEBIDO) "
             "VALUES ('CARNÊ 1/2', '2024-05-31', '10:00:00', 150.33, 50.11)",
             "INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_VR_TOTAL, PAG_VR_PAGO) "
             "VALUES ('ALUGUEL', '2024-05-31', '09:00:00', 999.99, 0.01)",
         })
        executar(db, QString::fromUtf8(sql));
}

void mudar(const QSqlDatabase& db)
{
    // All three changes move the snapshot. Dropping LUZ takes CAIXA from 3 rows to 2 and removes
    // 1234.56 from the CAIXA_SAIDA sum and 2.03 from CAIXA_PJUROS. So a snapshot taken after this
    // always differs from the seeded one, which roundTrip asserts before restoring.
    executar(db, QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CONTA = 'LUZ'"));
    // REC_VR_RECEBIDO goes from 50.11 to 150.33, changing a sum without changing any count.
    executar(db, QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = REC_VR_TOTAL"));
    // Adding a client changes the CLIENTES count, so a restore that lost or kept extra rows shows
    // up.
    executar(db, QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('DEPOIS DO BACKUP')"));
}

// gbak's own backup of `banco`, outside the program.
bool gbakBackup(const CriacaoBanco& banco, const QString& fbk)
{
    // This runs gbak directly, outside the program's hand-over. It makes reference backups for the
    // restore tests, and it is the outside tool expected to fail while this process holds the
    // embedded file.
    QProcess gbak;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The user and password go to gbak through the ISC_USER and ISC_PASSWORD environment
    // variables, not through its arguments.
    ambiente.insert(QStringLiteral("ISC_USER"), banco.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), banco.senha);
    gbak.setProcessEnvironment(ambiente);
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-b"), banco.destino(), fbk});
    // This reports success only when all three hold: gbak finished within 120 seconds, it exited
    // normally, and its exit code was 0. A timeout or a crash counts as failure.
    return gbak.waitForFinished(120000) && gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0;
}

// Another program attached to `banco` (isql), as another workstation or another copy of the
// program on the embedded file; it stays until its input closes.
void anexarOutroPrograma(QProcess& outro, const CriacaoBanco& banco)
{
    // The isql session receives its credentials the same way gbak does, through the environment.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), banco.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), banco.senha);
    outro.setProcessEnvironment(ambiente);
    // The function does not wait for the process to start; callers call waitForStarted themselves.
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), banco.destino()});
    // One query is written and the input is left open, so the session stays attached. The caller
    // ends it with closeWriteChannel and then waitForFinished.
    outro.write("SELECT COUNT(*) FROM CLIENTES;\n");
}

// A fake automatic copy of `dia` under the backups folder `pasta`, proven (with a manifest made
// at `feita`) or not.
QString copiaFalsa(const QString& pasta, const QDate& dia, bool provada, const QDateTime& feita = {})
{
    // The copy is laid out as the automatic backups are: <pasta>/<year>/<nomeProposto(dia)>.fbk.
    // For 2024-05-31 that is <pasta>/2024/velora_salao_de_beleza_1_0_backup_2024_05_31.fbk.
    const QString arquivo = QDir(pasta).filePath(dia.toString(QStringLiteral("yyyy")) + QLatin1Char('/')
                                                 + BackupRestauracao::nomeProposto(dia) + QStringLiteral(".fbk"));
    // The year subfolder may not exist yet.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    {
        // The file is closed at the end of this block, so its content is complete before its
        // SHA-256 is taken below.
        QFile f(arquivo);
        // The content "copia de YYYY-MM-DD" has the same length for every day. That is why
        // backupWindowListsTheCopiesAndRestoresOne expects one size on every row.
        if (f.open(QIODevice::WriteOnly))
            f.write("copia de " + dia.toString(Qt::ISODate).toLatin1());
    }
    // A proven copy gets a manifest beside it, carrying the hash of what was just written and the
    // time feita, or midnight of dia when feita is not given. An unproven copy has no manifest at
    // all, which is what the listings and the rotation count as unverified.
    if (provada) {
        ManifestoBackup m;
        m.data = feita.isValid() ? feita : dia.startOfDay();
        m.sha256 = ManifestoBackup::sha256De(arquivo);
        m.gravar(arquivo + ManifestoBackup::sufixoAoLado());
    }
    return arquivo;
}

// The empty salon database restored in an app folder under `base` whose name a shell would
// choke on, the program pointed at it; `erro` says why when it could not be laid out.
struct BancoNaPasta {
    // pasta ends with a slash, so arquivo and the other paths in the tests are built by plain
    // concatenation. The folder name PastaHostil runs every script through a path that naive
    // quoting would break.
    BancoNaPasta(Engine engine, const QTemporaryDir& base)
        : pasta(QDir(base.path()).filePath(PastaHostil) + QLatin1Char('/')), arquivo(pasta + QStringLiteral("SALAO_DADOS.FDB"))
    {
        // If the folder cannot be made, the constructor stops here: erro names the path and banco
        // stays default. Every caller checks erro before using the rest.
        if (!QDir().mkpath(pasta)) {
            erro = QStringLiteral("mkpath ") + pasta;
            return;
        }
        // The app folder is redirected before the database is restored. AppFolder::path, which
        // trocar uses for the stub and the restart marker, then points here, and the tests read
        // comando.log from this same folder.
        AppFolder::redirect(pasta);
        // An empty erro means the empty database was restored.
        erro = TestDatabase::restoreEmptyDatabase(engine, arquivo).erro();
        banco = bancoDeTeste(engine, arquivo);
    }

    // Ends with a slash.
    QString pasta;
    QString arquivo;
    CriacaoBanco banco;
    QString erro;
};

// The seed rows written, and every table as they left it.
QMap<QString, QString> semearERetratar(const CriacaoBanco& banco)
{
    QMap<QString, QString> semeado;
    {
        // The handle lives only inside this block, so it is gone when fechar drops the shared
        // connection.
        const QSqlDatabase db = abrir(banco);
        semear(db);
        semeado = retrato(db);
    }
    fechar();
    return semeado;
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    // A file that cannot be opened reads as an empty array. A comparison with a missing file
    // therefore fails on content rather than throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestBackupRestauracao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both tools must be on PATH before any test runs.
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty());
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty());
        // One program folder with a login is shared by the whole run. init points the app folder
        // back at it before every test.
        programa = std::make_unique<ProgramaComLogin>();
        VERIFICAR_OK(programa->preparo);
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("x"));
        // Employee 2 is the one backupWindowHandsOver expects to be refused for backup and
        // restore.
        programa->inserirFuncionario(2, QStringLiteral("ANA"), QStringLiteral("x"));
        // The default database path is set to the file in the shared program folder.
        Globais::CaminhoBancoPadrao = programa->pasta.caminho(QStringLiteral("SALAO_DADOS.FDB"));
    }
    void cleanupTestCase() { programa.reset(); }

    void init()
    {
        VELORA_SKIP_SERVER_ROWS();
        // Tests that build their own folder redirect the app folder, so each test starts from the
        // shared program folder again.
        AppFolder::redirect(programa->pasta.caminho());
        Globais::CodigoFuncionarioLogado = 1;
        // config-local.ini is rewritten with the embedded configuration before every test. Backup
        // paths and answers written by one test therefore do not carry into the next.
        programa->pasta.escrever(QStringLiteral("config-local.ini"), PastaPrograma::configEmbutido().toUtf8());
        capturados.clear();
        // By default hand-over scripts are only captured, and the launch reports success without
        // running anything. Tests that run scripts for real turn this off with redirectLaunch({})
        // first.
        HandOver::redirectLaunch([this](const QString&, const HandOverScript& script) {
            capturados << script;
            return true;
        });
    }
    void cleanup()
    {
        // Undoes the launch and file-dialog redirections of the test that just ran, and points the
        // app folder back at the shared program folder.
        HandOver::redirectLaunch({});
        FileDialogService::setHandler({});
        AppFolder::redirect(programa->pasta.caminho());
    }

    void namesOfTheDay();
    void backupRunsOnlyOnThisComputerWithNoOtherStation_data();
    void backupRunsOnlyOnThisComputerWithNoOtherStation();
    void scriptsQuoteThePathsAndHoldNoPassword();
    void backupWindowHandsOver();
    void closingRoutine_data();
    void closingRoutine();
    void chosenCopyFolder();
    void roundTrip_data();
    void roundTrip();
    void brokenBackupKeepsTheDatabase_data();
    void brokenBackupKeepsTheDatabase();
    void otherWorkstationsRefuseTheRestore();
    void ownSecondConnectionCounts();
    void restoreQuestionNamesTheBackup();
    void restoreNeverSwapsADatabaseInUse_data();
    void restoreNeverSwapsADatabaseInUse();
    void backupProvesItselfAndRestoreComparesIt_data();
    void backupProvesItselfAndRestoreComparesIt();
    void backupDifferentFromTheDatabaseIsRefused();
    void changedBackupIsRefusedBeforeRestoring();
    void rotationKeepsDailyWeeklyMonthly();
    void previousDatabasesKeepEveryOneOfTheLastDays();
    void everyRestoreKeepsThePreviousDatabase();
    void backupWindowListsThePreviousDatabases();
    void proofOfABackupSurvivesWhatFailsAfterIt_data();
    void proofOfABackupSurvivesWhatFailsAfterIt();
    void extraCopyNoticeUntilTheFolderIsBack();
    void automaticBackupPrunesAndCopiesOutside();
    void backupWindowListsTheCopiesAndRestoresOne();
    void ageOfTheLastVerifiedCopy_data();
    void ageOfTheLastVerifiedCopy();
    void dailyCopyWhileTheProgramHoldsTheDatabase_data();
    void dailyCopyWhileTheProgramHoldsTheDatabase();
    void programUserBacksUpRestoresAndCopies();

private:
    // A fresh IniFile is built on each call, so each read goes to config-local.ini as it currently
    // is, including what the windows themselves wrote.
    IniFile ini() const { return IniFile(programa->pasta.caminho(QStringLiteral("config-local.ini"))); }
    // Runs the script for real: a stub stands for the program it stops and starts again.
    void trocar(const HandOverScript& script);
    // A database of `engine` in a fresh app folder of `base`, seeded; its counts and sums.
    CriacaoBanco bancoSemeado(Engine engine, const QTemporaryDir& base, ManifestoBackup* contagem);
    // A backup of `banco` made and proven through the real hand-over; its outcome.
    HandOver::Outcome fazerBackup(BackupRestauracao::Backup& backup);

    std::unique_ptr<ProgramaComLogin> programa;
    // Filled by the launch redirection that init installs; cleared in init.
    QList<HandOverScript> capturados;
};

void TestBackupRestauracao::namesOfTheDay()
{
    // The base name, the day's proposed name and the automatic file path are all derived from the
    // date. The automatic file goes under backups/<year>/ in the program folder.
    const QDate dia(2024, 5, 31);
    QCOMPARE(BackupRestauracao::nomeBase(), QStringLiteral("velora_salao_de_beleza_1_0"));
    QCOMPARE(BackupRestauracao::nomeProposto(dia), QStringLiteral("velora_salao_de_beleza_1_0_backup_2024_05_31"));
    QCOMPARE(BackupRestauracao::arquivoAutomatico(dia),
             programa->pasta.caminho(QStringLiteral("backups/2024/velora_salao_de_beleza_1_0_backup_2024_05_31.fbk")));
}

void TestBackupRestauracao::backupRunsOnlyOnThisComputerWithNoOtherStation_data()
{
    QTest::addColumn<bool>("embutido");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<int>("outras");
    QTest::addColumn<QString>("recusa");

    // An empty refusal text in the rows below means the restore is allowed.
    const QString outroComputador = QStringLiteral("Faça a restauração no computador principal (servidor).");
    const QString outrasEstacoes = QStringLiteral("Feche o programa nas outras estações antes de restaurar.");
    QTest::newRow("embutido") << true << "" << 0 << "";
    QTest::newRow("servidor local") << false << "127.0.0.1" << 0 << "";
    QTest::newRow("localhost") << false << "localhost" << 0 << "";
    // The machine's own host name counts as this computer, just as the loopback address and
    // localhost do.
    QTest::newRow("nome deste computador") << false << QSysInfo::machineHostName() << 0 << "";
    QTest::newRow("outro computador") << false << "192.0.2.7" << 0 << outroComputador;
    QTest::newRow("outro computador por nome") << false << "servidor-do-salao.invalid" << 0 << outroComputador;
    // The server is local here, but 2 other connections are present. The other-stations refusal is
    // reached after the this-computer check has passed.
    QTest::newRow("outras estações") << false << "127.0.0.1" << 2 << outrasEstacoes;
}

void TestBackupRestauracao::backupRunsOnlyOnThisComputerWithNoOtherStation()
{
    QFETCH(bool, embutido);
    QFETCH(QString, servidor);
    QFETCH(int, outras);
    QFETCH(QString, recusa);

    // Only the embedded flag, the server and the count of other stations feed the refusal; every
    // other field stays default.
    CriacaoBanco b;
    b.embutido = embutido;
    b.servidor = servidor;
    QCOMPARE(BackupRestauracao::recusaRestauracao(b, outras), recusa);
}

void TestBackupRestauracao::scriptsQuoteThePathsAndHoldNoPassword()
{
    const QString pasta = QStringLiteral("/srv/") + PastaHostil + QLatin1Char('/');
    CriacaoBanco b;
    b.usuario = QStringLiteral("SYSDBA");
    // The password contains a blank, and the test checks it never appears in any generated script
    // text.
    b.senha = QStringLiteral("s3nh4 secreta");
    b.servidor = QStringLiteral("127.0.0.1");
    b.porta = QStringLiteral("3051");
    b.banco = pasta + QStringLiteral("SALAO_DADOS.FDB");

    BackupRestauracao::Backup backup;
    backup.banco = b;
    backup.arquivo = pasta + QStringLiteral("backups/cópia.fbk");
    // With pastaCopia set the backup script gains a fifth, Copy step. backupWindowHandsOver
    // expects four steps when no copy folder is given.
    backup.pastaCopia = QStringLiteral("/mnt/pen drive/");
    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = b;
    restauracao.arquivo = backup.arquivo;
    restauracao.verificador = pasta + Executavel;

    // The server's port is part of every target; the backup and its manifest take their names
    // together, and the copy comes only after that.
    const QList<ShellCommand> passos = backup.script().commands();
    // The five steps, in order: gbak into a .tmp name, Remove of the old manifest, two Moves (the
    // second landing on the manifest path), then the Copy.
    QCOMPARE(passos.size(), 5);
    // gbak gets -b -v -t, then the target as host/port:path, then an output path ending in .tmp.
    // The port is written into the target itself.
    QCOMPARE(passos[0].arguments, QStringList({QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-t"),
                                               QStringLiteral("127.0.0.1/3051:") + b.banco, backup.arquivo + QStringLiteral(".tmp")}));
    QCOMPARE(passos[1].kind, ShellCommand::Kind::Remove);
    QCOMPARE(passos[1].arguments, QStringList{backup.manifesto()});
    QCOMPARE(passos[2].kind, ShellCommand::Kind::Move);
    QCOMPARE(passos[3].kind, ShellCommand::Kind::Move);
    QCOMPARE(passos[3].arguments.last(), backup.manifesto());
    QCOMPARE(passos[4].kind, ShellCommand::Kind::Copy);
    // The restore's gbak writes beside the database, at its path plus .restaurando on the same
    // server target, and not over the database itself.
    QCOMPARE(restauracao.script().commands().first().arguments.last(),
             QStringLiteral("127.0.0.1/3051:") + b.banco + QStringLiteral(".restaurando"));

    // Each script is checked in both shells. The text must hold neither the password nor any -user
    // or -password switch, in any letter case. The 42 is only the process number needed to render
    // the text.
    for (const HandOverScript& script : {backup.script(), restauracao.script()}) {
        for (const ScriptShell shell : {ScriptShell::Sh, ScriptShell::Cmd}) {
            const QString texto = script.text(shell, {pasta, Executavel, 42});
            QVERIFY(!texto.contains(QStringLiteral("s3nh4")));
            QVERIFY(!texto.contains(QStringLiteral("-password"), Qt::CaseInsensitive));
            QVERIFY(!texto.contains(QStringLiteral("-user"), Qt::CaseInsensitive));
        }
        // The hostile folder reaches the sh text only through ShellQuote::sh, so the quoted form
        // of the backup path must appear there.
        QVERIFY(script.text(ScriptShell::Sh, {pasta, Executavel, 42}).contains(ShellQuote::sh(backup.arquivo)));
        // The password travels to the tools through the script's environment as ISC_PASSWORD
        // instead.
        QCOMPARE(script.environment().value(QStringLiteral("ISC_PASSWORD")), b.senha);
    }
}

void TestBackupRestauracao::backupWindowHandsOver()
{
    {
        // No folder used yet: the documents folder, never the folder the program runs in.
        QString oferecido;
        // Returning an empty string is the dialog's cancel. Here the test only records what the
        // dialog was first offered.
        FileDialogService::setHandler([&oferecido](const FileDialogRequest& r) {
            oferecido = r.pastaOuArquivo;
            return QString();
        });
        TformModuloBackup janela;
        janela.show();
        janela.bntBackup->click();
        // init left no Ultima_Pasta in the configuration, so the proposal is the documents folder
        // plus the day's name.
        QCOMPARE(oferecido, PastaDocumentos::caminho() + QLatin1Char('/') + BackupRestauracao::nomeProposto(QDate::currentDate()));
    }
    // Both settings are written before the window is built, because the window reads them when it
    // is shown; the next check confirms the copy folder reached its box.
    IniFile config = ini();
    config.writeString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico"), QStringLiteral("/mnt/pen drive/"));
    config.writeString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("/home/ana"));
    QList<FileDialogRequest> pedidos;
    QString resposta;
    FileDialogService::setHandler([&](const FileDialogRequest& r) {
        pedidos << r;
        return resposta;
    });
    MessageCatcher mensagens;

    TformModuloBackup janela;
    janela.show();
    QCOMPARE(janela.edCaminhoBackupAutomatico->text(), QStringLiteral("/mnt/pen drive/"));
    // Cancelled: nothing written, nothing handed over.
    janela.bntBackup->click();
    // A cancelled dialog counts as one request. The proposal combines the remembered folder with
    // the day's name, the filter offers both .fbk and .zip, and processaBackup stays off.
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos[0].pastaOuArquivo,
             QStringLiteral("/home/ana/") + BackupRestauracao::nomeProposto(QDate::currentDate()));
    QVERIFY(pedidos[0].filtro.contains(QStringLiteral("*.fbk")) && pedidos[0].filtro.contains(QStringLiteral("*.zip")));
    QVERIFY(!janela.processaBackup);
    QVERIFY(capturados.isEmpty() && mensagens.messages.isEmpty());

    // Chosen: the last folder remembered, the user told, no copy of a backup the user placed.
    resposta = programa->pasta.caminho(QStringLiteral("escolhida/meu backup"));
    QDir().mkpath(programa->pasta.caminho(QStringLiteral("escolhida")));
    janela.bntBackup->click();
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("O programa será fechado e executado o procedimento de backup.\r"
                                                           "Depois o programa será aberto novamente. Verifique se saiu "
                                                           "tudo como planejado!")});
    QCOMPARE(capturados.size(), 1);
    // Four steps and not five, because no copy folder is involved in a backup the user placed.
    QCOMPARE(capturados[0].commands().size(), 4);
    QCOMPARE(capturados[0].commands()[2].arguments.last(), resposta + QStringLiteral(".fbk"));
    QVERIFY(capturados[0].restart());
    // The remembered folder becomes the folder of the chosen file, without the file name.
    QCOMPARE(ini().readString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")),
             programa->pasta.caminho(QStringLiteral("escolhida")));

    // Another employee without the grant is refused; the closing routine's backup never is.
    Globais::CodigoFuncionarioLogado = 2;
    mensagens.messages.clear();
    janela.bntBackup->click();
    QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList{QStringLiteral("Você não tem permissão para executar esta ação.")});
    QCOMPARE(mensagens.messages[0].title, Globais::NomePrograma + QStringLiteral(" - Mensagem"));
    QCOMPARE(capturados.size(), 1);
    janela.bntRestore->click();
    // The restore button refuses employee 2 as well, adding a second message and handing nothing
    // over.
    QCOMPARE(mensagens.messages.size(), 2);

    // These two flags make the click behave as the closing routine's backup. It passes with
    // employee 2 still logged in, opens no dialog (pedidos stays at 2) and shows no message.
    janela.perguntarBackup = true;
    janela.pastaLocalAutomatica = true;
    janela.bntBackup->click();
    QCOMPARE(mensagens.messages.size(), 2);
    QCOMPARE(pedidos.size(), 2);
    QCOMPARE(capturados.size(), 2);
    const QList<ShellCommand> automatico = capturados[1].commands();
    const QString arquivo = BackupRestauracao::arquivoAutomatico(QDate::currentDate());
    // The program itself creates the year folder of the automatic file before handing over.
    QVERIFY(QFileInfo(QFileInfo(arquivo).absolutePath()).isDir());  // the year's folder, made by the program
    QCOMPARE(automatico.last().kind, ShellCommand::Kind::Copy);
    QCOMPARE(automatico.last().arguments, QStringList({arquivo, QStringLiteral("/mnt/pen drive/")}));
    // Unlike a backup the user chose, the automatic one does not reopen the program.
    QVERIFY(!capturados[1].restart());
}

void TestBackupRestauracao::closingRoutine_data()
{
    QTest::addColumn<QString>("pergunta");       // Outras_Config/ChecaPeguntarBackup
    QTest::addColumn<int>("resposta");           // answer to the question
    QTest::addColumn<QString>("escolhido");      // file chosen in the save dialog
    QTest::addColumn<bool>("perguntou");
    QTest::addColumn<bool>("automatico");

    // Only the exact lowercase "nao" skips the question in these rows. "Nao" is asked, and with No
    // it falls back to the automatic backup.
    QTest::newRow("nao: automático, sem perguntar") << "nao" << int(QMessageBox::No) << "" << false << true;
    QTest::newRow("Nao pergunta; Não: automático") << "Nao" << int(QMessageBox::No) << "" << true << true;
    // An empty setting asks. Yes followed by a chosen file opens one dialog and hands that backup
    // over after a notice.
    QTest::newRow("Sim: o usuário escolhe") << "" << int(QMessageBox::Yes) << "escolhido.zip" << true << false;
    // Yes followed by a cancelled dialog leaves nothing handed over.
    QTest::newRow("Sim e desistiu") << "sim" << int(QMessageBox::Yes) << "" << true << false;
}

void TestBackupRestauracao::closingRoutine()
{
    QFETCH(QString, pergunta);
    QFETCH(int, resposta);
    QFETCH(QString, escolhido);
    QFETCH(bool, perguntou);
    QFETCH(bool, automatico);

    ini().writeString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaPeguntarBackup"), pergunta);
    int dialogos = 0;
    FileDialogService::setHandler([&](const FileDialogRequest&) {
        ++dialogos;
        return escolhido.isEmpty() ? QString() : programa->pasta.caminho(escolhido);
    });
    MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
    // No-op login and terminar callbacks let the main form be built and closed with nothing else
    // started.
    TformInicial::Dependencias semInicio;
    semInicio.login = [] {};
    semInicio.terminar = [] {};
    TformInicial principal(semInicio);
    principal.show();
    // The close must go through in every row, whatever was asked or chosen.
    QVERIFY(principal.close());

    QVERIFY(!principal.isVisible());
    // The question, and the notice before a backup the user chose goes ahead.
    QCOMPARE(mensagens.messages.size(), (perguntou ? 1 : 0) + (escolhido.isEmpty() ? 0 : 1));
    if (perguntou)
        QCOMPARE(mensagens.messages[0].title, QStringLiteral("Realizar procedimento de Backup"));
    // The save dialog opens only on the user-chosen path.
    QCOMPARE(dialogos, automatico ? 0 : 1);
    // A script is handed over for the automatic backup, or when the user picked a file. None of
    // them restart the program.
    QCOMPARE(capturados.size(), automatico || !escolhido.isEmpty() ? 1 : 0);
    for (const HandOverScript& script : std::as_const(capturados))
        QVERIFY(!script.restart());

    // A program already ending for a hand-over asks nothing more.
    mensagens.messages.clear();
    TformInicial outra(semInicio);
    outra.show();
    // Running any hand-over, even an empty one, marks the program as ending, and a later close
    // asks nothing.
    HandOver::run(HandOverScript{});
    QVERIFY(outra.close());
    QVERIFY(mensagens.messages.isEmpty());
}

void TestBackupRestauracao::chosenCopyFolder()
{
    // The chosen folder has no trailing slash, and the window stores it and shows it with one
    // added.
    QString resposta = QStringLiteral("/mnt/pen drive");
    FileDialogService::setHandler([&](const FileDialogRequest&) { return resposta; });
    auto janela = std::make_unique<TformModuloBackup>();
    janela->show();
    janela->btnEscolherPasta->click();
    QCOMPARE(janela->edCaminhoBackupAutomatico->text(), QStringLiteral("/mnt/pen drive/"));
    QCOMPARE(ini().readString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico")), QStringLiteral("/mnt/pen drive/"));

    // Cancelled (a double-click on the box opens the same choice): the box empties, the setting stays.
    resposta.clear();
    QTest::mouseDClick(janela->edCaminhoBackupAutomatico, Qt::LeftButton);
    // Cancelling clears the box only. The new window built below shows the value that is still in
    // the configuration.
    QCOMPARE(janela->edCaminhoBackupAutomatico->text(), QString());
    janela = std::make_unique<TformModuloBackup>();
    janela->show();
    QCOMPARE(janela->edCaminhoBackupAutomatico->text(), QStringLiteral("/mnt/pen drive/"));
}

void TestBackupRestauracao::trocar(const HandOverScript& script)
{
    // Everything happens in the current app folder, where the script expects the program and where
    // the stub's restart marker is looked for.
    const QString pasta = AppFolder::path();
    // A marker left by an earlier call would end the wait below at once.
    QFile::remove(pasta + QStringLiteral("reiniciado.txt"));
    QFile stub(pasta + Executavel);
    QVERIFY(stub.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The stub has two roles. Started with "esperar", it sleeps 300 seconds and stands for the
    // running program. Started any other way, it creates reiniciado.txt, which marks that the
    // script started the program again.
    stub.write("#!/bin/sh\n[ \"$1\" = esperar ] && exec sleep 300\n: > reiniciado.txt\n");
    stub.close();
    // Without the owner-execute bit neither the test nor the script could start the stub.
    QVERIFY(stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner));

    QProcess rodando;
    rodando.start(pasta + Executavel, {QStringLiteral("esperar")});
    QVERIFY(rodando.waitForStarted());
    // The script is written with the stub's real process number, so it waits on and stops that
    // process before doing its work.
    const QString caminho = HandOver::write(script, RunningProgram{pasta, Executavel, rodando.processId()});
    QVERIFY(HandOver::launch(caminho, script));
    // Gbak and the verifier can be slow, so the restart is awaited for up to 180 seconds. The stub
    // must then be gone within 10 seconds more.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pasta + QStringLiteral("reiniciado.txt")), 180000);
    QTRY_COMPARE_WITH_TIMEOUT(rodando.state(), QProcess::NotRunning, 10000);
}

void TestBackupRestauracao::roundTrip_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("compactado");
    // Each Firebird engine gets two rows, a plain .fbk and a .zip one. The zip row's name is the
    // engine name followed by " zip".
    for (const Engine engine : TestDatabase::firebirdEngines()) {
        const QByteArray nome = TestDatabase::engineName(engine).toLatin1();
        QTest::newRow(nome.constData()) << engine << false;
        QTest::newRow((nome + " zip").constData()) << engine << true;
    }
}

void TestBackupRestauracao::roundTrip()
{
    QFETCH(Engine, engine);
    QFETCH(bool, compactado);

    // The capture installed by init is removed, so the scripts below really run through the
    // launcher.
    HandOver::redirectLaunch({});
    QTemporaryDir base;
    const BancoNaPasta instalado(engine, base);
    QVERIFY2(instalado.erro.isEmpty(), qPrintable(instalado.erro));
    const QString& pasta = instalado.pasta;
    const CriacaoBanco& banco = instalado.banco;
    const QMap<QString, QString> semeado = semearERetratar(banco);
    // Three CAIXA rows confirm the seed went in before any backup is taken.
    QCOMPARE(semeado.value(QStringLiteral("CAIXA")), QStringLiteral("3"));

    BackupRestauracao::Backup backup;
    backup.banco = banco;
    // The backup file sits inside the hostile folder and has a blank and an accent in its own
    // name. The extension alone chooses between a plain and a compressed backup.
    backup.arquivo = pasta + QStringLiteral("backups/cópia de maio") + (compactado ? QStringLiteral(".zip") : QStringLiteral(".fbk"));
    // The verifier is the real program from VELORA_APP_DIR, which checks the restored copy.
    backup.verificador = QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel);
    backup.preparar();
    trocar(backup.script());
    HandOver::Outcome resultado = HandOver::takeOutcome();
    // A failure message includes comando.log from the app folder, which holds what the script ran.
    QVERIFY2(resultado.success, qPrintable(resultado.text + lerArquivo(pasta + QStringLiteral("comando.log"))));
    QVERIFY(QFileInfo(backup.arquivo).size() > 0);
    // The temporary .tmp name is gone once the backup has taken its final name. For a zip, the
    // folder used to build it is gone too.
    QVERIFY(!QFile::exists(backup.arquivo + QStringLiteral(".tmp")));
    if (compactado)
        QVERIFY(!QFile::exists(backup.pastaTemporaria));

    {
        const QSqlDatabase db = abrir(banco);
        mudar(db);
        // The database must differ from the backup before restoring, or the equality checked after
        // the restore would prove nothing.
        QVERIFY(retrato(db) != semeado);
    }
    fechar();

    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = banco;
    restauracao.arquivo = backup.arquivo;
    restauracao.verificador = QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel);
    if (compactado)
        restauracao.arquivo = BackupRestauracao::extrairCompactado(backup.arquivo, &restauracao.pastaTemporaria);
    restauracao.preparar();
    trocar(restauracao.script());
    resultado = HandOver::takeOutcome();
    QVERIFY2(resultado.success, qPrintable(resultado.text + lerArquivo(pasta + QStringLiteral("comando.log"))));
    // The message names the file the old database was kept under, which must exist afterwards.
    // arquivoNovo, the restored file before the swap, must not remain.
    QCOMPARE(resultado.text, QStringLiteral("Restauração concluída. O banco de dados anterior foi guardado como \"%1\".")
                                 .arg(restauracao.arquivoAnterior()));
    {
        const QSqlDatabase db = abrir(banco);
        QCOMPARE(retrato(db), semeado);
    }
    fechar();
    QVERIFY(QFile::exists(restauracao.arquivoAnterior()));
    QVERIFY(!QFile::exists(restauracao.arquivoNovo()));
    if (compactado)
        QVERIFY(!QFile::exists(restauracao.pastaTemporaria));
}

void TestBackupRestauracao::brokenBackupKeepsTheDatabase_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("defeito");
    QTest::addColumn<QString>("falha");

    // Both failures must say the database was not changed. A damaged file fails inside gbak, while
    // a readable backup missing a trigger fails the verifier's check of the restored copy.
    const QString gbak = QStringLiteral("A restauração falhou (gbak); o banco de dados não foi alterado.");
    const QString incompleta = QStringLiteral("A cópia restaurada está incompleta ou danificada; o banco de dados não foi alterado.");
    for (const Engine engine : TestDatabase::firebirdEngines()) {
        const QByteArray nome = TestDatabase::engineName(engine).toLatin1();
        QTest::newRow((nome + " truncado").constData()) << engine << "truncado" << gbak;
        QTest::newRow((nome + " sem gatilho").constData()) << engine << "sem gatilho" << incompleta;
    }
}

void TestBackupRestauracao::brokenBackupKeepsTheDatabase()
{
    QFETCH(Engine, engine);
    QFETCH(QString, defeito);
    QFETCH(QString, falha);

    HandOver::redirectLaunch({});
    QTemporaryDir base;
    // This test uses a plain temporary folder, not the hostile name, and redirects the app folder
    // there so trocar and comando.log use it.
    const QString pasta = base.path() + QLatin1Char('/');
    AppFolder::redirect(pasta);
    const QString arquivo = pasta + QStringLiteral("SALAO_DADOS.FDB");
    VERIFICAR_OK(TestDatabase::restoreEmptyDatabase(engine, arquivo));
    const CriacaoBanco banco = bancoDeTeste(engine, arquivo);
    {
        const QSqlDatabase db = abrir(banco);
        semear(db);
        // For the missing-trigger case, the trigger is dropped before the backup is taken, so the
        // backup lacks it.
        if (defeito == QLatin1String("sem gatilho"))
            executar(db, QStringLiteral("DROP TRIGGER CAIXA_BI"));
    }
    fechar();
    const QString fbk = pasta + QStringLiteral("copia.fbk");
    QProcess gbak;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), banco.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), banco.senha);
    gbak.setProcessEnvironment(ambiente);
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-b"), banco.destino(), fbk});
    QVERIFY(gbak.waitForFinished(120000) && gbak.exitCode() == 0);
    if (defeito == QLatin1String("truncado"))
        QVERIFY(QFile::resize(fbk, QFileInfo(fbk).size() / 2));
    QMap<QString, QString> atual;
    {
        const QSqlDatabase db = abrir(banco);
        if (defeito == QLatin1String("sem gatilho"))
            executar(db, QStringLiteral("CREATE TRIGGER CAIXA_BI FOR CAIXA BEFORE INSERT AS BEGIN END"));
        mudar(db);
        // atual is the state the failed restore must leave untouched.
        atual = retrato(db);
    }
    fechar();

    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = banco;
    restauracao.arquivo = fbk;
    restauracao.verificador = QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel);
    restauracao.preparar();
    trocar(restauracao.script());
    // The restarted program tells what went wrong.
    mostrarResultadoDoComandoAnterior(nullptr);
    QVERIFY(formFuncaoExibirNotificacao);
    QCOMPARE(formFuncaoExibirNotificacao->palette().color(QPalette::Window),
             TformFuncaoExibirNotificacao::corDoTipo(QStringLiteral("danger")));
    QCOMPARE(controle<QLabel>(*formFuncaoExibirNotificacao, "lblMensagem")->text(), falha);
    // The notification window is deleted by hand, so a later test does not find one left over.
    delete formFuncaoExibirNotificacao;
    {
        const QSqlDatabase db = abrir(banco);
        QCOMPARE(retrato(db), atual);
    }
    fechar();
    // Neither the restored copy nor a kept-aside old database may remain after a refused swap.
    QVERIFY(!QFile::exists(restauracao.arquivoNovo()));
    QVERIFY(!QFile::exists(restauracao.arquivoAnterior()));
}

// Another workstation attached (an isql session of another process) stops the restore before
// anything is chosen; once it leaves, the restore goes on.
void TestBackupRestauracao::otherWorkstationsRefuseTheRestore()
{
    if (!TestDatabase::serverConfigured())
        QSKIP(TestDatabase::NoServerReason);
    QTemporaryDir base;
    const QString arquivo = QDir(base.path()).filePath(QStringLiteral("SALAO_DADOS.FDB"));
    VERIFICAR_OK(TestDatabase::restoreEmptyDatabase(Engine::Server, arquivo));
    const CriacaoBanco banco = bancoDeTeste(Engine::Server, arquivo);
    // This connection is the program's own, which outrasConexoes does not count.
    QSqlDatabase db = abrir(banco);

    QProcess outraEstacao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), banco.usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), banco.senha);
    outraEstacao.setProcessEnvironment(ambiente);
    // isql runs in another process, so its attachment counts as another workstation.
    outraEstacao.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), banco.destino()});
    QVERIFY(outraEstacao.waitForStarted());
    // Attachments can take a moment to show, so the count is polled for up to 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(BackupRestauracao::outrasConexoes(db), 1, 30000);

    MessageCatcher mensagens;
    // The refusal shows its message and then throws SilentAbort to end the action without a second
    // message.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, exigirRestauracaoPossivel(banco, &db, QStringLiteral("t")));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Feche o programa nas outras estações antes de restaurar.")});

    // Closing isql's input ends the session, and the count returns to 0.
    outraEstacao.closeWriteChannel();
    QVERIFY(outraEstacao.waitForFinished(30000));
    QTRY_COMPARE_WITH_TIMEOUT(BackupRestauracao::outrasConexoes(db), 0, 30000);
    // With nobody else attached, the call passes without throwing or adding a message.
    exigirRestauracaoPossivel(banco, &db, QStringLiteral("t"));
    QCOMPARE(mensagens.messages.size(), 1);
    // The handle is released before fechar drops the connection.
    db = QSqlDatabase();
    fechar();
}

// The program's own connections are no workstation of their own, but a second one of this
// process (same process number as ours) is still an attachment that keeps the file in use.
void TestBackupRestauracao::ownSecondConnectionCounts()
{
    if (!TestDatabase::serverConfigured())
        QSKIP(TestDatabase::NoServerReason);
    QTemporaryDir base;
    const QString arquivo = QDir(base.path()).filePath(QStringLiteral("SALAO_DADOS.FDB"));
    VERIFICAR_OK(TestDatabase::restoreEmptyDatabase(Engine::Server, arquivo));
    const CriacaoBanco banco = bancoDeTeste(Engine::Server, arquivo);
    QSqlDatabase db = abrir(banco);
    // The process's own first connection is not counted.
    QCOMPARE(BackupRestauracao::outrasConexoes(db), 0);
    {
        ConnectionSettings s;
        s.database = banco.banco;
        s.user = banco.usuario;
        s.password = banco.senha;
        s.protocol = QStringLiteral("firebird-3.0");
        s.hostName = banco.servidor;
        s.port = banco.porta;
        // The second connection is opened under another name, so fechar does not touch it, and it
        // is dropped separately below.
        QSqlDatabase segunda = Connections::addFirebird(QStringLiteral("segunda"), s);
        Connections::open(segunda);
        QCOMPARE(BackupRestauracao::outrasConexoes(db), 1);
        QCOMPARE(BackupRestauracao::conectados(db).size(), 1);
        // The single entry listed names this test's own process number, so the list identifies
        // connected parties by process.
        QVERIFY(BackupRestauracao::conectados(db).first().contains(
            QStringLiteral("processo %1").arg(QCoreApplication::applicationPid())));
    }
    TestDatabase::drop(QStringLiteral("segunda"));
    QTRY_COMPARE_WITH_TIMEOUT(BackupRestauracao::outrasConexoes(db), 0, 30000);
    db = QSqlDatabase();
    fechar();
}

// The backup window asks before it hands over, naming the backup and where the current
// database goes; No hands nothing over.
void TestBackupRestauracao::restoreQuestionNamesTheBackup()
{
    const QString fbk = programa->pasta.caminho(QStringLiteral("copia de maio.fbk"));
    // Any content will do. The question only reads the file's name, its time and whether a
    // manifest lies beside it.
    programa->pasta.escrever(QStringLiteral("copia de maio.fbk"), "qualquer");
    {
        QFile f(fbk);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The question reports the backup's date from the file's modification time, which is set
        // here to 2024-05-31 18:45.
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 5, 31), QTime(18, 45)), QFileDevice::FileModificationTime));
    }
    FileDialogService::setHandler([&](const FileDialogRequest&) { return fbk; });
    MessageCatcher mensagens(QMessageBox::No);
    TformModuloBackup janela;
    janela.show();
    janela.bntRestore->click();
    QCOMPARE(mensagens.messages.size(), 1);
    const QString pergunta = mensagens.messages[0].text;
    QVERIFY2(pergunta.contains(QStringLiteral("\"%1\"").arg(fbk)), qPrintable(pergunta));
    QVERIFY2(pergunta.contains(QStringLiteral("31/05/2024 às 18:45")), qPrintable(pergunta));
    QVERIFY2(pergunta.contains(QStringLiteral("sem manifesto")), qPrintable(pergunta));
    // The kept name is the database path plus .anterior_ followed by date and time fields
    // separated by underscores. The path is regex-escaped because the program folder may contain
    // special characters.
    const QRegularExpression guardado(QStringLiteral("guardado como \"(%1\\.anterior_\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2})\"")
                                          .arg(QRegularExpression::escape(janela.caminho)));
    QVERIFY2(guardado.match(pergunta).hasMatch(), qPrintable(pergunta));
    QCOMPARE(mensagens.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(capturados.isEmpty());

    // Yes: an older backup without a manifest is restored after a warning; the database goes
    // to the very name the question gave.
    mensagens.answers = {QMessageBox::Yes};
    janela.bntRestore->click();
    // Four messages in all: the earlier question, the repeated question, the missing-manifest
    // warning, and one more before the hand-over.
    QCOMPARE(mensagens.messages.size(), 4);
    QVERIFY(mensagens.messages[1].text.contains(QStringLiteral("sem manifesto")));
    QVERIFY(mensagens.messages[2].text.contains(QStringLiteral("não tem manifesto")));
    QCOMPARE(capturados.size(), 1);
    // The name is read from the question answered Yes. It must match a Move of the database in the
    // script, so the name shown is the one the swap uses.
    const QString nome = guardado.match(mensagens.messages[1].text).captured(1);
    QVERIFY2(!nome.isEmpty(), qPrintable(mensagens.messages[1].text));
    bool guardaComEsseNome = false;
    for (const ShellCommand& c : capturados[0].commands())
        guardaComEsseNome |= c.kind == ShellCommand::Kind::Move && c.arguments == QStringList({janela.caminho, nome});
    QVERIFY(guardaComEsseNome);
}

void TestBackupRestauracao::restoreNeverSwapsADatabaseInUse_data()
{
    // One row per engine.
    TestDatabase::addEngineRows();
}

// Another copy of the program on the embedded file, or a workstation that attached after the
// question was answered: the restore refuses at the swap, names who holds the database and
// leaves it as it was; once they leave, the same restore goes through.
void TestBackupRestauracao::restoreNeverSwapsADatabaseInUse()
{
    QFETCH(Engine, engine);

    HandOver::redirectLaunch({});
    QTemporaryDir base;
    const BancoNaPasta instalado(engine, base);
    QVERIFY2(instalado.erro.isEmpty(), qPrintable(instalado.erro));
    const QString& pasta = instalado.pasta;
    const QString& arquivo = instalado.arquivo;
    const CriacaoBanco& banco = instalado.banco;
    const QMap<QString, QString> semeado = semearERetratar(banco);
    const QString fbk = pasta + QStringLiteral("cópia.fbk");
    // The reference backup is made with gbak directly, leaving out the program's own backup path.
    QVERIFY(gbakBackup(banco, fbk));
    QMap<QString, QString> atual;
    {
        QSqlDatabase db = abrir(banco);
        mudar(db);
        atual = retrato(db);
        // Nobody else yet: the question before the file dialog lets the restore go on.
        exigirRestauracaoPossivel(banco, &db, QStringLiteral("t"));
    }
    fechar();

    QProcess outro;
    anexarOutroPrograma(outro, banco);
    QVERIFY(outro.waitForStarted());
    // On the embedded engine the proof of another holder is the file lock. On the server it is one
    // other attachment.
    if (banco.embutido) {
        QTRY_VERIFY_WITH_TIMEOUT(arquivoTravadoPorOutroProcesso(arquivo), 30000);
    } else {
        const QSqlDatabase db = abrir(banco);
        QTRY_COMPARE_WITH_TIMEOUT(BackupRestauracao::outrasConexoes(db), 1, 30000);
    }
    // The server branch's handle is gone at the end of its block, and the connection is dropped
    // before the restore runs.
    fechar();

    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = banco;
    restauracao.arquivo = fbk;
    restauracao.verificador = QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel);
    restauracao.preparar();
    trocar(restauracao.script());
    HandOver::Outcome resultado = HandOver::takeOutcome();
    const QString log = QString::fromUtf8(lerArquivo(pasta + QStringLiteral("comando.log")));
    QVERIFY2(!resultado.success, qPrintable(log));
    // The refusal comes at the swap itself and not at the question. The text must start by saying
    // nothing was changed.
    QVERIFY2(resultado.text.startsWith(QStringLiteral("O banco de dados está em uso e não foi substituído; nada foi alterado.")),
             qPrintable(resultado.text + log));
    // Who: the other program by its process number (and its address on the server).
    QVERIFY2(resultado.text.contains(QStringLiteral("Em uso por: ")), qPrintable(resultado.text + log));
    QVERIFY2(resultado.text.contains(QStringLiteral("isql-fb")), qPrintable(resultado.text));
    // The holder is named by the isql-fb program and its process number, and on the server also by
    // the loopback address it connected from.
    QVERIFY2(resultado.text.contains(QString::number(outro.processId())), qPrintable(resultado.text));
    if (!banco.embutido)
        QVERIFY2(resultado.text.contains(QStringLiteral("127.0.0.1")), qPrintable(resultado.text));
    // Nothing was swapped: no old database was kept aside and no restored copy was left behind.
    QVERIFY(!QFile::exists(restauracao.arquivoAnterior()));
    QVERIFY(!QFile::exists(restauracao.arquivoNovo()));

    outro.closeWriteChannel();
    QVERIFY(outro.waitForFinished(30000));
    {
        const QSqlDatabase db = abrir(banco);
        QCOMPARE(retrato(db), atual);
    }
    fechar();

    // preparar runs again on the same object before its script is reused.
    restauracao.preparar();
    trocar(restauracao.script());
    resultado = HandOver::takeOutcome();
    QVERIFY2(resultado.success, qPrintable(resultado.text + lerArquivo(pasta + QStringLiteral("comando.log"))));
    {
        const QSqlDatabase db = abrir(banco);
        QCOMPARE(retrato(db), semeado);
    }
    fechar();
    // The database kept aside opens again, with what it held.
    {
        // The kept-aside file is a complete database in its own right. Opening it shows the state
        // from before the restore.
        const QSqlDatabase db = abrir(bancoDeTeste(engine, restauracao.arquivoAnterior()));
        QCOMPARE(retrato(db), atual);
    }
    fechar();
}

CriacaoBanco TestBackupRestauracao::bancoSemeado(Engine engine, const QTemporaryDir& base, ManifestoBackup* contagem)
{
    // This also redirects the app folder into the new folder, so AppFolder::filePath in callers
    // points there.
    const BancoNaPasta instalado(engine, base);
    if (!instalado.erro.isEmpty())
        qWarning("%s", qPrintable(instalado.erro));
    const CriacaoBanco& banco = instalado.banco;
    {
        const QSqlDatabase db = abrir(banco);
        semear(db);
        // A third client, so CLIENTES has 3 rows. changedBackupIsRefusedBeforeRestoring looks for
        // this exact text inside the .fbk.
        executar(db, QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLIENTE DOIS')"));
        *contagem = ManifestoBackup::doBanco(db);
    }
    fechar();
    return banco;
}

HandOver::Outcome TestBackupRestauracao::fazerBackup(BackupRestauracao::Backup& backup)
{
    // Every backup made this way is checked by the real program. Callers must have removed the
    // launch capture first, or nothing runs.
    backup.verificador = QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel);
    backup.preparar();
    trocar(backup.script());
    return HandOver::takeOutcome();
}

void TestBackupRestauracao::backupProvesItselfAndRestoreComparesIt_data()
{
    roundTrip_data();
}

// The backup restores itself and writes what it holds; the restore compares the restored copy
// with that, and a manifest that does not match what the copy holds stops the swap.
void TestBackupRestauracao::backupProvesItselfAndRestoreComparesIt()
{
    QFETCH(Engine, engine);
    QFETCH(bool, compactado);

    HandOver::redirectLaunch({});
    QTemporaryDir base;
    ManifestoBackup contagem;
    const CriacaoBanco banco = bancoSemeado(engine, base, &contagem);
    // CLIENTES has 3 rows: the 2 seeded plus CLIENTE DOIS. CAIXA_ENTRADA sums 45.10 + 0.07 =
    // 45.17. PAGAR holds one row of 999.99.
    QCOMPARE(contagem.linhas.value(QStringLiteral("CLIENTES")), qint64(3));
    QCOMPARE(contagem.somas.value(QStringLiteral("CAIXA.CAIXA_ENTRADA")), QStringLiteral("45.17"));
    QCOMPARE(contagem.somas.value(QStringLiteral("PAGAR.PAG_VR_TOTAL")), QStringLiteral("999.99"));

    BackupRestauracao::Backup backup;
    backup.banco = banco;
    backup.arquivo = AppFolder::filePath(QStringLiteral("backups/cópia")) + (compactado ? QStringLiteral(".zip") : QStringLiteral(".fbk"));
    // With contagemDoBanco set, the backup's own restored copy is compared against these database
    // counts.
    backup.contagemDoBanco = contagem;
    const HandOver::Outcome feito = fazerBackup(backup);
    QVERIFY2(feito.success, qPrintable(feito.text + lerArquivo(AppFolder::filePath(QStringLiteral("comando.log")))));
    QVERIFY2(feito.text.endsWith(QStringLiteral("Backup verificado.")), qPrintable(feito.text));
    const auto manifesto = BackupRestauracao::manifestoDe(backup.arquivo);
    QVERIFY(manifesto);
    QCOMPARE(manifesto->linhas, contagem.linhas);
    QCOMPARE(manifesto->somas, contagem.somas);
    // The hash is kept as 64 characters, the hexadecimal form of a SHA-256.
    QCOMPARE(manifesto->sha256.size(), 64);
    QVERIFY(!QFile::exists(backup.pastaTemporaria));

    QMap<QString, QString> atual;
    {
        const QSqlDatabase db = abrir(banco);
        mudar(db);
        atual = retrato(db);
    }
    fechar();

    // What the manifest says must be what comes back: one sum changed in it stops the swap.
    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = banco;
    restauracao.arquivo = backup.arquivo;
    restauracao.verificador = backup.verificador;
    if (compactado)
        restauracao.arquivo = BackupRestauracao::extrairCompactado(backup.arquivo, &restauracao.pastaTemporaria);
    // For a compressed backup the manifest's path is inside the extracted folder. For a plain one
    // it sits beside the .fbk.
    restauracao.manifesto = BackupRestauracao::caminhoManifesto(restauracao.arquivo, restauracao.pastaTemporaria);
    ManifestoBackup adulterado = *manifesto;
    // Only one sum is altered, so the refusal text must list exactly that one difference, with
    // both values.
    adulterado.somas[QStringLiteral("CAIXA.CAIXA_ENTRADA")] = QStringLiteral("99.99");
    QVERIFY(adulterado.gravar(restauracao.manifesto));
    restauracao.preparar();
    const QString pastaExtraida = restauracao.pastaTemporaria;
    // The failing restore would otherwise remove the extracted folder, which the second attempt
    // needs.
    restauracao.pastaTemporaria.clear();  // kept for the second attempt
    trocar(restauracao.script());
    HandOver::Outcome resultado = HandOver::takeOutcome();
    QVERIFY(!resultado.success);
    QCOMPARE(resultado.text, QStringLiteral("A cópia restaurada não confere com o manifesto do backup; o banco de dados "
                                            "não foi alterado. Diferenças: soma de CAIXA.CAIXA_ENTRADA: 99.99 no backup, "
                                            "45.17 na cópia restaurada."));
    {
        const QSqlDatabase db = abrir(banco);
        QCOMPARE(retrato(db), atual);
    }
    fechar();

    // The true manifest goes back in place, and the kept extraction is reattached before the same
    // restore is tried again.
    QVERIFY(manifesto->gravar(restauracao.manifesto));
    restauracao.pastaTemporaria = pastaExtraida;
    restauracao.preparar();
    trocar(restauracao.script());
    resultado = HandOver::takeOutcome();
    QVERIFY2(resultado.success, qPrintable(resultado.text));
    {
        const QSqlDatabase db = abrir(banco);
        // After the successful restore, the counts taken from the database must equal those taken
        // before the backup.
        QCOMPARE(ManifestoBackup::doBanco(db).somas, contagem.somas);
        QCOMPARE(ManifestoBackup::doBanco(db).linhas, contagem.linhas);
    }
    fechar();
}

// Counts taken from the database before the backup that the backup does not hold: the backup is
// refused, says where it differs, and leaves no file behind.
void TestBackupRestauracao::backupDifferentFromTheDatabaseIsRefused()
{
    HandOver::redirectLaunch({});
    QTemporaryDir base;
    ManifestoBackup contagem;
    const CriacaoBanco banco = bancoSemeado(Engine::Embedded, base, &contagem);
    // The real database holds 3 clients, so saying 4 makes the backup's own check fail.
    contagem.linhas[QStringLiteral("CLIENTES")] = 4;
    BackupRestauracao::Backup backup;
    backup.banco = banco;
    backup.arquivo = AppFolder::filePath(QStringLiteral("cópia.fbk"));
    backup.contagemDoBanco = contagem;
    const HandOver::Outcome feito = fazerBackup(backup);
    QVERIFY(!feito.success);
    QCOMPARE(feito.text, QStringLiteral("O backup falhou (gbak) ou não se confirmou íntegro; o banco de dados não foi "
                                        "alterado. Backup não verificado: CLIENTES: 4 linhas no banco de dados, 3 no backup."));
    // A refused backup leaves neither the final file, nor its .tmp, nor a manifest.
    QVERIFY(!QFile::exists(backup.arquivo));
    QVERIFY(!QFile::exists(backup.arquivo + QStringLiteral(".tmp")));
    QVERIFY(!QFile::exists(backup.manifesto()));
}

// One letter changed inside the .fbk ("CLIENTE DOIS" -> "CLIENTE DOXS") is refused before
// anything is handed over; a backup without a manifest goes on after a warning.
void TestBackupRestauracao::changedBackupIsRefusedBeforeRestoring()
{
    HandOver::redirectLaunch({});
    QTemporaryDir base;
    ManifestoBackup contagem;
    const CriacaoBanco banco = bancoSemeado(Engine::Embedded, base, &contagem);
    BackupRestauracao::Backup backup;
    backup.banco = banco;
    backup.arquivo = AppFolder::filePath(QStringLiteral("cópia.fbk"));
    QVERIFY(fazerBackup(backup).success);

    QByteArray conteudo = lerArquivo(backup.arquivo);
    // The text sits in the .fbk as plain bytes, since the test finds it with indexOf.
    const qsizetype onde = conteudo.indexOf("CLIENTE DOIS");
    QVERIFY(onde >= 0);
    // Offset 10 into CLIENTE DOIS is the second I, so the text becomes CLIENTE DOXS. The file
    // keeps its size but no longer matches its hash.
    conteudo[onde + 10] = 'X';
    {
        QFile f(backup.arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    // The capture is put back because iniciarRestauracao would otherwise launch the script.
    HandOver::redirectLaunch([this](const QString&, const HandOverScript& script) {
        capturados << script;
        return true;
    });
    MessageCatcher mensagens;
    // The hash is checked before anything is handed over. The message names the file and the
    // action throws SilentAbort.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, iniciarRestauracao(banco, backup.arquivo, QStringLiteral("t")));
    QCOMPARE(mensagens.texts(),
             QStringList{QStringLiteral("O backup \"%1\" foi alterado depois de feito: o código de verificação (SHA-256) do "
                                        "arquivo .fbk não confere com o do manifesto. Nada foi restaurado.")
                             .arg(backup.arquivo)});
    QVERIFY(capturados.isEmpty());

    // Without a manifest there is nothing to compare, so the restore goes on after a warning and
    // hands over one script.
    QVERIFY(QFile::remove(backup.manifesto()));
    mensagens.messages.clear();
    iniciarRestauracao(banco, backup.arquivo, QStringLiteral("t"));
    QCOMPARE(mensagens.messages.size(), 2);
    QVERIFY(mensagens.messages[0].text.contains(QStringLiteral("não tem manifesto")));
    QCOMPARE(capturados.size(), 1);
}

// A year and a month of daily automatic copies, some days twice: 7 days, 4 weeks and 12 months
// stay; a copy without a manifest is never counted nor removed.
void TestBackupRestauracao::rotationKeepsDailyWeeklyMonthly()
{
    QTemporaryDir pasta;
    const QDate hoje(2024, 5, 31);
    const auto copia = [&](const QDate& dia, bool provada, const QString& sufixo = {}) {
        const QString arquivo = QDir(pasta.path()).filePath(dia.toString(QStringLiteral("yyyy")) + QLatin1Char('/')
                                                            + BackupRestauracao::nomeProposto(dia) + sufixo + QStringLiteral(".fbk"));
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        // An empty file is enough here. Both the copy and its manifest are only checked for
        // presence, and an empty manifest is expected to count as proven.
        QFile(arquivo).open(QIODevice::WriteOnly);
        if (provada)
            QFile(arquivo + ManifestoBackup::sufixoAoLado()).open(QIODevice::WriteOnly);
        return arquivo;
    };
    // 401 proven copies, one for each day from 400 days back through today.
    for (QDate d = hoje.addDays(-400); d <= hoje; d = d.addDays(1))
        copia(d, true);
    // A second file on day -380, with the _x suffix and no manifest, must be listed as unverified
    // and never removed.
    const QString semManifesto = copia(hoje.addDays(-380), false, QStringLiteral("_x"));
    Q_UNUSED(semManifesto);

    const QStringList removidos = RotacaoBackups::rodar(pasta.path());
    QList<QDate> ficaram;
    for (const RotacaoBackups::Copia& c : RotacaoBackups::copiasEm(pasta.path())) {
        if (c.verificada)
            ficaram << c.dia;
        else
            QCOMPARE(c.arquivo, semManifesto);
    }
    std::sort(ficaram.begin(), ficaram.end(), std::greater<>());
    // The kept count is Diarias + Semanais + Mensais; that is 7 + 4 + 12 = 23 if the constants
    // match the comment. All other proven copies are removed, 401 − 23 = 378.
    QCOMPARE(ficaram.size(), RotacaoBackups::Diarias + RotacaoBackups::Semanais + RotacaoBackups::Mensais);
    QCOMPARE(removidos.size(), 401 - ficaram.size());
    // The last 7 days; then one a week for 4 weeks, each in its own week; then one a month.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(ficaram[i], hoje.addDays(-i));
    QSet<int> semanas;
    for (int i = 7; i < 11; ++i)
        semanas.insert(ficaram[i].weekNumber());
    QCOMPARE(semanas.size(), 4);
    QSet<int> meses;
    for (int i = 11; i < ficaram.size(); ++i)
        meses.insert(ficaram[i].year() * 100 + ficaram[i].month());
    QCOMPARE(meses.size(), 12);
    for (const QString& r : removidos)
        QVERIFY(!QFile::exists(r + ManifestoBackup::sufixoAoLado()));
    // Run again: nothing more goes.
    QVERIFY(RotacaoBackups::rodar(pasta.path()).isEmpty());
}

// The databases restores kept aside, as names beside the database: every one of the last 7 days
// that have one stays (two restores on one day keep both), then the newest of 4 weeks and of 12
// months; the BANCO.anterior of earlier versions counts by its file's date; other files stay.
void TestBackupRestauracao::previousDatabasesKeepEveryOneOfTheLastDays()
{
    QTemporaryDir pasta;
    const QString banco = QDir(pasta.path()).filePath(QStringLiteral("SALAO_DADOS.FDB"));
    const QDate hoje(2024, 5, 31);
    const auto guardado = [&](const QDate& dia, const QTime& hora) {
        // nomeAnterior builds the kept-aside name from the database path and a time, so two times
        // on one day give two different names.
        const QString arquivo = RotacaoBackups::nomeAnterior(banco, QDateTime(dia, hora));
        QFile(arquivo).open(QIODevice::WriteOnly);
        return arquivo;
    };
    QStringList devemFicar;
    // Two a day for the last 7 days, both kept.
    for (int i = 0; i < 7; ++i)
        devemFicar << guardado(hoje.addDays(-i), QTime(9, 0)) << guardado(hoje.addDays(-i), QTime(17, 30));
    // Then 40 days back, twice a day: the newest of each of 4 weeks, then of 12 months.
    QStringList semanas;
    // Days 7 to 46 back, two each: 80 files. Only the 17:30 names are recorded, because only the
    // newest of a day is a candidate to stay.
    for (int i = 7; i < 47; ++i) {
        guardado(hoje.addDays(-i), QTime(9, 0));
        semanas << guardado(hoje.addDays(-i), QTime(17, 30));
    }
    // The legacy name has no date in it, so its modification time, three years back, is what
    // places it.
    const QString antigo = banco + QStringLiteral(".anterior");
    {
        QFile f(antigo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.setFileTime(QDateTime(hoje.addYears(-3), QTime(8, 0)), QFileDevice::FileModificationTime));
    }
    // A name that starts like a kept database but holds no date must stay untouched and uncounted.
    const QString outro = banco + QStringLiteral(".anterior_nao_e_data");
    QFile(outro).open(QIODevice::WriteOnly);

    // 14 recent files plus 80 older ones plus the legacy file give 95. The non-date name is not
    // among them.
    QCOMPARE(RotacaoBackups::anterioresDe(banco).size(), 14 + 80 + 1);
    RotacaoBackups::rodarAnteriores(banco);
    QStringList ficaram;
    for (const RotacaoBackups::Copia& c : RotacaoBackups::anterioresDe(banco))
        ficaram << c.arquivo;
    for (const QString& f : std::as_const(devemFicar))
        QVERIFY2(ficaram.contains(f), qPrintable(f));
    // 14 of the last days, 4 weeks, and months up to 12 (the legacy file is the oldest month).
    int semanais = 0;
    for (const QString& f : std::as_const(ficaram)) {
        if (!devemFicar.contains(f) && semanas.contains(f))
            ++semanais;
    }
    // At least 4 weekly picks. At most 4 plus 12 monthly ones among the 17:30 files, since the
    // legacy file can take the oldest month.
    QVERIFY2(semanais >= 4 && semanais <= 4 + 12, qPrintable(ficaram.join(QLatin1Char('\n'))));
    QVERIFY(ficaram.contains(antigo));
    QVERIFY(QFile::exists(outro));
    for (const QString& f : QDir(pasta.path()).entryList(QDir::Files)) {
        // Any 09:00 file that remains must be from the last 7 days. On older days only the 17:30
        // file may stay.
        if (f.endsWith(QStringLiteral("_09_00_00")))
            QVERIFY2(devemFicar.contains(QDir(pasta.path()).filePath(f)), qPrintable(f));  // an older one of its day
    }
    // A second run finds nothing more to remove.
    QVERIFY(RotacaoBackups::rodarAnteriores(banco).isEmpty());
}

// Two restores, one after the other, for real: the database from before the first and the one
// from before the second each keep their own name (date and time in it) and what they held,
// and the rotation that runs with the restore leaves both.
void TestBackupRestauracao::everyRestoreKeepsThePreviousDatabase()
{
    HandOver::redirectLaunch({});
    QTemporaryDir base;
    const BancoNaPasta instalado(Engine::Embedded, base);
    QVERIFY2(instalado.erro.isEmpty(), qPrintable(instalado.erro));
    const QString& pasta = instalado.pasta;
    const QString& arquivo = instalado.arquivo;
    const CriacaoBanco& banco = instalado.banco;
    const QMap<QString, QString> original = semearERetratar(banco);
    const QString fbk1 = pasta + QStringLiteral("um.fbk");
    // fbk1 holds the seeded state and fbk2, taken after mudar, holds the changed one.
    QVERIFY(gbakBackup(banco, fbk1));
    QMap<QString, QString> mudado;
    {
        const QSqlDatabase db = abrir(banco);
        mudar(db);
        mudado = retrato(db);
    }
    fechar();
    const QString fbk2 = pasta + QStringLiteral("dois.fbk");
    QVERIFY(gbakBackup(banco, fbk2));
    // Kept by restores of the last days; one day of 40 days ago had two, the older surplus.
    const QDate hoje = QDate::currentDate();
    QStringList dias;
    // Kept-aside files for each of the last 6 days, at noon, must all survive the rotation that
    // runs with the restores.
    for (int i = 1; i < 7; ++i) {
        dias << RotacaoBackups::nomeAnterior(arquivo, QDateTime(hoje.addDays(-i), QTime(12, 0)));
        QFile(dias.last()).open(QIODevice::WriteOnly);
    }
    // On day -40 there are two files. Only the 20:00 one, the newer of its day, is expected to
    // stay.
    const QString velhoCedo = RotacaoBackups::nomeAnterior(arquivo, QDateTime(hoje.addDays(-40), QTime(8, 0)));
    const QString velhoTarde = RotacaoBackups::nomeAnterior(arquivo, QDateTime(hoje.addDays(-40), QTime(20, 0)));
    QFile(velhoCedo).open(QIODevice::WriteOnly);
    QFile(velhoTarde).open(QIODevice::WriteOnly);

    QStringList guardados;
    for (const auto& [fbk, hora] : {std::pair{fbk1, QTime(0, 0, 1)}, std::pair{fbk2, QTime(0, 0, 2)}}) {
        BackupRestauracao::Restauracao restauracao;
        restauracao.banco = banco;
        restauracao.arquivo = fbk;
        // The fixed times one second apart give the two restores different kept-aside names on the
        // same day.
        restauracao.momento = QDateTime(hoje, hora);
        restauracao.verificador = QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel);
        restauracao.preparar();
        trocar(restauracao.script());
        const HandOver::Outcome resultado = HandOver::takeOutcome();
        QVERIFY2(resultado.success, qPrintable(resultado.text + lerArquivo(pasta + QStringLiteral("comando.log"))));
        QCOMPARE(resultado.text, QStringLiteral("Restauração concluída. O banco de dados anterior foi guardado como \"%1\".")
                                     .arg(restauracao.arquivoAnterior()));
        guardados << restauracao.arquivoAnterior();
    }
    QCOMPARE(guardados.size(), 2);
    QVERIFY(guardados[0] != guardados[1]);
    // The first restore kept the live changed state aside and put back the seeded one. The second
    // kept the seeded state aside and put back the changed one. So guardados[0] holds mudado,
    // guardados[1] holds original, and the live database ends as mudado.
    for (const auto& [guardado, esperado] : {std::pair{guardados[0], mudado}, std::pair{guardados[1], original}}) {
        {
            const QSqlDatabase db = abrir(bancoDeTeste(Engine::Embedded, guardado));
            QCOMPARE(retrato(db), esperado);
        }
        fechar();
    }
    {
        const QSqlDatabase db = abrir(banco);
        QCOMPARE(retrato(db), mudado);
    }
    fechar();
    for (const QString& d : std::as_const(dias))
        QVERIFY2(QFile::exists(d), qPrintable(d));
    QVERIFY(QFile::exists(velhoTarde));
    QVERIFY(!QFile::exists(velhoCedo));
}

// The databases restores kept aside show among the copies, by date, as what they are; they are
// no backups, so "Restaurar esta cópia..." stays off for them.
void TestBackupRestauracao::backupWindowListsThePreviousDatabases()
{
    // The database of the shared program folder. The window lists kept-aside files beside it.
    const QString banco = programa->banco->configuracao().database;
    const QString primeiro = RotacaoBackups::nomeAnterior(banco, QDateTime(QDate(2024, 5, 31), QTime(10, 0, 5)));
    const QString segundo = RotacaoBackups::nomeAnterior(banco, QDateTime(QDate(2024, 5, 31), QTime(10, 20, 0)));
    // These files sit in the shared program folder, so they are removed even when a check fails,
    // before the next test.
    const auto limpar = qScopeGuard([&] {
        QFile::remove(primeiro);
        QFile::remove(segundo);
        QDir(CopiasBackup::pastaAutomatica()).removeRecursively();
    });
    for (const QString& f : {primeiro, segundo})
        QFile(f).open(QIODevice::WriteOnly);
    // One proven copy from 2024-05-30 at 18:00, older than both kept-aside files.
    const QString copia = copiaFalsa(CopiasBackup::pastaAutomatica(), QDate(2024, 5, 30), true,
                                     QDateTime(QDate(2024, 5, 30), QTime(18, 0)));

    TformModuloBackup janela;
    janela.show();
    QTableWidget* grade = controle<QTableWidget>(janela, "gradeCopias");
    QPushButton* restaurar = controle<QPushButton>(janela, "bntRestaurarCopia");
    // Three rows, newest first: the two kept-aside files of 31/05, then the copy of 30/05.
    QCOMPARE(grade->rowCount(), 3);
    const QString onde = QDir::toNativeSeparators(QFileInfo(banco).absolutePath())
                         + QStringLiteral(" (banco de dados guardado numa restauração)");
    for (const auto& [linha, data] : {std::pair{0, "31/05/2024 10:20"}, std::pair{1, "31/05/2024 10:00"}}) {
        // Times are shown to the minute, so 10:00:05 appears as 10:00.
        QCOMPARE(grade->item(linha, 0)->text(), QString::fromLatin1(data));
        QCOMPARE(grade->item(linha, 2)->text(), QStringLiteral("Não se aplica"));
        QCOMPARE(grade->item(linha, 3)->text(), onde);
        grade->selectRow(linha);
        // Neither kept-aside row may enable the restore button.
        QVERIFY(!restaurar->isEnabled());
    }
    QCOMPARE(grade->item(2, 2)->text(), QStringLiteral("Sim"));
    grade->selectRow(2);
    QVERIFY(restaurar->isEnabled());
    // The copy's row carries its file path in Qt::UserRole, which the restore uses.
    QCOMPARE(grade->item(2, 0)->data(Qt::UserRole).toString(), copia);
}

void TestBackupRestauracao::proofOfABackupSurvivesWhatFailsAfterIt_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("pasta da cópia extra inexistente") << "pasta extra";
    QTest::newRow("segundo backup do dia recusado") << "recusado";
}

// A proven backup stays proven whatever fails after it: a missing extra-copy folder is reported
// as such and touches nothing in the backups folder (the copy keeps its manifest, counts as the
// last verified one, is pruned by the rotation and restored with its content checked); a later
// backup of the same name that fails leaves the earlier one and its manifest as they were.
void TestBackupRestauracao::proofOfABackupSurvivesWhatFailsAfterIt()
{
    QFETCH(QString, caso);
    HandOver::redirectLaunch({});
    QTemporaryDir base;
    ManifestoBackup contagem;
    const CriacaoBanco banco = bancoSemeado(Engine::Embedded, base, &contagem);
    const QString backups = CopiasBackup::pastaAutomatica();
    // The automatic backups folder lives in the app folder that bancoSemeado just redirected. It
    // is emptied when the test ends.
    const auto limpar = qScopeGuard([&] { QDir(backups).removeRecursively(); });
    const QDate hoje = QDate::currentDate();

    BackupRestauracao::Backup backup;
    backup.banco = banco;
    backup.arquivo = BackupRestauracao::arquivoAutomatico(hoje);
    backup.contagemDoBanco = contagem;
    backup.pastaRodizio = backups;
    if (caso == QLatin1String("pasta extra")) {
        // Twenty proven copies from the days before today; with today's backup the rotation has 21
        // to consider.
        for (QDate d = hoje.addDays(-20); d < hoje; d = d.addDays(1))
            copiaFalsa(backups, d, true);
        // This folder is never created, so the copy step fails after the backup has been written
        // and proven.
        backup.pastaCopia = QDir(base.path()).filePath(QStringLiteral("pen drive ausente")) + QLatin1Char('/');
        const HandOver::Outcome feito = fazerBackup(backup);
        QVERIFY(!feito.success);
        // The message keeps the proven backup separate from the failed copy, naming both the
        // backup file and the missing folder.
        QVERIFY2(feito.text.startsWith(QStringLiteral("O backup foi gravado e verificado em \"%1\", mas a cópia extra não "
                                                      "foi feita: a pasta \"%2\" não existe ou não permite gravação.")
                                           .arg(backup.arquivo, backup.pastaCopia)),
                 qPrintable(feito.text));
        // The rotation ran (surplus copies went) and counts today's copy as proven.
        const QList<RotacaoBackups::Copia> ficaram = RotacaoBackups::copiasEm(backups);
        // Fewer than 21 remain, so the rotation still ran, and today's copy is among the verified
        // ones.
        QVERIFY(ficaram.size() < 21);
        QVERIFY(std::any_of(ficaram.begin(), ficaram.end(),
                            [&](const RotacaoBackups::Copia& c) { return c.arquivo == backup.arquivo && c.verificada; }));
    } else {
        QVERIFY(fazerBackup(backup).success);
        const QByteArray manifesto = lerArquivo(backup.manifesto());
        const QByteArray fbk = lerArquivo(backup.arquivo);
        BackupRestauracao::Backup segundo = backup;
        // The second backup, under the same automatic name, is told there is one more client than
        // the database holds, so its check must fail.
        segundo.contagemDoBanco->linhas[QStringLiteral("CLIENTES")] += 1;
        QVERIFY(!fazerBackup(segundo).success);
        // The earlier backup and its manifest keep their exact bytes after the failed one.
        QCOMPARE(lerArquivo(backup.manifesto()), manifesto);
        QCOMPARE(lerArquivo(backup.arquivo), fbk);
    }
    QVERIFY(!QFile::exists(backup.arquivo + QStringLiteral(".tmp")));

    const auto manifesto = ManifestoBackup::ler(backup.manifesto());
    QVERIFY(manifesto);
    QCOMPARE(manifesto->sha256, ManifestoBackup::sha256De(backup.arquivo));
    const QList<CopiasBackup::Copia> copias = CopiasBackup::listar(backups, {});
    QCOMPARE(copias.first().arquivo, backup.arquivo);
    QVERIFY(copias.first().verificada);
    // The last verified time reported equals the time written in the manifest.
    QCOMPARE(CopiasBackup::ultimaVerificada(copias), manifesto->data);

    // Restored, its content is compared with the manifest.
    HandOver::redirectLaunch([this](const QString&, const HandOverScript& script) {
        capturados << script;
        return true;
    });
    MessageCatcher mensagens;
    iniciarRestauracao(banco, backup.arquivo, QStringLiteral("t"));
    QCOMPARE(capturados.size(), 1);
    bool comparado = false;
    for (const ShellCommand& c : capturados[0].commands())
        comparado |= c.arguments.value(0) == QLatin1String("--comparar-manifesto");
    QVERIFY(comparado);
}

// The member functions defined below are still the slots declared in the class above, so they run
// even though the entry point comes first.
QTEST_MAIN(TestBackupRestauracao)
#include "tst_backup_restauracao.moc"

// A missing extra folder is named in the notices panel; once it is back the newest proven copy
// goes there (with its manifest) and the notice leaves.
void TestBackupRestauracao::extraCopyNoticeUntilTheFolderIsBack()
{
    const QString backups = CopiasBackup::pastaAutomatica();
    const auto limpar = qScopeGuard([&] { QDir(backups).removeRecursively(); });
    const QDate hoje = QDate::currentDate();
    // Two proven copies and an unproven one for today. Only the newest proven copy, yesterday's,
    // may go to the extra folder.
    copiaFalsa(backups, hoje.addDays(-2), true);
    const QString ultima = copiaFalsa(backups, hoje.addDays(-1), true);
    copiaFalsa(backups, hoje, false);  // unproven: never the one copied
    QTemporaryDir base;
    const QString pen = QDir(base.path()).filePath(QStringLiteral("pen drive"));
    // The extra folder is configured but does not exist yet.
    ini().writeString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico"), pen + QLatin1Char('/'));

    TformInicial::Dependencias semInicio;
    semInicio.login = [] {};
    semInicio.terminar = [] {};
    TformInicial principal(semInicio);
    // chamarAvisos refreshes the panel. Its label names the configured folder, trailing slash
    // included.
    chamarAvisos();
    QCOMPARE(principal.lbCopiaExtra->text(), QStringLiteral("A cópia extra não foi feita: pasta %1/ indisponível").arg(pen));
    QVERIFY(principal.lbCopiaExtra->isVisibleTo(principal.panelAvisos));

    QVERIFY(QDir().mkpath(pen));
    // The next refresh after the folder appears makes the copy and hides the notice.
    chamarAvisos();
    QVERIFY(!principal.lbCopiaExtra->isVisibleTo(principal.panelAvisos));
    const QString la = QDir(pen).filePath(QFileInfo(ultima).fileName());
    QCOMPARE(lerArquivo(la), lerArquivo(ultima));
    QVERIFY(ManifestoBackup::ler(la + ManifestoBackup::sufixoAoLado()));
    // Two files: the copied .fbk and its manifest.
    QCOMPARE(QDir(pen).entryList(QDir::Files).size(), 2);

    // Gone again, with the copy already there: still no copy of a newer one can be made.
    copiaFalsa(backups, hoje, true);
    QVERIFY(QDir(pen).removeRecursively());
    // A newer proven copy now exists and the folder is gone again, so the notice returns.
    chamarAvisos();
    QVERIFY(principal.lbCopiaExtra->isVisibleTo(principal.panelAvisos));
}

// The automatic backup, run for real: once proven it prunes the backups folder (old fixture
// copies, 7/4/12 kept, itself among them) and lands with its manifest in the extra folder.
void TestBackupRestauracao::automaticBackupPrunesAndCopiesOutside()
{
    // The window hands the rotation of the backups folder to the automatic backup only.
    IniFile config = ini();
    config.writeString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico"), QStringLiteral("/mnt/pen/"));
    {
        TformModuloBackup janela;
        janela.perguntarBackup = true;
        janela.pastaLocalAutomatica = true;
        janela.bntBackup->click();
        // Only the closing routine's automatic backup is handed over by this click, and it alone
        // carries the --rodar-backups step on the automatic folder.
        QCOMPARE(capturados.size(), 1);
        QStringList rodizio;
        for (const ShellCommand& c : capturados[0].commands()) {
            if (c.arguments.value(0) == QLatin1String("--rodar-backups"))
                rodizio = c.arguments;
        }
        QCOMPARE(rodizio, QStringList({QStringLiteral("--rodar-backups"), CopiasBackup::pastaAutomatica()}));
    }
    // The window may have made the year folder in the shared program folder; it is removed before
    // the real run.
    QDir(CopiasBackup::pastaAutomatica()).removeRecursively();

    HandOver::redirectLaunch({});
    QTemporaryDir base;
    ManifestoBackup contagem;
    const CriacaoBanco banco = bancoSemeado(Engine::Embedded, base, &contagem);
    const QString backups = CopiasBackup::pastaAutomatica();
    const QDate hoje = QDate::currentDate();
    // 500 proven fake copies before today, far more than the rotation keeps.
    for (QDate d = hoje.addDays(-500); d < hoje; d = d.addDays(1))
        copiaFalsa(backups, d, true);
    const QString semManifesto = copiaFalsa(backups, hoje.addDays(-3), false);
    const QString extra = QDir(base.path()).filePath(QStringLiteral("pen drive"));
    QVERIFY(QDir().mkpath(extra));

    BackupRestauracao::Backup backup;
    backup.banco = banco;
    backup.arquivo = BackupRestauracao::arquivoAutomatico(hoje);
    backup.contagemDoBanco = contagem;
    backup.pastaRodizio = backups;
    backup.pastaCopia = extra + QLatin1Char('/');
    // The real backup proves itself, then rotates the folder, then copies itself to the extra
    // folder.
    const HandOver::Outcome feito = fazerBackup(backup);
    QVERIFY2(feito.success, qPrintable(feito.text + lerArquivo(AppFolder::filePath(QStringLiteral("comando.log")))));

    QList<QDate> ficaram;
    for (const RotacaoBackups::Copia& c : RotacaoBackups::copiasEm(backups)) {
        if (c.verificada)
            ficaram << c.dia;
    }
    std::sort(ficaram.begin(), ficaram.end(), std::greater<>());
    QCOMPARE(ficaram.size(), RotacaoBackups::Diarias + RotacaoBackups::Semanais + RotacaoBackups::Mensais);
    // Today's new copy is the newest kept. The seventh is six days back, so each of the last 7
    // days survives.
    QCOMPARE(ficaram.first(), hoje);
    QCOMPARE(ficaram[6], hoje.addDays(-6));
    QVERIFY(QFile::exists(backup.arquivo));
    QVERIFY(QFile::exists(semManifesto));  // an unproven copy is never the rotation's to remove

    const QString la = QDir(extra).filePath(QFileInfo(backup.arquivo).fileName());
    QCOMPARE(lerArquivo(la), lerArquivo(backup.arquivo));
    // The script copies the .fbk; its manifest follows at the next look from the program.
    QCOMPARE(CopiasBackup::avisoCopiaExtra(backups, extra), QString());
    QCOMPARE(lerArquivo(la + ManifestoBackup::sufixoAoLado()), lerArquivo(backup.manifesto()));
}

// The copies of the backups folder and of the extra folder, newest first, each with its date,
// size, proof and folder; "Restaurar esta cópia..." asks first and hands the chosen one over.
void TestBackupRestauracao::backupWindowListsTheCopiesAndRestoresOne()
{
    const QString backups = CopiasBackup::pastaAutomatica();
    const auto limpar = qScopeGuard([&] { QDir(backups).removeRecursively(); });
    QTemporaryDir extra;
    // The extra folder comes from the configuration, with a trailing slash.
    ini().writeString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico"), extra.path() + QLatin1Char('/'));
    const QString antiga = copiaFalsa(backups, QDate(2024, 5, 30), true, QDateTime(QDate(2024, 5, 30), QTime(18, 5)));
    const QString semProva = copiaFalsa(backups, QDate(2024, 5, 31), false);
    {
        QFile f(semProva);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A copy without a manifest is dated by its file time, set here to 31/05 09:00.
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 5, 31), QTime(9, 0)), QFileDevice::FileModificationTime));
    }
    const QString fora = copiaFalsa(extra.path(), QDate(2024, 6, 1), true, QDateTime(QDate(2024, 6, 1), QTime(20, 30)));
    const QString foraPlano = QDir(extra.path()).filePath(QFileInfo(fora).fileName());
    // The proven copy is moved, with its manifest, from the year subfolder to the top of the extra
    // folder, where the listing is expected to find it.
    QVERIFY(QFile::rename(fora, foraPlano) && QFile::rename(fora + ManifestoBackup::sufixoAoLado(), foraPlano + ManifestoBackup::sufixoAoLado()));

    TformModuloBackup janela;
    janela.show();
    QTableWidget* grade = controle<QTableWidget>(janela, "gradeCopias");
    QPushButton* restaurar = controle<QPushButton>(janela, "bntRestaurarCopia");
    QCOMPARE(grade->rowCount(), 3);
    // The window must fit a 1280 by 720 screen.
    QVERIFY(janela.width() <= 1280 && janela.height() <= 720);
    const auto linha = [grade](int l) {
        QStringList t;
        for (int c = 0; c < grade->columnCount(); ++c)
            t << grade->item(l, c)->text();
        return t;
    };
    // Every fake copy has the same size, formatted for pt-BR.
    const QString tamanho = QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(QFileInfo(antiga).size());
    // The date comes from the manifest when there is one, and from the file time otherwise. Proof
    // is shown as Sim or Não, and the folder in native separators.
    QCOMPARE(linha(0), QStringList({QStringLiteral("01/06/2024 20:30"), tamanho, QStringLiteral("Sim"), QDir::toNativeSeparators(extra.path())}));
    QCOMPARE(linha(1), QStringList({QStringLiteral("31/05/2024 09:00"), tamanho, QStringLiteral("Não"),
                                    QDir::toNativeSeparators(QFileInfo(semProva).absolutePath())}));
    QCOMPARE(linha(2), QStringList({QStringLiteral("30/05/2024 18:05"), tamanho, QStringLiteral("Sim"),
                                    QDir::toNativeSeparators(QFileInfo(antiga).absolutePath())}));
    // With no row selected the restore button is off.
    QVERIFY(!restaurar->isEnabled());

    // No to the question: nothing handed over.
    grade->selectRow(2);
    QVERIFY(restaurar->isEnabled());
    {
        MessageCatcher mensagens{QMessageBox::No};
        restaurar->click();
        QCOMPARE(mensagens.messages.size(), 1);
        QVERIFY(mensagens.messages[0].text.startsWith(QStringLiteral("Restaurar o backup \"%1\"?").arg(antiga)));
        QVERIFY(mensagens.messages[0].text.contains(QStringLiteral("Feito em 30/05/2024 às 18:05")));
        QVERIFY(capturados.isEmpty());
    }
    {
        MessageCatcher mensagens{QMessageBox::Yes};
        restaurar->click();
        QVERIFY2(capturados.size() == 1, qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        // The script's first step names the chosen file as its third argument.
        QCOMPARE(capturados[0].commands().first().arguments.value(2), antiga);
    }
    // Escape on the grid closes the window.
    QTest::keyClick(grade, Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
}

void TestBackupRestauracao::ageOfTheLastVerifiedCopy_data()
{
    QTest::addColumn<int>("diasProvada");  // age of the newest proven copy; -1: none
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("vermelho");

    // The label turns red with no proven copy at all, or when the newest proven one is more than 7
    // days old: 7 days stays normal, 8 is red.
    QTest::newRow("nenhuma") << -1 << "Nenhuma cópia de segurança verificada" << true;
    QTest::newRow("hoje") << 0 << "Última cópia verificada: hoje [%1]" << false;
    QTest::newRow("ontem") << 1 << "Última cópia verificada: há 1 dia [%1]" << false;
    QTest::newRow("7 dias") << 7 << "Última cópia verificada: há 7 dias [%1]" << false;
    QTest::newRow("8 dias") << 8 << "Última cópia verificada: há 8 dias [%1]" << true;
}

// The notices panel tells how old the newest proven copy is; an unproven newer one does not count.
void TestBackupRestauracao::ageOfTheLastVerifiedCopy()
{
    QFETCH(int, diasProvada);
    QFETCH(QString, texto);
    QFETCH(bool, vermelho);

    const QString backups = CopiasBackup::pastaAutomatica();
    const auto limpar = qScopeGuard([&] { QDir(backups).removeRecursively(); });
    const QDate hoje = QDate::currentDate();
    // An unproven copy dated today is always present; a newer unproven copy must not count.
    copiaFalsa(backups, hoje, false);
    // A proven copy 30 days old is always present, older than the one each row adds.
    copiaFalsa(backups, hoje.addDays(-30), true);
    QDateTime feita;
    if (diasProvada >= 0) {
        feita = QDateTime(hoje.addDays(-diasProvada), QTime(7, 45));
        copiaFalsa(backups, feita.date(), true, feita);
    } else {
        // The none row wipes the folder and keeps only today's unproven copy.
        QDir(backups).removeRecursively();
        copiaFalsa(backups, hoje, false);
    }

    TformInicial::Dependencias semInicio;
    semInicio.login = [] {};
    semInicio.terminar = [] {};
    TformInicial principal(semInicio);
    chamarAvisos();
    // For the none row feita is invalid and its text is empty; that row's text has no placeholder
    // anyway.
    QCOMPARE(principal.lbUltimaCopia->text(), texto.arg(feita.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    QCOMPARE(principal.lbUltimaCopia->styleSheet().contains(QStringLiteral("red")), vermelho);
    // With no extra-folder problem in these cases, the extra-copy label stays hidden.
    QVERIFY(principal.lbCopiaExtra->isHidden());
}

// The day's copy is made by the engine inside this process while it holds the embedded file
// (the backup tool could not open it), on a worker thread; it proves itself, is pruned with the
// others and lands in the extra folder; the next start of the day makes none.
void TestBackupRestauracao::dailyCopyWhileTheProgramHoldsTheDatabase_data()
{
    TestDatabase::addEngineRows();
}

void TestBackupRestauracao::dailyCopyWhileTheProgramHoldsTheDatabase()
{
    QFETCH(Engine, engine);
    QTemporaryDir base;
    ManifestoBackup contagem;
    const CriacaoBanco banco = bancoSemeado(engine, base, &contagem);
    const QString extra = QDir(base.path()).filePath(QStringLiteral("pen drive"));
    QVERIFY(QDir().mkpath(extra));
    IniFile(AppFolder::filePath(QStringLiteral("config-local.ini")))
        .writeString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico"), extra);
    const QDate hoje = QDate::currentDate();
    for (QDate d = hoje.addDays(-500); d < hoje; d = d.addDays(1))
        copiaFalsa(CopiasBackup::pastaAutomatica(), d, true);
    // With older copies but none for today, a daily copy is needed.
    QVERIFY(CopiaDiaria::necessaria(hoje));

    // This handle stays open through the whole copy, as the running program would hold the
    // database.
    const QSqlDatabase db = abrir(banco);  // held, as the running program holds it
    if (banco.embutido)
        QVERIFY(!gbakBackup(banco, QDir(base.path()).filePath(QStringLiteral("de fora.fbk"))));
    bool terminou = false;
    bool ok = false;
    QString texto;
    // iniciar returns at once. The callback later reports whether it worked and the text, so the
    // wait below polls terminou.
    QVERIFY(CopiaDiaria::iniciar(banco, [&](bool sucesso, const QString& t) {
        terminou = true;
        ok = sucesso;
        texto = t;
    }, QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel)));
    // While one copy runs, a second start is refused.
    QVERIFY(!CopiaDiaria::iniciar(banco, [](bool, const QString&) {}));  // one at a time
    QTRY_VERIFY_WITH_TIMEOUT(terminou, 180000);
    QVERIFY2(ok, qPrintable(texto));
    QVERIFY2(texto.endsWith(QStringLiteral("Backup verificado.")), qPrintable(texto));
    // The held connection still works after the copy.
    QVERIFY(SqlRunner::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt() == 3);  // still in use
    fechar();

    const QString arquivo = BackupRestauracao::arquivoAutomatico(hoje);
    const auto manifesto = ManifestoBackup::ler(arquivo + ManifestoBackup::sufixoAoLado());
    QVERIFY(manifesto);
    QCOMPARE(manifesto->linhas, contagem.linhas);
    QCOMPARE(manifesto->somas, contagem.somas);
    QCOMPARE(manifesto->sha256, ManifestoBackup::sha256De(arquivo));
    QVERIFY(!QFile::exists(arquivo + QStringLiteral(".tmp")));
    // Every copy in the folder is proven, so exactly the kept count remains, today's included.
    QCOMPARE(RotacaoBackups::copiasEm(CopiasBackup::pastaAutomatica()).size(),
             RotacaoBackups::Diarias + RotacaoBackups::Semanais + RotacaoBackups::Mensais);
    QCOMPARE(lerArquivo(QDir(extra).filePath(QFileInfo(arquivo).fileName())), lerArquivo(arquivo));
    // Once today's copy exists, it is not needed again and a new start is refused.
    QVERIFY(!CopiaDiaria::necessaria(hoje));
    QVERIFY(!CopiaDiaria::iniciar(banco, [](bool, const QString&) {}));

    // A database the engine cannot read leaves nothing behind and says so.
    CriacaoBanco ausente = banco;
    ausente.banco += QStringLiteral(".ausente");
    const QDate amanha = hoje.addDays(1);
    // fazer runs the same copy synchronously and reports failure by throwing std::runtime_error.
    try {
        CopiaDiaria::fazer(ausente, amanha, QDir(qEnvironmentVariable("VELORA_APP_DIR")).filePath(Executavel));
        QFAIL("a copy of a missing database was reported made");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("A cópia do dia")), e.what());
    }
    // For the failed day, neither the final file nor its .tmp is left.
    QVERIFY(!QFile::exists(BackupRestauracao::arquivoAutomatico(amanha)));
    QVERIFY(!QFile::exists(BackupRestauracao::arquivoAutomatico(amanha) + QStringLiteral(".tmp")));
}

// The program's own user alone, never the administrator: a backup, a restore over the database
// the administrator made (created by that user, swapped under its RDB$ADMIN role), a second
// restore over its own copy, and the day's copy through the engine's services.
void TestBackupRestauracao::programUserBacksUpRestoresAndCopies()
{
    if (!TestDatabase::serverConfigured())
        QSKIP(TestDatabase::NoServerReason);
    HandOver::redirectLaunch({});
    QTemporaryDir base;
    const BancoNaPasta instalado(Engine::Server, base);
    QVERIFY2(instalado.erro.isEmpty(), qPrintable(instalado.erro));
    const QMap<QString, QString> semeado = semearERetratar(instalado.banco);
    CriacaoBanco banco = instalado.banco;
    {
        const QSqlDatabase admin = abrir(banco);
        // The program's user is made by the administrator, with a name derived from the database
        // and a generated password. From here on every step uses that user alone.
        banco.usuario = UsuarioPrograma::nomePara(banco.banco, QStringLiteral("recepcao"));
        banco.senha = UsuarioPrograma::gerarSenha();
        UsuarioPrograma::preparar(admin, banco.usuario, banco.senha);
    }
    fechar();

    BackupRestauracao::Backup backup;
    backup.banco = banco;
    backup.arquivo = instalado.pasta + QStringLiteral("backups/do programa.fbk");
    const HandOver::Outcome feito = fazerBackup(backup);
    QVERIFY2(feito.success, qPrintable(feito.text + lerArquivo(instalado.pasta + QStringLiteral("comando.log"))));

    for (int vez = 0; vez < 2; ++vez) {
        {
            const QSqlDatabase db = abrir(banco);
            // Confirms the session really runs as the program's user.
            QCOMPARE(SqlRunner::scalar(db, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(),
                     banco.usuario);
            mudar(db);
        }
        fechar();
        BackupRestauracao::Restauracao restauracao;
        restauracao.banco = banco;
        restauracao.arquivo = backup.arquivo;
        restauracao.verificador = backup.verificador;
        // An empty temporary folder gives the manifest beside the .fbk.
        restauracao.manifesto = BackupRestauracao::caminhoManifesto(restauracao.arquivo, QString());
        // Adding vez seconds keeps the two restores from choosing the same kept-aside name.
        restauracao.momento = QDateTime::currentDateTime().addSecs(vez);
        restauracao.preparar();
        trocar(restauracao.script());
        const HandOver::Outcome resultado = HandOver::takeOutcome();
        QVERIFY2(resultado.success, qPrintable(resultado.text + lerArquivo(instalado.pasta + QStringLiteral("comando.log"))));
        {
            const QSqlDatabase db = abrir(banco);
            // Both restores, the first over the database the administrator made and the second
            // over the program user's own restored copy, bring back the seeded state.
            QCOMPARE(retrato(db), semeado);
        }
        fechar();
    }

    const QDate hoje = QDate::currentDate();
    // Any copy already made today is removed, so fazer really makes one.
    QFile::remove(BackupRestauracao::arquivoAutomatico(hoje));
    const QString texto = CopiaDiaria::fazer(banco, hoje, backup.verificador);
    QVERIFY2(texto.endsWith(QStringLiteral("Backup verificado.")), qPrintable(texto));
    QVERIFY(!CopiaDiaria::necessaria(hoje));
}
