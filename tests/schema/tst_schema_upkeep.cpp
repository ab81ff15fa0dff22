/*
 * Runs the schema upkeep against real Firebird databases and checks what it leaves through the
 * system tables. Each test row builds a fresh database in its own temporary directory under the
 * Banco connection, sometimes seeded with older tables. The test then calls the upkeep entry
 * points and compares tables, generators, triggers, procedures, keys, column types and indexes
 * with what SchemaCatalogue, FrameworkSchema and IndicesListas describe. A MessageCatcher collects
 * anything the upkeep shows, and most tests require it to stay empty. One test also prepares the
 * application's list queries and checks that each plan reads through the expected index.
 */
#include "FirebirdDriver.h"
#include "FrameworkSchema.h"
#include "IndicesListas.h"
#include "MessageCatcher.h"
#include "QueryFunctions.h"
#include "RetratoBanco.h"
#include "SchemaCatalogue.h"
#include "ManutencaoBanco.h"
#include "SqlRunner.h"
#include "TestDatabase.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using TestDatabase::Engine;

namespace {

// Fetches the connection by name without asking it to open, so it must already be open from
// createBanco.
QSqlDatabase banco() { return QSqlDatabase::database(ConnectionNames::Banco, false); }

QVariant value(const QString& sql, const QVariantMap& params = {})
{
    return RetratoBanco::valor(banco(), sql, params);
}

void execute(const QString& sql, const QVariantMap& params = {})
{
    SqlRunner::execute(banco(), sql, params);
}

// First column of every row, trimmed (catalogue names are blank-padded).
QStringList names(const QString& sql)
{
    // Runs with no parameters. Every row is read, and only the first column is kept.
    QSqlQuery query = SqlRunner::prepare(banco(), sql, {});
    SqlRunner::exec(query);
    QStringList result;
    while (query.next())
        result << query.value(0).toString().trimmed();
    return result;
}

// The engine's plan for `sql` as the list prepares it.
QString planOf(const QString& sql, const QVariantMap& params = {})
{
    // Unlike names(), the query is never passed to exec, so the plan is read without fetching any
    // rows.
    const QSqlQuery query = SqlRunner::prepare(banco(), sql, params);
    return FirebirdDriver::plan(query);
}

QStringList userTables()
{
    // A system flag of null or 0 marks user tables. Ordering by name lets the result be compared
    // directly with the catalogue's alphabetical framework list.
    return names(QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
}

QStringList userObjects()
{
    // Each object is tagged with a one-letter kind (G, T, P, K) so that one sorted list covers all
    // four kinds. Primary keys are selected by constraint type alone, without a system flag
    // filter.
    return names(QStringLiteral(
        "SELECT 'G ' || RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'T ' || RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'P ' || RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'K ' || RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
        "WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1"));
}

QStringList frameworkTableNames()
{
    QStringList result;
    for (const TableDef* t : SchemaCatalogue::frameworkTables())
        result << QString::fromLatin1(t->name);
    return result;
}

// Without a code the column is left out: the driver sends a null bound to a NOT NULL
// column as 0, and the trigger fills only a null code.
int insertCaixa(const QVariant& code = {})
{
    // A null code leaves the column out of the insert so the trigger fills it. The latest
    // generated code is then the highest one below 50, because 50 is the explicit code that
    // codesComeFromTheGenerator inserts.
    if (code.isNull()) {
        execute(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA) VALUES ('VENDA')"));
        return value(QStringLiteral("SELECT MAX(CAIXA_CODIGO) FROM CAIXA WHERE CAIXA_CODIGO < 50")).toInt();
    }
    execute(QStringLiteral("INSERT INTO CAIXA (CAIXA_CODIGO, CAIXA_CONTA) VALUES (:codigo, 'VENDA')"),
            {{QStringLiteral("codigo"), code}});
    // Reads back the stored row. It should hold the given code, because the trigger leaves a
    // non-null code alone.
    return value(QStringLiteral("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_CODIGO = :codigo"),
                 {{QStringLiteral("codigo"), code}})
        .toInt();
}

}  // namespace

class TestSchemaUpkeep : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;

    // Reads the engine column of the current data row, so it may only be called from a data-driven
    // test slot. The database goes under m_dir, and extraSql is passed along to seed older tables;
    // the returned Resultado is checked by VERIFICAR_OK.
    Resultado createBanco(const QString& extraSql = {})
    {
        QFETCH(Engine, engine);
        // db is a local that the helper fills. The tests reach the connection again by name
        // through banco().
        QSqlDatabase db;
        return TestDatabase::createFirebird(&db, ConnectionNames::Banco, engine, m_dir->path(), extraSql);
    }

