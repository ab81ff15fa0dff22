/*
 * Builds the database behind EngineFixture. On SQLite, CLIENTES is generated from the generator
 * catalogue's definition and sent with hand-written CLIENTES_GRUPO, MESTRE and DETALHE as one
 * script. On the Firebird engines, CLIENTES and CLIENTES_GRUPO come from the main catalogue's
 * creation steps, and MESTRE and DETALHE from plain statements. The constructor keeps the outcome
 * in preparo instead of throwing. exec turns a DatabaseError into a failed Resultado; scalar and
 * secondConnection use the same connection, and the destructor drops both connection names.
 */
#include "EngineFixture.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "FrameworkSchema.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"

namespace {

// Any kind not listed becomes VARCHAR of the column's size, or VARCHAR(1000) when the size is zero
// or negative.
QString sqliteType(const ColumnDef& c)
{
    switch (c.kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt: return QStringLiteral("INTEGER");
    case FieldKind::Money:
    case FieldKind::Decimal:
    case FieldKind::Real: return QStringLiteral("REAL");
    case FieldKind::Picture: return QStringLiteral("BLOB");
    case FieldKind::Date: return QStringLiteral("DATE");
    case FieldKind::Time: return QStringLiteral("TIME");
    case FieldKind::DateTime: return QStringLiteral("DATETIME");
    default: return QStringLiteral("VARCHAR(%1)").arg(c.size > 0 ? c.size : 1000);
    }
}

// The same client tables on SQLite, from the catalogue of the generator database.
QString sqliteClientTables()
{
    // Taking the columns from the generator catalogue keeps the SQLite table in step with its
    // field kinds.
    const TableDef* clientes = SchemaCatalogue::findTable(SchemaDatabase::Gerador, u"CLIENTES");
    QStringList columns;
    for (const ColumnDef& c : clientes->columns) {
        QString line = QString::fromLatin1(c.name) + QLatin1Char(' ') + sqliteType(c);
        // The key column drops its mapped type for INTEGER PRIMARY KEY, which in SQLite makes it
        // the rowid alias, filled in automatically when inserted as null.
        if (QLatin1String(c.name) == QLatin1String(clientes->keyColumn))
            line = QString::fromLatin1(c.name) + QStringLiteral(" INTEGER PRIMARY KEY");
        // Inserts that omit CLI_STATUS get 1.
        if (QLatin1String(c.name) == QLatin1String("CLI_STATUS"))
            line += QStringLiteral(" DEFAULT 1");
        columns << line;
    }
    return QStringLiteral("CREATE TABLE CLIENTES (%1);"
                          "CREATE TABLE CLIENTES_GRUPO (CLI_GRUPO_ID INTEGER PRIMARY KEY, CLI_GRUPO_NOME VARCHAR(25) NOT NULL);"
                          "CREATE TABLE MESTRE (ID INTEGER PRIMARY KEY, NOME VARCHAR(20));"
                          "CREATE TABLE DETALHE (ID INTEGER PRIMARY KEY, MESTRE_ID INTEGER, ITEM VARCHAR(20));")
        .arg(columns.join(QStringLiteral(", ")));
}

}  // namespace

EngineFixture::EngineFixture(TestDatabase::Engine e, const QString& connectionName)
    : engine(e), connection(connectionName)
{
    // file is read after creation, from whatever database name the connection ended up with.
    preparo = criar();
    file = db.databaseName();
}

Resultado EngineFixture::criar()
{
    if (engine == TestDatabase::Engine::Sqlite)
        return TestDatabase::createSqlite(&db, connection, dir.path(), sqliteClientTables());
    REPASSAR_FALHA(TestDatabase::createFirebird(&db, connection, engine, dir.path()));
    for (const char* table : {"CLIENTES", "CLIENTES_GRUPO"}) {
        const TableDef* def = SchemaCatalogue::findTable(SchemaDatabase::Main, QString::fromLatin1(table));
        for (const FrameworkSchema::Step& step : FrameworkSchema::creationSteps(*def))
            REPASSAR_FALHA(exec(step.sql));
    }
    // Unlike the SQLite script, the key columns here are declared NOT NULL.
    REPASSAR_FALHA(exec(QStringLiteral("CREATE TABLE MESTRE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))")));
    return exec(QStringLiteral("CREATE TABLE DETALHE (ID INTEGER NOT NULL PRIMARY KEY, MESTRE_ID INTEGER, ITEM VARCHAR(20))"));
}

EngineFixture::~EngineFixture()
{
    // The fixture's handle is released first, so no copy of the connection is still held when the
    // names are dropped.
    db = QSqlDatabase();
    TestDatabase::drop(connection);
    // The _2 name is dropped even if secondConnection was never called.
    TestDatabase::drop(connection + QStringLiteral("_2"));
}

SchemaDatabase EngineFixture::schema() const
{
    return engine == TestDatabase::Engine::Sqlite ? SchemaDatabase::Gerador : SchemaDatabase::Main;
}

Resultado EngineFixture::exec(const QString& sql, const QVariantMap& params)
{
    try {
        SqlRunner::execute(db, sql, params);
    } catch (const DatabaseError& e) {
        // Appends the statement to the message so the failing step can be identified.
        return Resultado::falha(e.message() + QStringLiteral(" in ") + sql);
    }
    return {};
}

QVariant EngineFixture::scalar(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(db, sql, params);
}

// Reuses the _2 connection once registered; otherwise clones the fixture's settings under that
// name and opens it, giving a separate session on the same database.
QSqlDatabase EngineFixture::secondConnection()
{
    const QString name = connection + QStringLiteral("_2");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase other = QSqlDatabase::cloneDatabase(db, name);
    Connections::open(other);
    return other;
}
