/*
 * Builds fresh test databases on embedded Firebird, a Firebird server or SQLite, and runs the
 * Firebird command-line tools against them. A server target comes from VELORA_TEST_FB_SERVER as
 * "host/port" and is put before the file path, so one file name reaches either Firebird engine.
 * The SYSDBA password comes from VELORA_TEST_FB_PASSWORD, with a fallback. isql-fb and gbak run as
 * child processes with the credentials in their environment, and every failure comes back as a
 * Resultado rather than an exception. createFirebird makes the file through isql before it
 * registers and opens the Qt connection on it; drop closes and unregisters that connection.
 */
#include "TestDatabase.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace TestDatabase {

namespace {

// Empty when no test server is configured; it is read again on every call, and serverConfigured()
// and firebirdTarget() both depend on it.
QString serverSpec() { return qEnvironmentVariable("VELORA_TEST_FB_SERVER"); }

QString password()
{
    // Unset and empty are treated alike: both give the fallback.
    const QString p = qEnvironmentVariable("VELORA_TEST_FB_PASSWORD");
    return p.isEmpty() ? QStringLiteral("masterkey") : p;
}

// Wraps the text in single quotes and doubles each quote inside it, so O'Neil becomes 'O''Neil';
// the copy is needed because replace() changes its string in place and text is const.
QString quoteSql(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// isql-fb on `script`; its output in `saida`, or why it failed.
Resultado runIsqlRaw(const QString& databaseTarget, const QString& script, bool create, QString* saida = nullptr)
{
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // isql-fb reads its credentials from ISC_USER and ISC_PASSWORD, so none of them appear on the
    // command line.
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), password());
    isql.setProcessEnvironment(env);
    QStringList args{QStringLiteral("-q"), QStringLiteral("-b")};
    // With create set, no database is named, because the script's CREATE DATABASE makes the
    // attachment; otherwise -ch UTF8 has the UTF-8 bytes written below read as UTF-8.
    if (!create) {
        args << QStringLiteral("-ch") << QStringLiteral("UTF8") << databaseTarget;
    }
    isql.start(QStringLiteral("isql-fb"), args);
    if (!isql.waitForStarted(10000))
        return Resultado::falha(QStringLiteral("isql-fb não iniciou: ") + isql.errorString());
    // The script goes in on stdin. Closing the write channel lets isql reach the end of its input
    // and exit; without it, waitForFinished would wait out its full 60 seconds.
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    const bool terminou = isql.waitForFinished(60000);
    const QString out = QString::fromUtf8(isql.readAllStandardOutput());
    const QString err = QString::fromUtf8(isql.readAllStandardError());
    // Any text on stderr counts as a failure, even with exit code 0; a timeout, a crash or a
    // nonzero exit fail as well, and the message joins stderr and stdout.
    if (!terminou || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !err.trimmed().isEmpty())
        return Resultado::falha(QStringLiteral("isql-fb: ") + err + out);
    // saida is written only on success, so on failure it keeps whatever the caller put there.
    if (saida)
        *saida = out;
    return {};
}

}  // namespace

// These names are the data tags of addEngineRows rows, and isServerTag relies on server rows
// starting with "server".
QString engineName(Engine engine)
{
    switch (engine) {
    case Engine::Embedded: return QStringLiteral("embedded");
    case Engine::Server: return QStringLiteral("server");
    case Engine::Sqlite: return QStringLiteral("sqlite");
    }
    return {};
}

bool serverConfigured() { return !serverSpec().isEmpty(); }

QList<Engine> firebirdEngines()
{
    return {Engine::Embedded, Engine::Server};
}

void addEngineRows(const char* column)
{
    QTest::addColumn<Engine>(column);
    // One row per engine, tagged "embedded" and "server", whether a server is configured or not.
    for (Engine e : firebirdEngines())
        QTest::newRow(qPrintable(engineName(e))) << e;
}

QList<Engine> availableFirebirdEngines()
{
    QList<Engine> engines{Engine::Embedded};
    if (serverConfigured())
        engines << Engine::Server;
    return engines;
}

bool isServerTag(const char* dataTag)
{
    // A prefix match, so any tag that begins with "server" counts; a null tag gives false.
    return dataTag && QByteArray(dataTag).startsWith(engineName(Engine::Server).toLatin1());
}

