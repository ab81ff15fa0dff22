/*
 * Checks Dataset, the row set read through a SQL query, on each engine row: navigation and field
 * display, append, edit and delete committed at once, refusal of values a column cannot hold,
 * detection of rows changed by another workstation, lookups, master-detail, pictures and memos
 * read on demand, transactions and reading in packets. Each test builds an EngineFixture, checks
 * its preparo, seeds rows with the helpers below and builds its datasets through clients() or
 * items(). The fixture's second connection stands for another workstation, both to see what was
 * committed and to change rows behind an open dataset.
 */
#include "DatabaseError.h"
#include "Dataset.h"
#include "Dinheiro.h"
#include "DatasetModel.h"
#include "EngineFixture.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlQuery>
#include <QTest>

#include <limits>

using Engine = TestDatabase::Engine;

class TestDataset : public QObject {
    Q_OBJECT

private:
    // Adds the engine column and the rows TestDatabase offers, plus an SQLite row unless
    // withSqlite is false.
    static void engines(bool withSqlite = true)
    {
        TestDatabase::addEngineRows();
        if (withSqlite)
            QTest::newRow("sqlite") << Engine::Sqlite;
    }

    // Seeds group 1 and clients 1 to 3, where only client 1 has a group. The limit is 4567.5 times
    // the code, giving 4567.5, 9135 and 13702.5, and the note carries the code. Each statement is
    // passed through REPASSAR_FALHA, and the caller checks the result with VERIFICAR_OK.
    static Resultado seedClients(EngineFixture& fx)
    {
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (1, 'VIP')")));
        // The names carry accents and an apostrophe, which the tests below search, sort and
        // display.
        const QStringList names{QStringLiteral("Bruna Sá"), QStringLiteral("Ágata O'Neil"), QStringLiteral("Carla")};
        int code = 1;
        for (const QString& name : names) {
            REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_GRUPO, CLI_LIMITE, CLI_OBS, CLI_NASCIMENTO) "
                                   "VALUES (:c, :n, :g, :l, :o, :d)"),
                    {{"c", code}, {"n", name}, {"g", code == 1 ? QVariant(1) : QVariant()},
                     {"l", 4567.5 * code}, {"o", QStringLiteral("Observação nº %1").arg(code)},
                     {"d", QDate(1990, 1, code)}}));
            ++code;
        }
        return {};
    }

    // A table the catalogue does not know: the scale of QTD comes from the driver.
    static Resultado items(EngineFixture& fx, std::unique_ptr<Dataset>* ds)
    {
        // The timestamp is stored with four fractional digits, which storedFractionsAreNoConflict
        // relies on.
        REPASSAR_FALHA(fx.exec(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, QTD DECIMAL(15,3), QUANDO TIMESTAMP)")));
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO ITENS (ID, QTD, QUANDO) VALUES (1, 1.5, '2024-03-01 10:00:00.1234')")));
        *ds = std::make_unique<Dataset>(QStringLiteral("qItens"));
        (*ds)->setConnectionName(fx.connection);
        (*ds)->setDesignSql(QStringLiteral("SELECT * FROM ITENS"));
        (*ds)->setUpdateTable(QStringLiteral("ITENS"), QStringLiteral("ID"));
        return {};
    }

    // With the schema database set, labels and field kinds come from the catalogue. The default
    // order by code makes row r hold client r + 1.
    static std::unique_ptr<Dataset> clients(EngineFixture& fx, const QString& sql = {})
    {
        auto ds = std::make_unique<Dataset>(QStringLiteral("qClientes"));
        ds->setConnectionName(fx.connection);
        ds->setSchemaDatabase(fx.schema());
        ds->setDesignSql(sql.isEmpty() ? QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO") : sql);
        return ds;
    }

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    void navigationAndFields_data() { engines(); }
    void navigationAndFields()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        auto ds = clients(fx);
        ds->open();
        QCOMPARE(ds->recordCount(), 3);
        QVERIFY(ds->bof());
        QCOMPARE(ds->text("CLI_NOME"), QStringLiteral("Bruna Sá"));
        QCOMPARE(ds->field("CLI_NOME").label, QStringLiteral("Nome / Razão Social"));
        QCOMPARE(ds->displayText("CLI_CODIGO"), QStringLiteral("00001"));
        // 4567.5 is shown as R$ 4567,50, with a decimal comma, two places and no thousands
        // separator.
        QCOMPARE(ds->displayText("CLI_LIMITE"), QStringLiteral("R$ 4567,50"));
        QCOMPARE(ds->displayText("CLI_NASCIMENTO"), QStringLiteral("01/01/1990"));
        // Memo text comes back decoded.
        QCOMPARE(ds->value("CLI_OBS").toString(), QStringLiteral("Observação nº 1"));
        QVERIFY(ds->isNull("CLI_EMAIL"));

        QStringList seen;
        // After the loop eof is true and recNo stays on the last row, index 2.
        for (ds->first(); !ds->eof(); ds->next())
            seen << ds->text("CLI_NOME");
        QCOMPARE(seen.size(), 3);
        QCOMPARE(ds->recNo(), 2);
        // Three steps back from row 2 reach row 0 and set bof.
        ds->prior();
        ds->prior();
        ds->prior();
        QVERIFY(ds->bof());
        QCOMPARE(ds->recNo(), 0);

        // A case-insensitive search finds Carla as client 3, while the same text with default
        // options finds nothing. Adding PartialKey matches the start of a name, so ágata o finds
        // client 2.
        QVERIFY(ds->locate("CLI_NOME", QStringLiteral("carla"), Dataset::CaseInsensitive));
        QCOMPARE(ds->text("CLI_CODIGO"), QStringLiteral("3"));
        QVERIFY(!ds->locate("CLI_NOME", QStringLiteral("carla")));
        QVERIFY(ds->locate("CLI_NOME", QStringLiteral("ágata o"), Dataset::CaseInsensitive | Dataset::PartialKey));
        QCOMPARE(ds->value("CLI_CODIGO").toInt(), 2);
        // An unknown field name throws rather than returning an empty value.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->value("NO_SUCH_FIELD"));
    }

    void appendPostsWithServerCode_data() { engines(); }
    void appendPostsWithServerCode()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        // With the generator at 10 the next server code is 11, while SQLite gives the next key
        // after the three seeded rows, 4.
        if (engine != Engine::Sqlite)
            VERIFICAR_OK(fx.exec(QStringLiteral("SET GENERATOR GEN_CLIENTES_ID TO 10")));
        auto ds = clients(fx);
        ds->open();
        bool defaultsOffered = false;
        // Called during append, which is where defaults such as the city are filled in.
        ds->onNewRecord = [&](Dataset& d) {
            defaultsOffered = true;
            d.setValue("CLI_CIDADE", QStringLiteral("São Paulo"));
        };
        ds->append();
        QVERIFY(defaultsOffered);
        QCOMPARE(ds->state(), Dataset::State::Insert);
        // The row being inserted already counts: 3 seeded plus 1 is 4.
        QCOMPARE(ds->recordCount(), 4);
        ds->setValue("CLI_NOME", QStringLiteral("Débora D'Ávila"));
        ds->post();
        QCOMPARE(ds->state(), Dataset::State::Browse);
        const int code = ds->value("CLI_CODIGO").toInt();
        QCOMPARE(code, engine == Engine::Sqlite ? 4 : 11);
        // The server's default came back with the re-read row.
        QCOMPARE(ds->value("CLI_STATUS").toInt(), 1);

        // Committed at once: another connection sees it.
        QSqlDatabase other = fx.secondConnection();
        QCOMPARE(SqlRunner::scalar(other, QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = :c"), {{"c", code}})
                     .toString(),
                 QStringLiteral("Débora D'Ávila"));
    }

    void editCancelDelete_data() { engines(); }
    void editCancelDelete()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        auto ds = clients(fx);
        ds->open();
        // Row 1 is client 2 under the order by code.
        ds->setRecNo(1);
        ds->edit();
        ds->setValue("CLI_NOME", QStringLiteral("Outro"));
        QCOMPARE(ds->text("CLI_NOME"), QStringLiteral("Outro"));
        ds->cancel();
        QCOMPARE(ds->text("CLI_NOME"), QStringLiteral("Ágata O'Neil"));

        ds->edit();
        ds->setValue("CLI_EMAIL", QStringLiteral("agata@exemplo.com.br"));
        ds->setValue("CLI_LIMITE", 10.25);
        // Only the columns changed in this edit are written; the check below shows the name
        // cancelled earlier is still the stored one.
        ds->post();
        QSqlDatabase other = fx.secondConnection();
        QCOMPARE(SqlRunner::scalar(other, QStringLiteral("SELECT CLI_EMAIL FROM CLIENTES WHERE CLI_CODIGO = 2")).toString(),
                 QStringLiteral("agata@exemplo.com.br"));
        QCOMPARE(SqlRunner::scalar(other, QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = 2")).toString(),
                 QStringLiteral("Ágata O'Neil"));

        // Moving away posts a pending edit, as data-aware forms do.
        ds->edit();
        ds->setValue("CLI_APELIDO", QStringLiteral("Gata"));
        ds->next();
        QCOMPARE(SqlRunner::scalar(other, QStringLiteral("SELECT CLI_APELIDO FROM CLIENTES WHERE CLI_CODIGO = 2")).toString(),
                 QStringLiteral("Gata"));

        // After next the current row is client 3, so it is deleted; both the dataset and the table
        // go from 3 rows to 2.
        ds->remove();
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(SqlRunner::scalar(other, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 2);

        // A row deleted by another workstation cannot be silently "updated".
        ds->first();
        // Client 1 is deleted through the other connection while the dataset still shows it.
        SqlRunner::execute(other, QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO = :c"), {{"c", ds->value("CLI_CODIGO")}});
        ds->edit();
        ds->setValue("CLI_NOME", QStringLiteral("Fantasma"));
        // The post matches no row and throws, and the state stays Edit so the typed value is not
        // lost.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->post());
        QCOMPARE(ds->state(), Dataset::State::Edit);
        ds->cancel();
    }

    // Each Firebird engine gets four names that must be refused with a message containing the
    // given part: characters outside what the column takes, 101 characters against a limit of 100,
    // and a null name for a required field.
    void refusedValuesWriteNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("messagePart");
        for (Engine e : TestDatabase::firebirdEngines()) {
            const QString n = TestDatabase::engineName(e);
            QTest::newRow(qPrintable(n + "/emoji")) << e << QStringLiteral("Ana 😀") << QStringLiteral("não aceita");
            QTest::newRow(qPrintable(n + "/cyrillic")) << e << QStringLiteral("Анна") << QStringLiteral("não aceita");
            QTest::newRow(qPrintable(n + "/too long")) << e << QString(101, QLatin1Char('x')) << QStringLiteral("no máximo 100");
            QTest::newRow(qPrintable(n + "/required")) << e << QString() << QStringLiteral("precisa ser preenchido");
        }
    }
    void refusedValuesWriteNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, name);
        QFETCH(QString, messagePart);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        auto ds = clients(fx);
        ds->open();
        ds->append();
        ds->setValue("CLI_NOME", name.isEmpty() ? QVariant() : QVariant(name));
        try {
            ds->post();
            QFAIL("post accepted a value the database cannot hold");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
        }
        // A refused post leaves the row in Insert, so the same row can be corrected and posted,
        // and only that one row reaches the table.
        QCOMPARE(ds->state(), Dataset::State::Insert);
        ds->setValue("CLI_NOME", QStringLiteral("Ana € “ok”"));
        ds->post();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_NOME FROM CLIENTES")).toString(), QStringLiteral("Ana € “ok”"));
        // Parameters of hand-written statements are checked too.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 SqlRunner::execute(fx.db, QStringLiteral("UPDATE CLIENTES SET CLI_NOME = :n"), {{"n", QStringLiteral("🙂")}}));
    }

    // What reaches the column is what the user meant, or a refusal naming the box.
    void valuesTheColumnCannotHold_data() { engines(false); }
    // Each case sets one field of the first row and posts. An empty refusal means setValue must
    // accept the value and the column must then read as stored. Otherwise setValue must throw a
    // message containing the refusal, and the post that follows must leave the column as it was.
    // For example, money typed as 1234,5 is stored as 1234.50, the double 2.675 is stored as 2.68
    // as its text reads, and 1e13 is refused because the largest money value has 13 digits before
    // the point.
    void valuesTheColumnCannotHold()
    {
        QFETCH(Engine, engine);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QString limit = QStringLiteral("passa do limite do campo \"%1\"");
        const QString invalid = QStringLiteral("não é um valor válido para o campo \"%1\"");
        const QString date = QStringLiteral("não é uma data válida para o campo \"Dt. Nascimento\"");
        const QString control = QStringLiteral("não aceita caracteres de controle");
        struct Case {
            const char* name;
            const char* field;
            QVariant value;
            QString refusal;  // empty: accepted
            QString stored;   // the column as text afterwards
        };
        const Case cases[] = {
            {"largest money", "CLI_SALARIO", QStringLiteral("9999999999999.99"), {}, "9999999999999.99"},
            {"money as typed", "CLI_SALARIO", QStringLiteral("1234,5"), {}, "1234.50"},
            {"exact cents", "CLI_LIMITE", QVariant::fromValue(Dinheiro::deCentavos(-123456)), {}, "-1234.56"},
            {"2.675 as it reads", "CLI_LIMITE", 2.675, {}, "2.68"},
            {"memo line breaks and tabs", "CLI_OBS", QStringLiteral("linha 1\r\nlinha\t2"), {}, "linha 1\r\nlinha\t2"},
            {"typed date", "CLI_NASCIMENTO", QStringLiteral("29/02/2020"), {}, "2020-02-29"},
            {"ISO date", "CLI_NASCIMENTO", QStringLiteral("2021-03-01"), {}, "2021-03-01"},
            {"largest quantity", "QTD", QStringLiteral("999999999999.999"), {}, "999999999999.999"},
            {"exponent text", "CLI_SALARIO", QStringLiteral("1e20"), "'1e20' " + invalid.arg("Salário"), {}},
            {"1e20", "CLI_SALARIO", 1e20, limit.arg("Salário"), {}},
            {"NaN", "CLI_SALARIO", nan, invalid.arg("Salário"), {}},
            {"-inf", "CLI_LIMITE", -inf, invalid.arg("Limite"), {}},
            {"10^13", "CLI_SALARIO", 1e13, limit.arg("Salário"), {}},
            {"17 digits", "CLI_SALARIO", QStringLiteral("12345678901234567"), limit.arg("Salário"), {}},
            {"cents beyond", "CLI_LIMITE", QVariant::fromValue(Dinheiro::deCentavos(Dinheiro::LimiteCentavos)), limit.arg("Limite"), {}},
            {"decimal(15,2) beyond", "CLI_CREDITO", -1e13, limit.arg("CLI_CREDITO"), {}},
            {"quantity beyond", "QTD", 1e12, limit.arg("QTD"), {}},
            {"no number", "CLI_SALARIO", QStringLiteral("abc"), invalid.arg("Salário"), {}},
            {"no date", "CLI_NASCIMENTO", QStringLiteral("abc"), date, {}},
            {"31 February", "CLI_NASCIMENTO", QStringLiteral("31/02/2020"), date, {}},
            {"invalid date", "CLI_NASCIMENTO", QDate(), date, {}},
            {"no integer", "CLI_GRUPO", QStringLiteral("12a"), "não é um número inteiro válido para o campo \"Grupo/Categoria\"", {}},
            {"tab in text", "CLI_NOME", QStringLiteral("Ana\tMaria"), control, {}},
            {"line break in text", "CLI_NOME", QStringLiteral("Ana\nMaria"), control, {}},
            {"control in memo", "CLI_OBS", QStringLiteral("a\u0001b"), control, {}},
        };
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        auto clientRows = clients(fx);
        std::unique_ptr<Dataset> itemRows;
        VERIFICAR_OK(items(fx, &itemRows));
        clientRows->open();
        itemRows->open();
        for (const Case& c : cases) {
            const QString field = QString::fromLatin1(c.field);
            // QTD exists only on ITENS; every other field is on the client dataset.
            Dataset& ds = field == QLatin1String("QTD") ? *itemRows : *clientRows;
            // Reads the column as text on row 1 through the dataset's own update table and key
            // field, so for the client dataset this is the row with code 1.
            const QString read =
                QStringLiteral("SELECT CAST(%1 AS VARCHAR(60)) FROM %2 WHERE %3 = 1").arg(field, ds.updateTable(), ds.keyField());
            const QString before = fx.scalar(read).toString();
            ds.edit();
            try {
                ds.setValue(field, c.value);
                QVERIFY2(c.refusal.isEmpty(), c.name);
            } catch (const DatabaseError& e) {
                QVERIFY2(!c.refusal.isEmpty() && e.message().contains(c.refusal), qPrintable(c.name + (": " + e.message())));
            }
            // Posted in both branches; after a refusal the edit still holds the earlier value, so
            // nothing changes.
            ds.post();
            QVERIFY2(fx.scalar(read).toString() == (c.refusal.isEmpty() ? c.stored : before), c.name);
            // Read back, money is exact to the cent.
            ds.refresh();
            // After a refresh, money read back must match the stored text to the cent.
            if (ds.field(field).kind == FieldKind::Money && c.refusal.isEmpty())
                QVERIFY2(ds.money(field).toString() == c.stored, c.name);
        }
    }

    // Hand-written statements refuse what a dataset refuses, in Portuguese naming the field and
    // its limit, before the engine answers in its own words; nothing is written.
    void statementsRefuseWhatTheColumnCannotHold_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");  // empty: stored
        const QString longName(101, QLatin1Char('A'));
        for (Engine e : TestDatabase::firebirdEngines()) {
            const QString tag = TestDatabase::engineName(e);
            // Adds a row tagged with the engine name and the case name, and fills in the engine
            // column.
            const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s/%s", qPrintable(tag), name) << e; };
            row("control character") << "UPDATE CLIENTES SET CLI_NOME = :v WHERE CLI_CODIGO = 1"
                                     << QVariant(QStringLiteral("CONTA\u0001"))
                                     << "O campo \"Nome / Razão Social\" não aceita caracteres de controle (código 1).";
            // Passed through UPPER, the parameter feeds no known column, so the message names the
            // parameter v instead of a field.
            row("control character of no known column") << "UPDATE CLIENTES SET CLI_NOME = UPPER(:v) WHERE CLI_CODIGO = 1"
                                                         << QVariant(QStringLiteral("CONTA\u0001"))
                                                         << "O campo \"v\" não aceita caracteres de controle (código 1).";
            // A value only compared in the WHERE clause is not checked, so the statement runs.
            row("a value compared with is not one written")
                << "UPDATE CLIENTES SET CLI_TELEFONE = '1' WHERE CLI_NOME = :v" << QVariant(QStringLiteral("CONTA\u0001"))
                << QString();
            row("memo line breaks") << "UPDATE CLIENTES SET CLI_OBS = :v WHERE CLI_CODIGO = 1"
                                    << QVariant(QStringLiteral("linha 1\r\nlinha\t2")) << QString();
            row("text too long") << "UPDATE CLIENTES SET CLI_NOME = :v WHERE CLI_CODIGO = 1" << QVariant(longName)
                                 << "O campo \"Nome / Razão Social\" aceita no máximo 100 caracteres.";
            row("text too long in an insert")
                << "INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (99, :v)" << QVariant(longName)
                << "O campo \"Nome / Razão Social\" aceita no máximo 100 caracteres.";
            row("text too long for no known column") << "UPDATE CLIENTES SET CLI_NOME = UPPER(:v) WHERE CLI_CODIGO = 1"
                                                     << QVariant(longName) << "O campo \"v\" aceita no máximo 100 caracteres.";
            row("date beyond the engine's range") << "UPDATE CLIENTES SET CLI_NASCIMENTO = :v WHERE CLI_CODIGO = 1"
                                                  << QVariant(QDate(10000, 1, 1))
                                                  << "O campo \"Dt. Nascimento\" aceita datas de 01/01/0001 a 31/12/9999.";
            row("date before the engine's range") << "UPDATE CLIENTES SET CLI_NASCIMENTO = :v WHERE CLI_CODIGO = 1"
                                                  << QVariant(QDate(-1, 12, 31))
                                                  << "O campo \"Dt. Nascimento\" aceita datas de 01/01/0001 a 31/12/9999.";
            row("last date") << "UPDATE CLIENTES SET CLI_NASCIMENTO = :v WHERE CLI_CODIGO = 1"
                             << QVariant(QDate(9999, 12, 31)) << QString();
            // A null date of date type is accepted.
            row("no date yet") << "UPDATE CLIENTES SET CLI_NASCIMENTO = :v WHERE CLI_CODIGO = 1"
                               << QVariant(QMetaType(QMetaType::QDate)) << QString();
        }
    }
    void statementsRefuseWhatTheColumnCannotHold()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        // Snapshot of client 1 as one string made of its row count, name and birth date, compared
        // after a refusal to show that nothing changed.
        const QString before = fx.scalar(QStringLiteral("SELECT COUNT(*) || CLI_NOME || COALESCE(CLI_NASCIMENTO, '') FROM "
                                                        "CLIENTES WHERE CLI_CODIGO = 1 GROUP BY CLI_NOME, CLI_NASCIMENTO"))
                                   .toString();
        try {
            SqlRunner::execute(fx.db, sql, {{QStringLiteral("v"), value}});
            QVERIFY2(refusal.isEmpty(), "stored");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), refusal);
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) || CLI_NOME || COALESCE(CLI_NASCIMENTO, '') FROM "
                                              "CLIENTES WHERE CLI_CODIGO = 1 GROUP BY CLI_NOME, CLI_NASCIMENTO"))
                         .toString(),
                     before);
            // A refused insert must not leave row 99 behind.
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_CODIGO = 99")).toInt(), 0);
        }
    }

    // Another workstation saved the row meanwhile: an edit of the same column writes nothing
    // and shows what is stored now; an edit of another column keeps both changes.
    void editWritesOnlyOverTheValuesRead_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("theirField");
        QTest::addColumn<QVariant>("theirValue");
        QTest::addColumn<QString>("ourField");
        QTest::addColumn<QVariant>("ourValue");
        QTest::addColumn<bool>("refused");
        for (Engine e : TestDatabase::firebirdEngines()) {
            const QString n = TestDatabase::engineName(e) + QLatin1Char('/');
            QTest::newRow(qPrintable(n + "same column")) << e << "CLI_TELEFONE" << QVariant("1133334444") << "CLI_TELEFONE"
                                                         << QVariant("1155556666") << true;
            QTest::newRow(qPrintable(n + "other column")) << e << "CLI_TELEFONE" << QVariant("1133334444") << "CLI_EMAIL"
                                                          << QVariant("bruna@exemplo.com.br") << false;
            QTest::newRow(qPrintable(n + "memo")) << e << "CLI_OBS" << QVariant("deles") << "CLI_OBS" << QVariant("nossa") << true;
            QTest::newRow(qPrintable(n + "money")) << e << "CLI_LIMITE" << QVariant(10.0) << "CLI_LIMITE" << QVariant(20.0) << true;
            QTest::newRow(qPrintable(n + "empty filled")) << e << "CLI_EMAIL" << QVariant("x@exemplo.com.br") << "CLI_EMAIL"
                                                          << QVariant("y@exemplo.com.br") << true;
        }
    }
    void editWritesOnlyOverTheValuesRead()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, theirField);
        QFETCH(QVariant, theirValue);
        QFETCH(QString, ourField);
        QFETCH(QVariant, ourValue);
        QFETCH(bool, refused);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        auto ds = clients(fx);
        ds->open();
        const auto stored = [&fx](const QString& field) {
            return fx.scalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(60)) FROM CLIENTES WHERE CLI_CODIGO = 1").arg(field));
        };
        // Doubles go through Dinheiro to text so they can be compared with the column read as
        // VARCHAR.
        const QVariant theirText = QVariant(theirValue.typeId() == QMetaType::Double ? Dinheiro::deVariant(theirValue).toString()
                                                                                     : theirValue.toString());
        const QVariant ourText = QVariant(ourValue.typeId() == QMetaType::Double ? Dinheiro::deVariant(ourValue).toString()
                                                                                 : ourValue.toString());
        // The other workstation's change is committed after the dataset was opened and before the
        // edit starts.
        SqlRunner::execute(fx.secondConnection(), QStringLiteral("UPDATE CLIENTES SET %1 = :v WHERE CLI_CODIGO = 1").arg(theirField),
                           {{"v", theirValue}});
        ds->edit();
        ds->setValue(ourField, ourValue);
        // A change to another column is not a conflict, and both values end up stored.
        if (!refused) {
            ds->post();
            QCOMPARE(stored(theirField), theirText);
            QCOMPARE(stored(ourField), ourText);
            return;
        }
        try {
            ds->post();
            QFAIL("the other workstation's change was overwritten");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("Este registro foi alterado em outra estação. Os dados foram recarregados; "
                                                 "confira e salve novamente."));
            QCOMPARE(e.kind(), DatabaseErrorKind::UpdateConflict);
        }
        QCOMPARE(stored(theirField), theirText);
        // After the conflict the row is reloaded and back in Browse, showing the other
        // workstation's value.
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(ds->displayText(theirField), FieldFormat::displayText(ds->field(theirField), theirValue));
        // Saved again over what is stored now, it goes through.
        ds->edit();
        ds->setValue(ourField, ourValue);
        ds->post();
        QCOMPARE(stored(ourField), ourText);
    }

    // An update or a delete is refused exactly when the column no longer holds what was read,
    // a null read or stored included.
    void guardedWritesCompareNulls_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<QVariant>("theirs");
        QTest::addColumn<QVariant>("ours");
        QTest::addColumn<bool>("refused");
        const QVariant none;
        struct Column {
            const char* name;
            QVariant value;
            QVariant other;
            QVariant ours;
        };
        // For each column, value and other are the two stored values the other workstation moves
        // between, and ours is what the dataset writes.
        const Column columns[] = {
            {"CLI_TELEFONE", QStringLiteral("1133334444"), QStringLiteral("1144445555"), QStringLiteral("1199998888")},
            {"CLI_NASCIMENTO", QDate(1990, 1, 1), QDate(1991, 2, 2), QDate(2001, 2, 3)},
            {"CLI_LIMITE", 10.0, 15.5, 12.34},
        };
        for (Engine e : TestDatabase::firebirdEngines())
            for (const Column& c : columns) {
                const QString n = TestDatabase::engineName(e) + QLatin1Char('/') + QLatin1String(c.name) + QLatin1Char('/');
                // read is what the dataset sees when opened, theirs what the other workstation
                // stores afterwards, and refused tells whether the write must fail.
                QTest::newRow(qPrintable(n + "null kept")) << e << c.name << none << none << c.ours << false;
                QTest::newRow(qPrintable(n + "null filled")) << e << c.name << none << c.value << c.ours << true;
                QTest::newRow(qPrintable(n + "value emptied")) << e << c.name << c.value << none << c.ours << true;
                QTest::newRow(qPrintable(n + "value kept")) << e << c.name << c.value << c.value << c.ours << false;
                QTest::newRow(qPrintable(n + "value changed")) << e << c.name << c.value << c.other << c.ours << true;
            }
    }
    void guardedWritesCompareNulls()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, field);
        QFETCH(QVariant, read);
        QFETCH(QVariant, theirs);
        QFETCH(QVariant, ours);
        QFETCH(bool, refused);
        // Client 1 is edited, client 2 deleted.
        const QString set = QStringLiteral("UPDATE CLIENTES SET %1 = :v WHERE CLI_CODIGO IN (1, 2)").arg(field);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        // Both clients start at the read value before the dataset opens, then the other connection
        // changes them to theirs.
        VERIFICAR_OK(fx.exec(set, {{"v", read}}));
        auto ds = clients(fx);
        ds->open();
        SqlRunner::execute(fx.secondConnection(), set, {{"v", theirs}});
        // The first pass edits client 1 on row 0 and the second deletes client 2 on row 1.
        for (const bool deleting : {false, true}) {
            ds->setRecNo(deleting ? 1 : 0);
            try {
                if (deleting) {
                    ds->remove();
                } else {
                    ds->edit();
                    ds->setValue(field, ours);
                    ds->post();
                }
                QVERIFY2(!refused, "another workstation's change was written over");
            } catch (const DatabaseError& e) {
                QVERIFY2(refused, qPrintable(e.message()));
                QCOMPARE(e.kind(), DatabaseErrorKind::UpdateConflict);
                // After a conflict the dataset holds the reloaded value, converted to the field's
                // type, or null when theirs is null.
                QCOMPARE(ds->value(field), theirs.isValid() ? FieldFormat::coerce(ds->field(field), theirs) : QVariant());
            }
        }
        // Client 2 is still there only when the delete was refused.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_CODIGO = 2")).toInt(), refused ? 1 : 0);
        // Client 1 holds their value, or ours where it went through.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_CODIGO = 1 AND %1 IS NOT DISTINCT FROM :v").arg(field),
                           {{"v", refused ? theirs : FieldFormat::coerce(ds->field(field), ours)}})
                     .toInt(),
                 1);
    }

    // Firebird keeps tenths of milliseconds that a value read has lost: no false conflict.
    void storedFractionsAreNoConflict_data() { engines(false); }
    void storedFractionsAreNoConflict()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        std::unique_ptr<Dataset> ds;
        // Row 1 of ITENS holds a timestamp with four fractional digits.
        VERIFICAR_OK(items(fx, &ds));
        try {
            ds->open();
            ds->edit();
            // The row still matches its stored timestamp, so the post goes through, and the new
            // value is stored with zeros in every fractional place.
            ds->setValue("QUANDO", QDateTime(QDate(2024, 3, 2), QTime(9, 30)));
            ds->post();
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CAST(QUANDO AS VARCHAR(30)) FROM ITENS")).toString(),
                 QStringLiteral("2024-03-02 09:30:00.0000"));
    }

    void hostileSearchTextIsJustText_data() { engines(); }
    void hostileSearchTextIsJustText()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        // The search text is bound to the LIKE parameter, so quotes and SQL in it are only
        // characters to match.
        auto ds = clients(fx, QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_NOME LIKE :texto ORDER BY CLI_NOME"));
        const QStringList hostile{QStringLiteral("' OR '1'='1"), QStringLiteral("x'; DELETE FROM CLIENTES; --"),
                                  QStringLiteral("%' ; DROP TABLE CLIENTES --")};
        for (const QString& text : hostile) {
            ds->setParam("texto", QLatin1Char('%') + text + QLatin1Char('%'));
            ds->open();
            // None of the three texts matches a name, and the table still has 3 rows afterwards.
            QCOMPARE(ds->recordCount(), 0);
            ds->close();
        }
        // An apostrophe inside a real name finds that one client.
        ds->setParam("texto", QStringLiteral("%O'Neil%"));
        ds->open();
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 3);
    }

    void refreshKeepsCurrentRowAndSortsInMemory_data() { engines(); }
    void refreshKeepsCurrentRowAndSortsInMemory()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_LIMITE) VALUES (9, 'Alice', NULL)")));
        auto ds = clients(fx);
        ds->open();
        QVERIFY(ds->locate("CLI_CODIGO", 3));
        // Code 0 sorts before every other row, so client 3 moves down a position; after refresh
        // the current row is still found by its key.
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_LIMITE) VALUES (0, 'Zero', NULL)")));
        ds->refresh();
        QCOMPARE(ds->recordCount(), 5);
        QCOMPARE(ds->value("CLI_CODIGO").toInt(), 3);

        // Accented capitals sort with their plain letter; the current row stays the same.
        ds->sortBy("CLI_NOME");
        QStringList names;
        for (int r = 0; r < ds->recordCount(); ++r)
            names << ds->displayTextAt(r, ds->fieldIndex("CLI_NOME"));
        QCOMPARE(names, (QStringList{"Ágata O'Neil", "Alice", "Bruna Sá", "Carla", "Zero"}));
        QCOMPARE(ds->value("CLI_CODIGO").toInt(), 3);
        ds->sortBy("CLI_LIMITE", Qt::DescendingOrder);
        // Client 3 has the largest limit, 4567.5 times 3, which is 13702.50. Alice and Zero have
        // no limit, so the last row in descending order shows an empty text.
        QCOMPARE(ds->displayTextAt(0, ds->fieldIndex("CLI_LIMITE")), QStringLiteral("R$ 13702,50"));
        QCOMPARE(ds->displayTextAt(4, ds->fieldIndex("CLI_LIMITE")), QString());
        // The order survives a refresh.
        ds->refresh();
        QCOMPARE(ds->displayTextAt(0, ds->fieldIndex("CLI_LIMITE")), QStringLiteral("R$ 13702,50"));
    }

    void lookupFieldShowsBlankWhileSourceClosed_data() { engines(); }
    void lookupFieldShowsBlankWhileSourceClosed()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seedClients(fx));
        Dataset groups(QStringLiteral("qClientesGrupo"));
        groups.setConnectionName(fx.connection);
        groups.setSchemaDatabase(fx.schema());
        groups.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
        auto ds = clients(fx);
        // GRUPO_NOME is read from groups, matching CLI_GRUPO against CLI_GRUPO_ID and showing
        // CLI_GRUPO_NOME.
        ds->addLookupField({QStringLiteral("GRUPO_NOME"), QStringLiteral("Grupo Nome"), 25, QStringLiteral("CLI_GRUPO"),
                            &groups, QStringLiteral("CLI_GRUPO_ID"), QStringLiteral("CLI_GRUPO_NOME")});
        ds->open();
        QCOMPARE(ds->field("GRUPO_NOME").label, QStringLiteral("Grupo Nome"));
        // While the source is closed the lookup reads as null; client 2 has no group, so it reads
        // as null even with the source open.
        QVERIFY(ds->isNull("GRUPO_NOME"));
        groups.open();
        QCOMPARE(ds->text("GRUPO_NOME"), QStringLiteral("VIP"));
        ds->next();
        QVERIFY(ds->isNull("GRUPO_NOME"));
        // While editing, the lookup follows the edited key; it is never written.
        ds->edit();
        ds->setValue("CLI_GRUPO", 1);
        QCOMPARE(ds->text("GRUPO_NOME"), QStringLiteral("VIP"));
        // A lookup field cannot be written; setting it throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setValue("GRUPO_NOME", QStringLiteral("x")));
        ds->post();
        groups.close();
        // Closing the source blanks the lookup again.
        QVERIFY(ds->isNull("GRUPO_NOME"));
    }

    void detailFollowsMaster_data() { engines(); }
    void detailFollowsMaster()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'um')")));
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (2, 'dois')")));
        // Items 1 and 2 belong to master 1 and item 3 to master 2.
        for (int i = 1; i <= 3; ++i)
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO DETALHE (ID, MESTRE_ID, ITEM) VALUES (:i, :m, :t)"),
                    {{"i", i}, {"m", i == 3 ? 2 : 1}, {"t", QStringLiteral("item %1").arg(i)}}));
        Dataset master(QStringLiteral("qMestre"));
        master.setConnectionName(fx.connection);
        master.setDesignSql(QStringLiteral("SELECT * FROM MESTRE ORDER BY ID"));
        master.setUpdateTable(QStringLiteral("MESTRE"), QStringLiteral("ID"));
        Dataset detail(QStringLiteral("qDetalhe"));
        detail.setConnectionName(fx.connection);
        detail.setDesignSql(QStringLiteral("SELECT * FROM DETALHE ORDER BY ID DESC"));
        detail.setUpdateTable(QStringLiteral("DETALHE"), QStringLiteral("ID"));
        detail.setMasterSource(&master, QStringLiteral("ID"), QStringLiteral("MESTRE_ID"));
        detail.open();
        QCOMPARE(detail.recordCount(), 0);  // master closed
        master.open();
        QCOMPARE(detail.recordCount(), 2);
        // The detail keeps its own descending order, so master 1 shows item 2 first.
        QCOMPARE(detail.text("ITEM"), QStringLiteral("item 2"));  // the detail's own order
        master.next();
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.text("ITEM"), QStringLiteral("item 3"));
        // A new detail row is linked to the master's current row.
        detail.append();
        detail.setValue("ID", 4);
        detail.setValue("ITEM", QStringLiteral("novo"));
        detail.post();
        // MESTRE_ID was filled from the master's current row, 2.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT MESTRE_ID FROM DETALHE WHERE ID = 4")).toInt(), 2);
        master.first();
        // Back on master 1 the detail again shows its 2 items.
        QCOMPARE(detail.recordCount(), 2);
    }

    void picturesAreReadWhenAsked()
    {
        // Loops over the Firebird engines that are available instead of using data rows; the skip
        // after the loop applies when none was run.
        for (Engine engine : TestDatabase::availableFirebirdEngines()) {
            EngineFixture fx(engine);
            VERIFICAR_OK(fx.preparo);
            const QByteArray photo("\x89PNG\r\n\x1a\n-fake-photo-bytes", 25);
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_FOTO) VALUES (1, 'Foto', :f)"), {{"f", photo}}));
            auto ds = clients(fx);
            ds->open();
            QCOMPARE(ds->field("CLI_FOTO").kind, FieldKind::Picture);
            QVERIFY(ds->value("CLI_FOTO").isNull());  // not fetched with the rows
            // The picture is read from the database when asked for.
            QCOMPARE(ds->picture("CLI_FOTO"), photo);
            ds->edit();
            ds->setValue("CLI_FOTO", QByteArray("new"));
            ds->post();
            // Writing the picture replaces the stored bytes.
            QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_FOTO FROM CLIENTES")).toByteArray(), QByteArray("new"));
            // Editing another field leaves the stored picture alone.
            ds->refresh();
            ds->edit();
            ds->setValue("CLI_NOME", QStringLiteral("Outra"));
            ds->post();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_FOTO FROM CLIENTES")).toByteArray(), QByteArray("new"));
        }
        VELORA_SKIP_WITHOUT_SERVER();
    }

    void listReadsItsColumnsAndTheRestWhenOpened()
    {
        for (Engine engine : TestDatabase::availableFirebirdEngines()) {
            EngineFixture fx(engine);
            VERIFICAR_OK(fx.preparo);
            const QByteArray photo("photo-bytes");
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_OBS, CLI_FOTO) VALUES (1, 'Ana', 'nota 1', :f)"),
                    {{"f", photo}}));
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_OBS) VALUES (2, 'Bia', 'nota 2')")));
            auto ds = clients(fx);
            // Only CLI_NOME is read with the rows; the other columns are read per row when asked.
            ds->setListColumns({QStringLiteral("CLI_NOME")});
            ds->open();
            // The notes were not read with the rows: a change made after opening is what the row shows.
            VERIFICAR_OK(fx.exec(QStringLiteral("UPDATE CLIENTES SET CLI_OBS = 'nota 2 nova' WHERE CLI_CODIGO = 2")));
            // Row 1's note is read when asked, so it shows the update made after opening.
            QCOMPARE(ds->valueAt(1, ds->fieldIndex("CLI_OBS")).toString(), QStringLiteral("nota 2 nova"));
            QCOMPARE(ds->value("CLI_OBS").toString(), QStringLiteral("nota 1"));
            QCOMPARE(ds->picture("CLI_FOTO"), photo);
            ds->edit();
            ds->setValue("CLI_OBS", QStringLiteral("editada"));
            ds->post();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_OBS FROM CLIENTES WHERE CLI_CODIGO = 1")).toString(),
                     QStringLiteral("editada"));
            // Editing the note leaves the stored picture untouched.
            QCOMPARE(fx.scalar(QStringLiteral("SELECT CLI_FOTO FROM CLIENTES WHERE CLI_CODIGO = 1")).toByteArray(), photo);
            ds->refresh();
            QCOMPARE(ds->value("CLI_NOME").toString(), QStringLiteral("Ana"));
            QCOMPARE(ds->value("CLI_OBS").toString(), QStringLiteral("editada"));
        }
        VELORA_SKIP_WITHOUT_SERVER();
    }

    void transactionGuardRollsBackUnlessCommitted_data() { engines(); }
    void transactionGuardRollsBackUnlessCommitted()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        try {
            // The key violation throws before commit, and leaving the block without commit rolls
            // back the first insert as well, so the table stays empty.
            TransactionGuard guard(fx.connection);
            SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'a')"));
            SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'dup')"));  // key violation
            guard.commit();
            QFAIL("duplicate key accepted");
        } catch (const DatabaseError&) {
        }
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MESTRE")).toInt(), 0);
        {
            // The dataset's post and the raw insert join the guard's transaction; after commit,
            // the second connection sees both rows.
            TransactionGuard guard(fx.connection);
            Dataset ds(QStringLiteral("qMestre"));
            ds.setConnectionName(fx.connection);
            ds.setDesignSql(QStringLiteral("SELECT * FROM MESTRE"));
            ds.setUpdateTable(QStringLiteral("MESTRE"), QStringLiteral("ID"));
            ds.open();
            ds.append();
            ds.setValue("ID", 7);
            ds.post();
            SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (8, 'b')"));
            guard.commit();
        }
        QCOMPARE(SqlRunner::scalar(fx.secondConnection(), QStringLiteral("SELECT COUNT(*) FROM MESTRE")).toInt(), 2);
    }

    void largeResultsArriveInPackets()
    {
        for (Engine engine : TestDatabase::availableFirebirdEngines()) {
            EngineFixture fx(engine);
            VERIFICAR_OK(fx.preparo);
            {
                TransactionGuard seed(fx.connection);
                for (int i = 1; i <= 1234; ++i)
                    SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (:i, :n)"),
                                       {{"i", i}, {"n", QStringLiteral("linha %1").arg(i)}});
                seed.commit();
            }
            Dataset ds(QStringLiteral("qMestre"));
            ds.setConnectionName(fx.connection);
            ds.setDesignSql(QStringLiteral("SELECT * FROM MESTRE ORDER BY ID"));
            ds.setUpdateTable(QStringLiteral("MESTRE"), QStringLiteral("ID"));
            // Rows are read 100 at a time, so opening reads only the first packet.
            ds.setPacketRecords(100);
            // (QAbstractItemModelTester fetches more inside its own reset checks, so it is not used here.)
            DatasetModel model(&ds);
            ds.open();
            QCOMPARE(ds.fetchedCount(), 100);
            QCOMPARE(model.rowCount(), 100);
            QVERIFY(model.canFetchMore({}));
            // One fetch adds one packet: 100 becomes 200 rows.
            model.fetchMore({});
            QCOMPARE(model.rowCount(), 200);

            // Moving on reads on; writing meanwhile does not disturb the open cursor.
            ds.setRecNo(199);
            // Row 199 holds ID 200; moving past the rows read so far reads the next packet,
            // reaching ID 201.
            ds.next();
            QCOMPARE(ds.value("ID").toInt(), 201);
            ds.edit();
            ds.setValue("NOME", QStringLiteral("alterada"));
            ds.post();
            // Jumping to row 349 reads on until ID 350 is in memory.
            ds.setRecNo(349);
            QCOMPARE(ds.value("ID").toInt(), 350);
            ds.refresh();
            QCOMPARE(ds.value("ID").toInt(), 350);
            // Refresh keeps the position without reading every row, and the edited row 200 shows
            // its new name.
            QVERIFY(ds.fetchedCount() < 1234);
            QCOMPARE(ds.displayTextAt(200, ds.fieldIndex("NOME")), QStringLiteral("alterada"));

            // Whatever needs every row reads them all.
            QVERIFY(ds.locate("ID", 1200));
            QCOMPARE(ds.recordCount(), 1234);
            QVERIFY(!ds.canFetchMore());
            QCOMPARE(model.rowCount(), 1234);
            ds.close();

            // A cursor opened inside a transaction would end with it: such results are read whole.
            TransactionGuard guard(fx.connection);
            ds.open();
            // Opened inside a transaction, all 1234 rows are read at once, so last still works
            // after the commit.
            QCOMPARE(ds.fetchedCount(), 1234);
            guard.commit();
            ds.last();
            QCOMPARE(ds.value("ID").toInt(), 1234);
        }
        VELORA_SKIP_WITHOUT_SERVER();
    }

    void closedDatasetRefusesWork()
    {
        // The dataset has no connection and was never opened.
        Dataset ds(QStringLiteral("qNada"));
        QVERIFY(!ds.isActive());
        // Appending, moving and reading each throw while the dataset is closed.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.append());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.next());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.value("X"));
    }
};

QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