    // Every _data slot adds one row per engine, so each test runs once for each engine.
    void addEngines() { TestDatabase::addEngineRows(); }

private slots:
    // Runs before each row. A new temporary directory means no database file carries over from the
    // previous row.
    void init()
    {
        VELORA_SKIP_SERVER_ROWS();
        m_dir.reset(new QTemporaryDir);
    }
    // The database is dropped before its directory is removed, since the file lives inside it.
    void cleanup()
    {
        TestDatabase::drop(ConnectionNames::Banco);
        m_dir.reset();
    }

    void emptyDatabaseGetsEveryFrameworkTable_data() { addEngines(); }
    // An empty database must end with exactly the framework tables. Every table gets its key, but
    // only tables with a code generator also get a generator, trigger and procedure, under the
    // names FrameworkSchema derives.
    void emptyDatabaseGetsEveryFrameworkTable()
    {
        VERIFICAR_OK(createBanco());
        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        QCOMPARE(catcher.texts(), QStringList());

        // Both lists are alphabetical, so they compare as plain lists.
        QCOMPARE(userTables(), frameworkTableNames());
        QStringList expected;
        for (const TableDef* t : SchemaCatalogue::frameworkTables()) {
            const QString name = QString::fromLatin1(t->name);
            expected << QStringLiteral("K PK_") + name;
            if (FrameworkSchema::hasCodeGenerator(*t)) {
                expected << QStringLiteral("G GEN_%1_ID").arg(name) << QStringLiteral("T %1_BI").arg(name)
                         << QStringLiteral("P ") + FrameworkSchema::procedureName(*t).toUpper();
            }
        }
        // Sorted because userObjects orders by the tagged text, not by table.
        expected.sort();
        const QStringList objects = userObjects();
        QCOMPARE(objects, expected);
        // The cut procedure name, and the missing generator for a text-keyed table, are checked
        // explicitly besides the full comparison.
        QVERIFY(objects.contains(QStringLiteral("P SP_GEN_FUNCIONARIOS_PAGAMENTOS_")));
        QVERIFY(!objects.contains(QStringLiteral("G GEN_EMPRESA_ID")));

        // Up to date now: a second start changes nothing and says nothing.
        funcaoCorrigirBancoFramework();
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(userObjects(), objects);
    }