QString firebirdTarget(Engine engine, const QString& file)
{
    if (engine == Engine::Server)
        return serverSpec() + QLatin1Char(':') + file;
    return file;
}

Resultado runIsql(Engine engine, const QString& databaseFile, const QString& script, QString* saida)
{
    return runIsqlRaw(firebirdTarget(engine, databaseFile), script, false, saida);
}

ConnectionSettings connectionSettings(Engine engine, const QString& databaseFile)
{
    ConnectionSettings settings;
    settings.database = databaseFile;
    settings.password = password();
    if (engine == Engine::Server) {
        const QStringList hostPort = serverSpec().split(QLatin1Char('/'));
        settings.protocol = QStringLiteral("firebird-3.0");
        settings.hostName = hostPort.value(0);
        settings.port = hostPort.value(1, QStringLiteral("0"));
    } else {
        settings.protocol = QLatin1String(ConnectionSettings::EmbeddedProtocol);
    }
    return settings;
}

Resultado createFirebird(QSqlDatabase* db, const QString& connectionName, Engine engine, const QString& folder,
                         const QString& extraSqlScript)
{
    // The file is named after the connection, so two connections in one folder never share a file;
    // anything left from an earlier run is deleted first.
    const QString file = QDir(folder).absoluteFilePath(connectionName + QStringLiteral(".fdb"));
    QFile::remove(file);
    // SET NAMES only applies to the attachment made after it: it goes first.
    QString script = QStringLiteral("SET NAMES UTF8;\nCREATE DATABASE %1 USER 'SYSDBA' PASSWORD %2 DEFAULT CHARACTER SET WIN1252;\n")
                         .arg(quoteSql(firebirdTarget(engine, file)), quoteSql(password()));
    if (!extraSqlScript.isEmpty())
        script += extraSqlScript + QStringLiteral("\nCOMMIT;\n");
    // No target is passed: the CREATE DATABASE in the script makes the attachment, and for Server
    // the server itself creates the file.
    REPASSAR_FALHA(runIsqlRaw({}, script, true));

    *db = Connections::addFirebird(connectionName, connectionSettings(engine, file));
    try {
        Connections::open(*db);
    } catch (const DatabaseError& e) {
        // Open failures arrive as DatabaseError exceptions and are turned into a Resultado, so
        // callers see one kind of error.
        return Resultado::falha(e.message());
    }
    return {};
}

Resultado createSqlite(QSqlDatabase* db, const QString& connectionName, const QString& folder,
                       const QString& extraSqlScript)
{
    const QString file = QDir(folder).absoluteFilePath(connectionName + QStringLiteral(".db"));
    QFile::remove(file);
    *db = Connections::addSqlite(connectionName, file);
    try {
        Connections::open(*db);
    } catch (const DatabaseError& e) {
        return Resultado::falha(e.message());
    }
    // Statements are cut at each ';' with no notion of quoting, so the script may use ';' only as
    // a terminator; blank pieces are skipped.
    const QStringList statements = extraSqlScript.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& s : statements) {
        if (s.trimmed().isEmpty())
            continue;
        QSqlQuery q(*db);
        // The first statement that fails stops the loop, and its text goes into the message.
        if (!q.exec(s))
            return Resultado::falha(q.lastError().text() + QStringLiteral(" in ") + s);
    }
    return {};
}

Resultado restoreEmptyDatabase(Engine engine, const QString& databaseFile)
{
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), password());
    gbak.setProcessEnvironment(env);
    // -c creates a new database from the backup file, whose path is built from VELORA_APP_DIR.
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"),
                                        qEnvironmentVariable("VELORA_APP_DIR") + QStringLiteral("/SALAO_DADOS_VAZIO.fbk"),
                                        firebirdTarget(engine, databaseFile)});
    // A start failure also lands here, because waitForFinished returns false for a process that
    // never ran; errorString then gives the reason.
    if (!gbak.waitForFinished(120000) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        return Resultado::falha(QStringLiteral("gbak: ") + QString::fromLocal8Bit(gbak.readAllStandardError()) + gbak.errorString());
    return {};
}

void drop(const QString& connectionName)
{
    {
        // The handle lives in its own block so it is destroyed before removeDatabase, which Qt
        // expects of a connection being removed; passing false fetches it without opening a closed
        // connection.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

}  // namespace TestDatabase
