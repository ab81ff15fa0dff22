/*
 * Checks, without a database, the SQL that FrameworkSchema builds from SchemaCatalogue table
 * definitions, and checks that the catalogue agrees with itself. Tables are fetched by name
 * through a helper that ends the run if the name is missing. creationSteps returns an ordered list
 * of steps, each holding a statement and the warning for its failure, and the tests pin the exact
 * text, count and order of those steps. Other tests check single createTableSql column lines, that
 * framework column types match their size and required flags, and that lookups stay inside their
 * database (Main, Temp, Gerador).
 */
#include "FrameworkSchema.h"
#include "SchemaCatalogue.h"

#include <QTest>

namespace {

// Looks the name up in the Main database only. A missing table ends the whole run through qFatal
// instead of returning null, so every caller can dereference the result without a check.
const TableDef& table(const char* name)
{
    const TableDef* t = SchemaCatalogue::findTable(SchemaDatabase::Main, QString::fromLatin1(name));
    if (!t)
        qFatal("table %s missing from the catalogue", name);
    return *t;
}

// Keeps catalogue order, so any list comparison built on it checks column order as well as
// membership.
QStringList columnNames(const TableDef& t)
{
    QStringList names;
    for (const ColumnDef& c : t.columns)
        names << QString::fromLatin1(c.name);
    return names;
}

}  // namespace

class TestFrameworkSchema : public QObject {
    Q_OBJECT

private slots:
    // A table keyed by an integer code gets five steps in a fixed order: generator, table, primary
    // key, a before-insert trigger that fills a null code from the generator, and a procedure
    // returning the next generator value. Each text is compared exactly, spacing and case
    // included.
    void caixaStatementsTextForText()
    {
        const QList<FrameworkSchema::Step> steps = FrameworkSchema::creationSteps(table("CAIXA"));
        QCOMPARE(steps.size(), 5);

        QCOMPARE(steps[0].sql, QStringLiteral("CREATE GENERATOR GEN_CAIXA_ID;"));
        // Names are padded to the widest name plus two spaces, so every type starts in the same
        // column. Example: CAIXA_FUNCIONARIO is widest at 17 characters and gets two spaces, so
        // CAIXA_CODIGO (12) gets seven. The last column has no trailing comma.
        QCOMPARE(steps[1].sql, QStringLiteral(
            "CREATE TABLE CAIXA (\n"
            "    CAIXA_CODIGO       INTEGER NOT NULL,\n"
            "    CAIXA_CONTA        VARCHAR(30) CHARACTER SET WIN1252 NOT NULL COLLATE WIN_PTBR,\n"
            "    CAIXA_DOCUMENTO    VARCHAR(25) CHARACTER SET WIN1252 COLLATE WIN_PTBR,\n"
            "    CAIXA_DATA         DATE,\n"
            "    CAIXA_HORA         TIME,\n"
            "    CAIXA_VCUSTO       DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_ENTRADA      DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_SAIDA        DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_RJUROS       DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_PJUROS       DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_VATUAL       DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_FPAGAMENTO   VARCHAR(30) CHARACTER SET WIN1252 COLLATE WIN_PTBR,\n"
            "    CAIXA_FUNCIONARIO  INTEGER,\n"
            "    CAIXA_VCOMISSAO    DECIMAL(15,2) DEFAULT 0,\n"
            "    CAIXA_OBS          BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
            "    CAIXA_VPAGAMENTO   INTEGER,\n"
            "    CAIXA_IDCONTROLE   INTEGER,\n"
            "    CAIXA_CLIENTE      INTEGER,\n"
            "    CAIXA_FORNECEDOR   INTEGER\n"
            ");"));
        QCOMPARE(steps[2].sql, QStringLiteral("ALTER TABLE CAIXA ADD CONSTRAINT PK_CAIXA PRIMARY KEY (CAIXA_CODIGO);"));
        // The trigger assigns only when the code is null, so an explicit code survives. It names
        // the generator in lower case, which the engine reads as the same unquoted identifier
        // created in upper case in step 0.
        QCOMPARE(steps[3].sql, QStringLiteral(
            "CREATE OR ALTER TRIGGER CAIXA_BI FOR CAIXA\n"
            "ACTIVE BEFORE INSERT POSITION 0\n"
            "as\n"
            "begin\n"
            "  if (new.caixa_codigo is null) then\n"
            "    new.caixa_codigo = gen_id(gen_caixa_id,1);\n"
            "end"));
        QCOMPARE(steps[4].sql, QStringLiteral(
            "create procedure sp_gen_caixa_id\n"
            "returns (id integer)\n"
            "as\n"
            "begin\n"
            "  id = gen_id(gen_caixa_id, 1);\n"
            "  suspend;\n"
            "end"));

        // Each step carries its own warning, one per step kind. They are compared index by index,
        // so the warnings must follow the same order as the statements.
        const QStringList warnings{
            QStringLiteral("AVISO: Ocorreu um erro ao verificar GENERATOR da tabela CAIXA!"),
            QStringLiteral("AVISO: Ocorreu um erro ao verificar CREATE da tabela CAIXA!"),
            QStringLiteral("AVISO: Ocorreu um erro ao verificar PRIMARY da tabela CAIXA!"),
            QStringLiteral("AVISO: Ocorreu um erro ao verificar TIGER da tabela CAIXA!"),
            QStringLiteral("AVISO: Ocorreu um erro ao verificar PROCEDURE da tabela CAIXA!"),
        };
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(steps[i].warning, warnings[i]);
    }