    void codesComeFromTheGenerator_data() { addEngines(); }
    // The first generated insert gets 1. The explicit 50 is kept and does not move the generator.
    // Two procedure calls take 2 and 3, so the next generated insert gets 4. The other table's
    // procedure draws from its own generator, starting at 1.
    void codesComeFromTheGenerator()
    {
        VERIFICAR_OK(createBanco());
        funcaoVerificarTabelasFrameWork();

        QCOMPARE(insertCaixa(), 1);
        QCOMPARE(insertCaixa(50), 50);
        QCOMPARE(value(QStringLiteral("SELECT id FROM sp_gen_caixa_id")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT id FROM sp_gen_caixa_id")).toInt(), 3);
        QCOMPARE(insertCaixa(), 4);
        QCOMPARE(value(QStringLiteral("SELECT id FROM sp_gen_funcionarios_pagamentos_")).toInt(), 1);
    }

    void accentedNamesSortAmongPlainOnes_data() { addEngines(); }
    void accentedNamesSortAmongPlainOnes()
    {
        VERIFICAR_OK(createBanco());
        funcaoVerificarTabelasFrameWork();
        // Ágata must sort between the plain A names as if unaccented. That order comes from the
        // collation on the column the framework created, not from the insert order.
        for (const QString& name : QStringList{u"Bruna"_qs, u"Amanda"_qs, u"Ágata"_qs, u"Carla"_qs, u"Alice"_qs})
            execute(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:nome)"), {{QStringLiteral("nome"), name}});
        QCOMPARE(names(QStringLiteral("SELECT CLI_NOME FROM CLIENTES ORDER BY CLI_NOME")),
                 (QStringList{u"Ágata"_qs, u"Alice"_qs, u"Amanda"_qs, u"Bruna"_qs, u"Carla"_qs}));
    }

    // Tables of an older version: the repair adds the later columns with their types.
    void olderTablesGetTheirLaterColumns_data() { addEngines(); }
    void olderTablesGetTheirLaterColumns()
    {
        // The seed holds only the first columns of five framework tables. The repair must add the
        // rest to these same tables.
        VERIFICAR_OK(createBanco(QStringLiteral(
            "CREATE TABLE CAIXA (CAIXA_CODIGO INTEGER NOT NULL, CAIXA_CONTA VARCHAR(30));\n"
            "CREATE TABLE CLIENTES (CLI_CODIGO INTEGER NOT NULL, CLI_NOME VARCHAR(100));\n"
            "CREATE TABLE RECEBER (REC_CODIGO INTEGER NOT NULL);\n"
            "CREATE TABLE PAGAR (PAG_CODIGO INTEGER NOT NULL);\n"
            "CREATE TABLE EMPRESA (EMP_NOME VARCHAR(100) NOT NULL);\n")));
        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        QCOMPARE(catcher.texts(), QStringList());

        // Each expected type is the space-separated description that the query below builds from
        // the system tables.
        struct Expected {
            const char* table;
            const char* field;
            const char* type;  // field type, sub type, precision, scale, length
        };
        const Expected columns[] = {
            {"CAIXA", "CAIXA_IDCONTROLE", "8 0 0 0 -"},
            {"CAIXA", "CAIXA_FUNCIONARIO", "8 0 0 0 -"},
            {"CAIXA", "CAIXA_CLIENTE", "8 0 0 0 -"},
            {"CAIXA", "CAIXA_FORNECEDOR", "8 0 0 0 -"},
            {"RECEBER", "REC_FUNCIONARIO", "8 0 0 0 -"},
            {"RECEBER", "REC_IDCONTROLE", "8 0 0 0 -"},
            {"PAGAR", "PAG_FUNCIONARIO", "8 0 0 0 -"},
            {"PAGAR", "PAG_IDCONTROLE", "8 0 0 0 -"},
            {"CLIENTES", "CLI_CREDITO", "16 2 15 -2 -"},
            {"CLIENTES", "CLI_NACIONALIDADE", "37 0 0 0 100"},
            {"CLIENTES", "CLI_NATURALIDADE", "37 0 0 0 100"},
            {"EMPRESA", "EMP_PIX_CHAVE", "37 0 0 0 77 collated"},
            {"EMPRESA", "EMP_PIX_CIDADE", "37 0 0 0 15 collated"},
            {"CLIENTES", "CLI_CONSENTIMENTO", "12 0 0 0 -"},
        };
        // Joins each column to its domain. It prints the type codes, a dash when there is no
        // character length, and markers for a not-null column and for a collation set on either
        // the column or its domain.
        for (const Expected& c : columns) {
            const QString found = value(
                QStringLiteral(
                    "SELECT f.RDB$FIELD_TYPE || ' ' || COALESCE(f.RDB$FIELD_SUB_TYPE, 0) || ' ' || "
                    "COALESCE(f.RDB$FIELD_PRECISION, 0) || ' ' || f.RDB$FIELD_SCALE || ' ' || "
                    "COALESCE(f.RDB$CHARACTER_LENGTH, '-') || "
                    "IIF(rf.RDB$NULL_FLAG = 1, ' not null', '') || "
                    "IIF(COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) <> 0, ' collated', '') "
                    "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                    "WHERE rf.RDB$RELATION_NAME = :tabela AND rf.RDB$FIELD_NAME = :campo"),
                {{QStringLiteral("tabela"), QString::fromLatin1(c.table)},
                 {QStringLiteral("campo"), QString::fromLatin1(c.field)}})
                                      .toString()
                                      .simplified();  // the length comes back blank-padded
            // Compared as text. On failure the message shows the column and the description
            // actually found.
            QVERIFY2(found == QLatin1String(c.type), qPrintable(QStringLiteral("%1: %2").arg(c.field, found)));
        }
        // Existing tables are repaired, not recreated.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_CAIXA_ID'")).toInt(),
                 0);
    }

    // An older database lacks the indexes the client card reads by: the repair adds them once,
    // and leaves alone a database without the salon tables.
    void olderDatabaseGetsTheClientCardIndexes_data() { addEngines(); }
    // Only ATENDIMENTOS exists beforehand; RECEBER comes from the repair. Running the repair twice
    // shows that the second run neither fails nor adds a duplicate, since the list must still hold
    // one entry per index.
    void olderDatabaseGetsTheClientCardIndexes()
    {
        VERIFICAR_OK(createBanco(QStringLiteral("CREATE TABLE ATENDIMENTOS (ATE_CODIGO INTEGER NOT NULL, ATE_CLIENTE INTEGER);\n")));
        const QString indices = QStringLiteral(
            "SELECT TRIM(RDB$INDEX_NAME) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
            "WHERE RDB$INDEX_NAME IN ('IDX_ATE_CLIENTE', 'IDX_REC_CLIENTE') ORDER BY 1");
        // Neither index exists before the repair.
        QCOMPARE(names(indices), QStringList());
        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        funcaoCorrigirBancoFramework();
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(names(indices), (QStringList{u"IDX_ATE_CLIENTE ATENDIMENTOS"_qs, u"IDX_REC_CLIENTE RECEBER"_qs}));
    }

    // An attendance table holding some of its indexes gets the others, the newest-first one
    // descending, and keeps the one it had.
    void olderDatabaseGetsTheMissingAttendanceIndexes_data() { addEngines(); }
    void olderDatabaseGetsTheMissingAttendanceIndexes()
    {
        VERIFICAR_OK(createBanco(QStringLiteral(
            "CREATE TABLE ATENDIMENTOS (ATE_CODIGO INTEGER NOT NULL, ATE_INICIO TIMESTAMP, ATE_STATUS INTEGER, "
            "ATE_CLIENTE INTEGER, ATE_PROFISSIONAL INTEGER, ATE_HORARIO INTEGER);\n"
            "CREATE INDEX IDX_ATE_STATUS ON ATENDIMENTOS (ATE_STATUS);\n")));
        // An index type of 1 marks a descending index, and null or 0 an ascending one, hence the
        // COALESCE.
        const QString indices = QStringLiteral(
            "SELECT TRIM(RDB$INDEX_NAME) || ' ' || COALESCE(RDB$INDEX_TYPE, 0) FROM RDB$INDICES "
            "WHERE RDB$RELATION_NAME = 'ATENDIMENTOS' ORDER BY 1");
        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        // The existing IDX_ATE_STATUS appears once, next to six new ascending or descending
        // indexes.
        const QStringList expected{u"IDX_ATE_CLIENTE 0"_qs,      u"IDX_ATE_CLIENTE_INICIO_DESC 1"_qs,
                                   u"IDX_ATE_HORARIO 0"_qs,      u"IDX_ATE_INICIO 0"_qs,
                                   u"IDX_ATE_INICIO_DESC 1"_qs,  u"IDX_ATE_PROFISSIONAL 0"_qs,
                                   u"IDX_ATE_STATUS 0"_qs,       u"IDX_ATE_STATUS_INICIO 0"_qs};
        QCOMPARE(names(indices), expected);
        // Running the list-index step on its own afterwards changes nothing and shows nothing.
        funcaoIndicesListas();
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(names(indices), expected);
    }

    // An older database (salon tables of its own time, a client table that already has its name
    // index) gains every index its lists read by, once; and each list's first rows then come
    // through an index instead of after a sort of the whole table.
    void olderDatabaseGetsTheListIndexes_data() { addEngines(); }
    void olderDatabaseGetsTheListIndexes()
    {
        VERIFICAR_OK(createBanco(QStringLiteral(
            "CREATE TABLE CLIENTES (CLI_CODIGO INTEGER NOT NULL PRIMARY KEY, CLI_NOME VARCHAR(100), CLI_GRUPO INTEGER, "
            "CLI_DOC_FIN VARCHAR(20), CLI_TELEFONE VARCHAR(20), CLI_CELULAR VARCHAR(20));\n"
            "CREATE INDEX IDX_CLI_NOME ON CLIENTES (CLI_NOME);\n"
            "CREATE TABLE PRODUTOS (PRO_CODIGO INTEGER NOT NULL PRIMARY KEY, PRO_BARRAS VARCHAR(50), PRO_NOME VARCHAR(100));\n"
            "CREATE TABLE SERVICOS (SER_CODIGO INTEGER NOT NULL PRIMARY KEY, SER_NOME VARCHAR(100));\n"
            "CREATE TABLE ATENDIMENTOS (ATE_CODIGO INTEGER NOT NULL PRIMARY KEY, ATE_INICIO TIMESTAMP, "
            "ATE_STATUS INTEGER, ATE_CLIENTE INTEGER, ATE_PROFISSIONAL INTEGER, ATE_HORARIO INTEGER, ATE_TOTAL NUMERIC(15, 2));\n"
            "CREATE TABLE HORARIOS_AGENDADOS (HAGE_CODIGO INTEGER NOT NULL PRIMARY KEY, HAGE_DATA DATE NOT NULL);\n")));
        // Lists every index whose name starts with IDX_, with its table and direction, so the
        // expectation can be built straight from IndicesListas.
        const QString indices = QStringLiteral(
            "SELECT TRIM(RDB$INDEX_NAME) || ' ' || TRIM(RDB$RELATION_NAME) || ' ' || COALESCE(RDB$INDEX_TYPE, 0) "
            "FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'IDX_' ORDER BY 1");
        // Before the repair only the client name index exists. It must survive the repair without
        // being duplicated.
        QCOMPARE(names(indices), QStringList{u"IDX_CLI_NOME CLIENTES 0"_qs});
        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        QStringList expected;
        // Each entry gives name, table and the descending flag as 0 or 1, the same format the
        // query prints.
        for (const IndiceLista& i : IndicesListas::todos())
            expected << QStringLiteral("%1 %2 %3").arg(QLatin1String(i.nome), QLatin1String(i.tabela)).arg(int(i.descendente));
        expected.sort();
        QCOMPARE(names(indices), expected);
        funcaoIndicesListas();
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(names(indices), expected);

        // Registers in use (an empty table is planned by guesswork): 500 accounts of 50
        // counterparts, issued over 400 days and due 180 days later.
        for (const auto& [tabela, prefixo, contraparte] :
             {std::tuple{"RECEBER", "REC_", "REC_CLIENTE"}, std::tuple{"PAGAR", "PAG_", "PAG_FORNECEDOR"}})
            execute(QStringLiteral("INSERT INTO %1 (%2CODIGO, %2CONTA, %3, %2DOCUMENTO, %2DT_EMISSAO, %2HR_EMISSAO, "
                                   "%2DT_VENCIMENTO, %2VR_TOTAL) SELECT i, 'VENDAS', MOD(i, 50), 'NF' || (i / 3), "
                                   "DATEADD(-MOD(i, 400) DAY TO CURRENT_DATE), CURRENT_TIME, "
                                   "DATEADD(180 - MOD(i, 400) DAY TO CURRENT_DATE), 10 FROM (WITH RECURSIVE n (i) AS "
                                   "(SELECT 1 FROM RDB$DATABASE UNION ALL SELECT i + 1 FROM n WHERE i < 500) SELECT i FROM n)")
                        .arg(QLatin1String(tabela), QLatin1String(prefixo), QLatin1String(contraparte)));

        // One list query and what its plan must show. semIndice, when set, names an index the plan
        // must not use.
        struct Lista {
            const char* sql;
            const char* indice;  // what the plan reads by
            const char* semIndice = nullptr;  // what it must not read by
        };
        // Writing REC_DT_VENCIMENTO + 0 turns the column into an expression, so the engine cannot
        // use the due-date index there. Those entries therefore demand the issue-date walk and
        // forbid the due-date index. The CAIXA date query appears twice: once requiring the
        // descending code index for the order, once the date index for the filter.
        const Lista listas[] = {
            {"SELECT * FROM CLIENTES ORDER BY CLI_NOME", "ORDER IDX_CLI_NOME"},
            {"SELECT * FROM CLIENTES WHERE CLI_NOME LIKE CAST(:texto AS VARCHAR(7)) ORDER BY CLI_NOME ASC", "ORDER IDX_CLI_NOME"},
            {"SELECT * FROM CLIENTES WHERE  CLI_GRUPO = :grupo ORDER BY CLI_NOME ASC", "ORDER IDX_CLI_NOME"},
            {"SELECT * FROM FORNECEDORES ORDER BY FOR_NOME", "ORDER IDX_FOR_NOME"},
            {"SELECT * FROM FUNCIONARIOS ORDER BY FUN_NOME", "ORDER IDX_FUN_NOME"},
            {"SELECT * FROM PRODUTOS ORDER BY PRO_NOME", "ORDER IDX_PRO_NOME"},
            {"SELECT * FROM PRODUTOS WHERE PRO_BARRAS = :valor", "IDX_PRO_BARRAS"},
            {"SELECT * FROM PRODUTOS WHERE PRO_BARRAS = CAST(:texto AS VARCHAR(13)) ORDER BY PRO_BARRAS ASC, PRO_NOME DESC",
             "SORT (PRODUTOS INDEX (IDX_PRO_BARRAS"},
            {"SELECT * FROM CLIENTES WHERE CLI_DOC_FIN = CAST(:texto AS VARCHAR(11)) ORDER BY CLI_DOC_FIN ASC, CLI_NOME ASC",
             "SORT (CLIENTES INDEX (IDX_CLI_DOC_FIN"},
            {"SELECT * FROM CLIENTES WHERE CLI_CELULAR = CAST(:texto AS VARCHAR(11)) ORDER BY CLI_CELULAR DESC, CLI_NOME DESC",
             "SORT (CLIENTES INDEX (IDX_CLI_CELULAR"},
            {"SELECT * FROM SERVICOS WHERE SER_NOME LIKE CAST(:texto AS VARCHAR(5)) ORDER BY SER_NOME ASC", "ORDER IDX_SER_NOME"},
            {"SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC", "ORDER IDX_CAIXA_CODIGO_DESC"},
            {"SELECT * FROM CAIXA WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim ORDER BY CAIXA_CODIGO DESC",
             "ORDER IDX_CAIXA_CODIGO_DESC"},
            {"SELECT * FROM CAIXA WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim ORDER BY CAIXA_CODIGO DESC",
             "IDX_CAIXA_DATA"},
            {"SELECT * FROM CAIXA WHERE CAIXA_IDCONTROLE = :periodo ORDER BY CAIXA_CODIGO ASC", "IDX_CAIXA_IDCONTROLE"},
            {"SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO ASC", "ORDER IDX_REC_DT_EMISSAO"},
            {"SELECT * FROM RECEBER WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL ORDER BY REC_DT_EMISSAO DESC",
             "ORDER IDX_REC_DT_EMISSAO_DESC"},
            {"SELECT * FROM RECEBER WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL AND REC_DT_VENCIMENTO < CURRENT_DATE "
             "ORDER BY REC_DT_EMISSAO ASC",
             "IDX_REC_DT_VENCIMENTO"},
            {"SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC", "ORDER IDX_PAG_DT_EMISSAO_DESC"},
            // The registers' counterpart, document and due-today lists in their default order.
            {"SELECT * FROM RECEBER WHERE REC_CLIENTE = :cliente ORDER BY REC_DT_EMISSAO ASC", "ORDER IDX_REC_CLIENTE_EMISSAO"},
            {"SELECT * FROM PAGAR WHERE PAG_FORNECEDOR = :fornecedor ORDER BY PAG_DT_EMISSAO ASC",
             "ORDER IDX_PAG_FORNECEDOR_EMISSAO"},
            {"SELECT * FROM RECEBER WHERE REC_DOCUMENTO = :documento ORDER BY REC_DT_EMISSAO ASC",
             "ORDER IDX_REC_DOCUMENTO_EMISSAO"},
            {"SELECT * FROM PAGAR WHERE PAG_DOCUMENTO = :documento ORDER BY PAG_DT_EMISSAO ASC", "ORDER IDX_PAG_DOCUMENTO_EMISSAO"},
            {"SELECT * FROM RECEBER WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL AND REC_DT_VENCIMENTO = CURRENT_DATE "
             "ORDER BY REC_DT_EMISSAO ASC",
             "ORDER IDX_REC_VENCIMENTO_EMISSAO"},
            // The due filters: walking the issue dates and testing each account, from the first
            // or from where the due dates start; through the due-date index from there; the
            // probe of the walk's first accounts; where the due dates start, either way.
            {"SELECT * FROM RECEBER WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL AND REC_DT_VENCIMENTO + 0 < CURRENT_DATE "
             "ORDER BY REC_DT_EMISSAO ASC",
             "ORDER IDX_REC_DT_EMISSAO", "IDX_REC_DT_VENCIMENTO"},
            {"SELECT * FROM PAGAR WHERE COALESCE(PAG_VR_PAGO, 0) < PAG_VR_TOTAL AND PAG_DT_VENCIMENTO + 0 >= CURRENT_DATE "
             "AND PAG_DT_EMISSAO <= :inicioCaminhada ORDER BY PAG_DT_EMISSAO DESC",
             "ORDER IDX_PAG_DT_EMISSAO_DESC", "IDX_PAG_DT_VENCIMENTO"},
            {"SELECT * FROM RECEBER WHERE REC_DT_VENCIMENTO >= :inicio AND REC_DT_VENCIMENTO <= :fim "
             "AND REC_DT_EMISSAO >= :inicioCaminhada ORDER BY REC_DT_EMISSAO ASC",
             "IDX_REC_DT_VENCIMENTO"},
            {"SELECT COUNT(*) FROM (SELECT FIRST 1000 IIF(COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL AND REC_DT_VENCIMENTO + 0 "
             "< CURRENT_DATE, 1, 0) AS ACHADA FROM RECEBER WHERE 1 = 1 ORDER BY REC_DT_EMISSAO DESC) WHERE ACHADA = 1",
             "ORDER IDX_REC_DT_EMISSAO_DESC", "IDX_REC_DT_VENCIMENTO"},
            {"WITH RECURSIVE DATAS (D, N) AS (SELECT MIN(X.REC_DT_VENCIMENTO), 1 FROM RECEBER X WHERE X.REC_DT_VENCIMENTO >= "
             ":inicio AND X.REC_DT_VENCIMENTO <= :fim UNION ALL SELECT (SELECT MIN(X.REC_DT_VENCIMENTO) FROM RECEBER X WHERE "
             "X.REC_DT_VENCIMENTO >= DATAS.D + 1 AND X.REC_DT_VENCIMENTO <= :fim), DATAS.N + 1 FROM DATAS WHERE DATAS.D IS NOT "
             "NULL AND DATAS.N <= 366) SELECT MIN((SELECT FIRST 1 X.REC_DT_EMISSAO FROM RECEBER X WHERE X.REC_DT_VENCIMENTO = "
             "DATAS.D ORDER BY X.REC_DT_VENCIMENTO, X.REC_DT_EMISSAO)), COUNT(DATAS.D) FROM DATAS",
             "ORDER IDX_REC_VENCIMENTO_EMISSAO"},
            {"WITH RECURSIVE DATAS (D, N) AS (SELECT MIN(X.PAG_DT_VENCIMENTO), 1 FROM PAGAR X WHERE X.PAG_DT_VENCIMENTO < "
             "CURRENT_DATE UNION ALL SELECT (SELECT MIN(X.PAG_DT_VENCIMENTO) FROM PAGAR X WHERE X.PAG_DT_VENCIMENTO >= DATAS.D "
             "+ 1 AND X.PAG_DT_VENCIMENTO < CURRENT_DATE), DATAS.N + 1 FROM DATAS WHERE DATAS.D IS NOT NULL AND DATAS.N <= 366) "
             "SELECT MAX((SELECT FIRST 1 X.PAG_DT_EMISSAO FROM PAGAR X WHERE X.PAG_DT_VENCIMENTO = DATAS.D ORDER BY "
             "X.PAG_DT_VENCIMENTO DESC, X.PAG_DT_EMISSAO DESC)), COUNT(DATAS.D) FROM DATAS",
             "ORDER IDX_PAG_VENCIMENTO_EMISSAO_DESC"},
            {"SELECT * FROM ATENDIMENTOS WHERE ATE_STATUS = 0 ORDER BY ATE_STATUS, ATE_INICIO ASC", "ORDER IDX_ATE_STATUS_INICIO"},
            {"SELECT * FROM ATENDIMENTOS ORDER BY ATE_INICIO DESC", "ORDER IDX_ATE_INICIO_DESC"},
            {"SELECT * FROM ATENDIMENTOS WHERE ATE_CLIENTE = :cliente ORDER BY ATE_CLIENTE DESC, ATE_INICIO DESC",
             "ORDER IDX_ATE_CLIENTE_INICIO_DESC"},
            {"SELECT * FROM ATENDIMENTOS WHERE ATE_HORARIO = :horario", "IDX_ATE_HORARIO"},
            // The salon dashboard: a range of finished attendances, and the bookings none points at.
            {"SELECT COUNT(*), SUM(ATE_TOTAL) FROM ATENDIMENTOS WHERE ATE_STATUS = 1 AND ATE_INICIO >= :inicio "
             "AND ATE_INICIO < :fim",
             "IDX_ATE_INICIO"},
            {"SELECT COUNT(*) FROM HORARIOS_AGENDADOS H WHERE H.HAGE_DATA >= :inicio AND H.HAGE_DATA <= :fim "
             "AND NOT EXISTS (SELECT 1 FROM ATENDIMENTOS A WHERE A.ATE_HORARIO = H.HAGE_CODIGO)",
             "IDX_ATE_HORARIO"},
        };
        for (const Lista& l : listas) {
            const QString plan = planOf(QLatin1String(l.sql));
            // \b requires the expected index to end as a whole word. Without it,
            // IDX_REC_DT_EMISSAO would also match inside IDX_REC_DT_EMISSAO_DESC, because _ is a
            // word character.
            const QRegularExpression le(QRegularExpression::escape(QLatin1String(l.indice)) + QStringLiteral("\\b"));
            // True when no index is to be avoided, or when the plan does not mention it.
            const bool evitado = !l.semIndice || !plan.contains(QLatin1String(l.semIndice));
            // A sort is right only over the few rows an equality found through its index.
            const bool ordenaOsAchados = QLatin1String(l.indice).startsWith(QLatin1String("SORT ("));
            // Example: the PRO_BARRAS entry expects SORT (PRODUTOS INDEX (IDX_PRO_BARRAS, so its
            // SORT is allowed. An ORDER IDX_PRO_NOME entry fails on any SORT, and every entry
            // fails on a NATURAL scan.
            QVERIFY2(plan.contains(le) && evitado && (ordenaOsAchados || !plan.contains(QLatin1String("SORT")))
                         && !plan.contains(QLatin1String("NATURAL")),
                     qPrintable(QStringLiteral("%1 -> %2").arg(QLatin1String(l.sql), plan)));
        }
    }

    // CONFIGURACOES present, EMPRESA missing: EMPRESA alone comes back, with its key only.
    void onlyTheMissingTableIsCreated_data() { addEngines(); }
    // CONFIGURACOES keeps its row. The only new object is PK_EMPRESA, since a text-keyed table has
    // no generator, trigger or procedure.
    void onlyTheMissingTableIsCreated()
    {
        VERIFICAR_OK(createBanco());
        funcaoVerificarTabelasFrameWork();
        execute(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('Tema', 'claro')"));
        execute(QStringLiteral("DROP TABLE EMPRESA"));
        // Objects before the repair. EMPRESA's key went with the dropped table.
        const QStringList before = userObjects();
        QVERIFY(!before.contains(QStringLiteral("K PK_EMPRESA")));

        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        QCOMPARE(catcher.texts(), QStringList());
        QVERIFY(userTables().contains(QStringLiteral("EMPRESA")));
        QStringList expected = before;
        expected << QStringLiteral("K PK_EMPRESA");
        expected.sort();
        QCOMPARE(userObjects(), expected);
        QCOMPARE(value(QStringLiteral("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = 'Tema'")).toString(),
                 QStringLiteral("claro"));
    }

    // A table dropped by hand: its generator and procedure are still there, so those two
    // steps fail with their warnings; the table, key and trigger are created all the same.
    void failedStepWarnsAndTheRestRuns_data() { addEngines(); }
    // Dropping CAIXA takes its key and trigger with it but leaves the generator and procedure.
    // Recreating those two fails, and their warnings arrive in step order. The generator keeps its
    // value, so the next generated code is 2 rather than 1.
    void failedStepWarnsAndTheRestRuns()
    {
        VERIFICAR_OK(createBanco());
        funcaoVerificarTabelasFrameWork();
        QCOMPARE(insertCaixa(), 1);
        execute(QStringLiteral("DROP TABLE CAIXA"));

        MessageCatcher catcher;
        funcaoCorrigirBancoFramework();
        QCOMPARE(catcher.texts(),
                 (QStringList{QStringLiteral("AVISO: Ocorreu um erro ao verificar GENERATOR da tabela CAIXA!"),
                              QStringLiteral("AVISO: Ocorreu um erro ao verificar PROCEDURE da tabela CAIXA!")}));
        QVERIFY(userObjects().contains(QStringLiteral("K PK_CAIXA")));
        QCOMPARE(insertCaixa(), 2);
    }

    // The upkeep itself only reports the failed steps; showing them is the caller's part.
    void upkeepReportsWithoutShowing_data() { addEngines(); }
    void upkeepReportsWithoutShowing()
    {
        VERIFICAR_OK(createBanco());
        // On a fresh database the full repair returns no warnings.
        QCOMPARE(repararBancoFramework(), QStringList());
        execute(QStringLiteral("DROP TABLE CAIXA"));

        MessageCatcher catcher;
        // The same failures as in the previous test come back as a returned list, while the
        // catcher records no message, so showing them is left to the caller.
        QCOMPARE(criarTabelasFrameworkFaltando(),
                 (QStringList{QStringLiteral("AVISO: Ocorreu um erro ao verificar GENERATOR da tabela CAIXA!"),
                              QStringLiteral("AVISO: Ocorreu um erro ao verificar PROCEDURE da tabela CAIXA!")}));
        QVERIFY(catcher.messages.isEmpty());
        QVERIFY(userObjects().contains(QStringLiteral("K PK_CAIXA")));
    }

    void fieldCheck_data() { addEngines(); }
    // The check answers true only when that column exists in that table on the named connection. A
    // missing column, another table, a name containing quotes and an unknown connection all give
    // false.
    void fieldCheck()
    {
        VERIFICAR_OK(createBanco(QStringLiteral("CREATE TABLE CAIXA (CAIXA_CONTA VARCHAR(30));")));
        QVERIFY(funcaoFirebirdVerificarCamposTabelas(QStringLiteral("CAIXA_CONTA"), QStringLiteral("CAIXA"),
                                                     ConnectionNames::Banco));
        QVERIFY(!funcaoFirebirdVerificarCamposTabelas(QStringLiteral("CAIXA_CLIENTE"), QStringLiteral("CAIXA"),
                                                      ConnectionNames::Banco));
        QVERIFY(!funcaoFirebirdVerificarCamposTabelas(QStringLiteral("CAIXA_CONTA"), QStringLiteral("PAGAR"),
                                                      ConnectionNames::Banco));
        // A name with an apostrophe is only a value here.
        QVERIFY(!funcaoFirebirdVerificarCamposTabelas(QStringLiteral("X' OR ''='"), QStringLiteral("CAIXA"),
                                                      ConnectionNames::Banco));
        QVERIFY(!funcaoFirebirdVerificarCamposTabelas(QStringLiteral("CAIXA_CONTA"), QStringLiteral("CAIXA"),
                                                      QStringLiteral("SemConexao")));
    }
};

// QTEST_MAIN creates the application object and runs every private slot for each data row.
QTEST_MAIN(TestSchemaUpkeep)
#include "tst_schema_upkeep.moc"
