#pragma once

#include "ConnectionSettings.h"
#include "Resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTest>

// Fresh, empty databases for tests on the real engines.
//
// Firebird: Embedded opens the file in process; Server goes through the private server
// that the test script starts on a loopback port (VELORA_TEST_FB_SERVER = "host/port",
// VELORA_TEST_FB_PASSWORD). Without those variables server cases are skipped, and say so.
namespace TestDatabase {

inline constexpr const char* NoServerReason =
    "no Firebird test server: VELORA_TEST_FB_SERVER and VELORA_TEST_FB_PASSWORD are not set "
    "(scripts/test.sh starts one)";

enum class Engine { Embedded, Server, Sqlite };

QString engineName(Engine engine);

// Every Firebird engine, for data rows tagged with engineName(): rows of a server that is not
// configured are skipped visibly by VELORA_SKIP_SERVER_ROWS() in the test's init().
QList<Engine> firebirdEngines();
// The Firebird engines this run can reach (Embedded always; Server when configured), for a
// test that loops over engines itself and ends with VELORA_SKIP_WITHOUT_SERVER().
QList<Engine> availableFirebirdEngines();
bool serverConfigured();
// In a _data() function: the column `column` and one row per Firebird engine, tagged with
// engineName(); pair it with VELORA_SKIP_SERVER_ROWS() in init().
void addEngineRows(const char* column = "engine");
// A data tag of a server row ("server", "server/emoji", "server sem tabela"...).
bool isServerTag(const char* dataTag);

// What reaches `databaseFile` on this engine (through the private server for Server).
ConnectionSettings connectionSettings(Engine engine, const QString& databaseFile);

// Creates an empty database file (WIN1252 default character set) in `folder`, running
// `extraSql` (a script of ';'-terminated statements) in it first when given, then adds and
// opens the connection `connectionName` on it into `db`.
Resultado createFirebird(QSqlDatabase* db, const QString& connectionName, Engine engine, const QString& folder,
                         const QString& extraSqlScript = {});

// Creates and opens a SQLite database in `folder` into `db`, then runs `extraSql` (may be empty).
Resultado createSqlite(QSqlDatabase* db, const QString& connectionName, const QString& folder,
                       const QString& extraSqlScript = {});

// Connection name of a server database for gbak/isql ("host/port:path"), or the path.
QString firebirdTarget(Engine engine, const QString& file);

// Runs isql-fb on a script against an existing database, its output into `saida` when given.
Resultado runIsql(Engine engine, const QString& databaseFile, const QString& script, QString* saida = nullptr);

// Restores the empty database the build lays out ($VELORA_APP_DIR/SALAO_DADOS_VAZIO.fbk) with gbak
// into `databaseFile` (through the private server for Engine::Server).
Resultado restoreEmptyDatabase(Engine engine, const QString& databaseFile);

// Removes the connection from Qt's registry (closing it first).
void drop(const QString& connectionName);

}  // namespace TestDatabase

// In init(): skips the current row, with the reason, when it is a server row and no test
// server is configured. Rows never disappear silently.
#define VELORA_SKIP_SERVER_ROWS()                                                                  \
    do {                                                                                           \
        if (!TestDatabase::serverConfigured() && TestDatabase::isServerTag(QTest::currentDataTag())) \
            QSKIP(TestDatabase::NoServerReason);                                                   \
    } while (false)

// At the end of a test that covered the available engines: reports the server part as skipped.
#define VELORA_SKIP_WITHOUT_SERVER()                    \
    do {                                                \
        if (!TestDatabase::serverConfigured())          \
            QSKIP(TestDatabase::NoServerReason);        \
    } while (false)