    // Tables keyed by a text column get no generator, trigger or procedure. The key line names
    // each table's own text column.
    void keyedByTextHaveTableAndKeyOnly_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("primaryKey");
        QTest::newRow("CONFIGURACOES") << "CONFIGURACOES"
                                       << "ALTER TABLE CONFIGURACOES ADD CONSTRAINT PK_CONFIGURACOES PRIMARY KEY (CHAVE);";
        QTest::newRow("EMPRESA") << "EMPRESA" << "ALTER TABLE EMPRESA ADD CONSTRAINT PK_EMPRESA PRIMARY KEY (EMP_NOME);";
    }

    void keyedByTextHaveTableAndKeyOnly()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, primaryKey);
        const QList<FrameworkSchema::Step> steps = FrameworkSchema::creationSteps(table(qPrintable(tableName)));
        // Only the table comes first and the key second. The table text is checked by its opening
        // line only, since its columns are covered elsewhere.
        QCOMPARE(steps.size(), 2);
        QVERIFY(steps[0].sql.startsWith(QStringLiteral("CREATE TABLE %1 (\n").arg(tableName)));
        QCOMPARE(steps[0].warning, QStringLiteral("AVISO: Ocorreu um erro ao verificar CREATE da tabela %1!").arg(tableName));
        QCOMPARE(steps[1].sql, primaryKey);
    }

    // The procedure name is sp_gen_ plus the table name plus _id, which would be 33 characters
    // here. It is cut to 31, leaving the trailing underscore, while the generator keeps the full
    // table name.
    void procedureNameIsCutToTheIdentifierLimit()
    {
        const QList<FrameworkSchema::Step> steps = FrameworkSchema::creationSteps(table("FUNCIONARIOS_PAGAMENTOS"));
        QCOMPARE(steps.size(), 5);
        QCOMPARE(steps[0].sql, QStringLiteral("CREATE GENERATOR GEN_FUNCIONARIOS_PAGAMENTOS_ID;"));
        const QStringList procedure = steps[4].sql.split(QLatin1Char('\n'));
        QCOMPARE(procedure.first(), QStringLiteral("create procedure sp_gen_funcionarios_pagamentos_"));
        QVERIFY(procedure.contains(QStringLiteral("  id = gen_id(gen_funcionarios_pagamentos_id, 1);")));
        // The trigger's key column comes from the table definition (FPAG_CODIGO) rather than from
        // the table name.
        QVERIFY(steps[3].sql.contains(QStringLiteral("    new.fpag_codigo = gen_id(gen_funcionarios_pagamentos_id,1);")));
    }

    // Lines whose type text differs from the common pattern, padded to each table's widest name.
    void columnLines_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("line");
        QTest::newRow("PER_PERMISSAO") << "PERMISSOES"
                                       << "    PER_PERMISSAO    VARCHAR(100)CHARACTER SET WIN1252 COLLATE WIN_PTBR";
        QTest::newRow("CAI_OBS") << "CAIXA_CONTROLE"
                                 << "    CAI_OBS                VARCHAR(255) CHARACTER SET WIN1252,";
        QTest::newRow("CAI_SALDOINICIAL") << "CAIXA_CONTROLE"
                                          << "    CAI_SALDOINICIAL       DECIMAL(15,2) DEFAULT 0 NOT NULL,";
        QTest::newRow("CLI_CREDITO") << "CLIENTES" << "    CLI_CREDITO        DECIMAL(15,2),";
        QTest::newRow("CLI_NATURALIDADE") << "CLIENTES" << "    CLI_NATURALIDADE   VARCHAR(100),";
        QTest::newRow("CLI_CONSENTIMENTO") << "CLIENTES" << "    CLI_CONSENTIMENTO  DATE";
        QTest::newRow("CLI_STATUS") << "CLIENTES" << "    CLI_STATUS         INTEGER DEFAULT 1,";
        QTest::newRow("FUN_OBS") << "FUNCIONARIOS" << "    FUN_OBS          BLOB SUB_TYPE 1 SEGMENT SIZE 10,";
        QTest::newRow("EMP_IMAGEM") << "EMPRESA" << "    EMP_IMAGEM       BLOB SUB_TYPE 0 SEGMENT SIZE 16384";
        QTest::newRow("CHAVE") << "CONFIGURACOES"
                               << "    CHAVE      VARCHAR(100) CHARACTER SET WIN1252 NOT NULL COLLATE WIN_PTBR,";
    }

    // The expected line must appear verbatim among the CREATE TABLE lines, padding and any
    // trailing comma included. On failure the whole statement is printed to show what was built.
    void columnLines()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, line);
        const QStringList lines = FrameworkSchema::createTableSql(table(qPrintable(tableName))).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // The creation statements are built from the catalogue: its framework columns must agree
    // with themselves (size and NOT NULL in the type text).
    void frameworkColumnsAgreeWithTheirTypes()
    {
        QStringList names;
        // frameworkTables is walked in its own order and the names are compared at the end, so the
        // set of framework tables and their order are fixed here too.
        for (const TableDef* t : SchemaCatalogue::frameworkTables()) {
            names << QString::fromLatin1(t->name);
            QVERIFY(t->framework);
            // Every framework table's keyColumn must name a column that the table actually has.
            QVERIFY2(t->column(QString::fromLatin1(t->keyColumn)), t->name);
            for (const ColumnDef& c : t->columns) {
                const QString type = QString::fromLatin1(c.sqlType);
                QVERIFY2(!type.isEmpty(), c.name);
                // The NOT NULL text and the required flag must agree both ways: a required column
                // without it fails, and so does an optional column with it.
                QCOMPARE(type.contains(QLatin1String("NOT NULL")), c.required);
                // The password column is created narrow and widened by the repair.
                const int createdSize = QLatin1String(c.name) == QLatin1String("FUN_SENHA") ? 20 : c.size;
                // Example: a text column of size 30 must start with VARCHAR(30). FUN_SENHA is
                // checked against 20, whatever its catalogue size.
                if (c.kind == FieldKind::Text)
                    QVERIFY2(type.startsWith(QStringLiteral("VARCHAR(%1)").arg(createdSize)), c.name);
                // Every money column shares one precision and a zero default, matching the
                // DECIMAL(15,2) DEFAULT 0 lines in the CAIXA statement.
                if (c.kind == FieldKind::Money)
                    QVERIFY2(type.startsWith(QLatin1String("DECIMAL(15,2) DEFAULT 0")), c.name);
            }
        }
        // Thirteen tables, in alphabetical order.
        QCOMPARE(names, (QStringList{"CAIXA", "CAIXA_CONTROLE", "CLIENTES", "CLIENTES_GRUPO", "CONFIGURACOES", "EMPRESA",
                                     "FORNECEDORES", "FUNCIONARIOS", "FUNCIONARIOS_PAGAMENTOS", "PAGAR", "PERMISSOES",
                                     "RECEBER", "RECIBOS_NUMEROS"}));
    }

    // Labels are stored as UTF-8 and read per database. The lower-case cli_nome shows that lookup
    // ignores case. The trailing space in the salon label is part of the expected text.
    void lookupsPerDatabase_data()
    {
        QTest::addColumn<int>("database");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("label");
        QTest::newRow("main") << int(SchemaDatabase::Main) << "cli_nome" << "Nome / Razão Social";
        QTest::newRow("main salon") << int(SchemaDatabase::Main) << "SER_GRUPO_NOME" << "Nome do Grupo/Categoria ";
        QTest::newRow("temp") << int(SchemaDatabase::Temp) << "T_REC_COMISSAO" << "Comissão ($)";
        QTest::newRow("gerador") << int(SchemaDatabase::Gerador) << "RECIBO_EXTENSO" << "Vr. Extenso";
        QTest::newRow("gerador copy") << int(SchemaDatabase::Gerador) << "CLI_NOME" << "Nome / Razão Social";
    }

    void lookupsPerDatabase()
    {
        QFETCH(int, database);
        QFETCH(QString, columnName);
        QFETCH(QString, label);
        // The database travels through the data table as an int and is cast back to the enum here.
        const ColumnDef* c = SchemaCatalogue::findColumn(SchemaDatabase(database), columnName);
        QVERIFY(c);
        QCOMPARE(QString::fromUtf8(c->label), label);
    }

    // A name defined for one database is not found from another. Table lookup also ignores case,
    // and Main holds exactly 22 tables.
    void lookupsStayInTheirDatabase()
    {
        QVERIFY(!SchemaCatalogue::findColumn(SchemaDatabase::Main, u"T_REC_CONTA"));
        QVERIFY(!SchemaCatalogue::findColumn(SchemaDatabase::Main, u"CLI_AV1"));
        QVERIFY(!SchemaCatalogue::findTable(SchemaDatabase::Temp, u"CAIXA"));
        QVERIFY(SchemaCatalogue::findTable(SchemaDatabase::Main, u"horarios_config"));
        QCOMPARE(SchemaCatalogue::tables(SchemaDatabase::Main).size(), std::size_t(22));
    }

    // The generator's tables copy the main columns up to a given one, then add their own.
    void generatorCopiesOfMainTables_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("CLIENTES") << "CLIENTES" << QStringList{"CLI_AV1", "CLI_AV2"};
        QTest::newRow("RECEBER") << "RECEBER" << QStringList{};
        QTest::newRow("EMPRESA") << "EMPRESA" << QStringList{};
    }

    // The Gerador copy must hold exactly the Main columns through lastCopied, in order, followed
    // by its extra columns, and none of its columns may carry type text. Example: CLIENTES keeps
    // the Main columns up to CLI_FOTO, then adds CLI_AV1 and CLI_AV2.
    void generatorCopiesOfMainTables()
    {
        QFETCH(QString, tableName);
        QFETCH(QStringList, extra);
        const QString lastCopied = tableName == u"CLIENTES" ? QStringLiteral("CLI_FOTO")
                                   : tableName == u"RECEBER" ? QStringLiteral("REC_OBS")
                                                             : QStringLiteral("EMP_SLOGAN");
        const QStringList main = columnNames(table(qPrintable(tableName)));
        const TableDef* copy = SchemaCatalogue::findTable(SchemaDatabase::Gerador, tableName);
        QVERIFY(copy);
        // indexOf plus one is the count of columns to keep. If lastCopied were absent, indexOf
        // gives -1, mid(0, 0) is empty, and only the extra columns would be expected.
        QCOMPARE(columnNames(*copy), main.mid(0, main.indexOf(lastCopied) + 1) + extra);
        for (const ColumnDef& c : copy->columns)
            QCOMPARE(QString::fromLatin1(c.sqlType), QString());
    }
};

// Runs without a GUI application object; nothing in these tests needs one.
QTEST_GUILESS_MAIN(TestFrameworkSchema)
#include "tst_framework_schema.moc"
