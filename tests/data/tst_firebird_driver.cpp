/*
 * Tests the Firebird driver layer against real engines, with SQLite as a third engine in one money
 * test. Most tests build an EngineFixture per engine, create tables or triggers through it, then
 * write and read through QSqlQuery, SqlRunner, TransactionGuard or Dataset. Concurrent behaviour
 * uses Workstation, a thread with its own cloned connection. A second fixture connection watches
 * the first through the MON$ monitoring tables. The fixture's connection state carries across
 * steps within a test, so the order of steps matters there, for example an open cursor or an
 * uncommitted guard.
 */
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DinheiroSql.h"
#include "EngineFixture.h"
#include "EsperaBloqueio.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <limits>

using Engine = TestDatabase::Engine;

namespace {

// One table with a column per kind of value. DINHEIRO is DECIMAL(15,2), so it holds at most 13
// integer digits, up to 9999999999999.99; the other rows rely on that limit.
const QString Valores = QStringLiteral(
    "CREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, DINHEIRO DECIMAL(15,2), QTD DECIMAL(15,3), "
    "PEQUENO NUMERIC(4,2), CURTO SMALLINT, GRANDE BIGINT, REAL_ DOUBLE PRECISION, DIA DATE, HORA TIME, MOMENTO TIMESTAMP, "
    "NOME VARCHAR(20), SIGLA CHAR(3), MEMO BLOB SUB_TYPE 1, FOTO BLOB SUB_TYPE 0, ATIVO BOOLEAN)");

// Reads one column of one row with HighPrecision, so decimals come back as exact text rather than
// a double. On failure it returns the error text as the value, so a QCOMPARE prints the cause
// instead of an empty variant.
QVariant exactValue(QSqlDatabase db, const QString& column, int id)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("SELECT %1 FROM VALORES WHERE ID = ?").arg(column));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QStringLiteral("erro: ") + q.lastError().text();
    return q.value(0);
}

// Runs `work` on a connection of its own in another thread, as a second workstation would.
class Workstation : public QThread {
public:
    // The work function runs on the thread and gets the new connection; options, when not empty,
    // become its connect options before it is opened.
    Workstation(const QString& source, std::function<void(QSqlDatabase)> work, const QString& options = {})
        : m_source(source), m_work(std::move(work)), m_options(options)
    {
    }
    // Set only when a DatabaseError escapes the work. Read it only after wait() returns, since
    // run() writes it on the worker thread.
    QString error;
    DatabaseErrorKind kind = DatabaseErrorKind::Other;

protected:
    // Only DatabaseError is caught here; any other exception from the work is not.
    void run() override
    {
        // The object's address makes the connection name unique, so two Workstation threads alive
        // at once never share a connection.
        const QString name = QStringLiteral("estacao_%1").arg(quintptr(this));
        {
            // The inner scope destroys this handle before removeDatabase, because Qt's connection
            // removal expects no QSqlDatabase copies still in use.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_source, name);
            if (!m_options.isEmpty())
                db.setConnectOptions(m_options);
            try {
                Connections::open(db);
                m_work(db);
            } catch (const DatabaseError& e) {
                error = e.message();
                kind = e.kind();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_source;
    std::function<void(QSqlDatabase)> m_work;
    QString m_options;
};

}  // namespace

// Each slot builds its own fixture or connection, so no database state passes from one test to the
// next.
class TestFirebirdDriver : public QObject {
    Q_OBJECT

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    void decimalsAreExact_data()
    {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QString>("stored");
        QTest::newRow("texto") << QVariant(QStringLiteral("1234.56")) << QStringLiteral("1234.56");
        QTest::newRow("maior valor") << QVariant(QStringLiteral("9999999999999.99")) << QStringLiteral("9999999999999.99");
        QTest::newRow("um centavo negativo") << QVariant(QStringLiteral("-0.01")) << QStringLiteral("-0.01");
        QTest::newRow("virgula") << QVariant(QStringLiteral("12,5")) << QStringLiteral("12.50");
        QTest::newRow("meio centavo arredonda para longe do zero") << QVariant(QStringLiteral("-2.345")) << QStringLiteral("-2.35");
        QTest::newRow("double 0.1 + 0.2") << QVariant(0.1 + 0.2) << QStringLiteral("0.30");
        QTest::newRow("double grande") << QVariant(1234567890123.45) << QStringLiteral("1234567890123.45");
        QTest::newRow("inteiro") << QVariant(qlonglong(42)) << QStringLiteral("42.00");
    }
    // Worked sum: with stored "1234.56", the two rows add to 2469.12. Removing the dot gives
    // 246912, which is 2 × 123456. For "-0.01", the text "-001" parses as -1 cent, and the sum
    // "-0.02" gives -2.
    void decimalsAreExact()
    {
        QFETCH(QVariant, bound);
        QFETCH(QString, stored);
        // Only the Firebird engines available on this machine are run; each gets a fresh fixture,
        // so row ID 1 and ID 2 never already exist.
        for (Engine engine : TestDatabase::availableFirebirdEngines()) {
            EngineFixture fx(engine);
            VERIFICAR_OK(fx.preparo);
            VERIFICAR_OK(fx.exec(Valores));
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO VALORES (ID, DINHEIRO) VALUES (1, :v)"), {{QStringLiteral("v"), bound}}));
            // The double row 0.1 + 0.2 is 0.30000000000000004 in binary, yet the column keeps
            // exactly "0.30". Likewise "-2.345" keeps "-2.35", rounding half a cent away from
            // zero.
            QCOMPARE(exactValue(fx.db, QStringLiteral("DINHEIRO"), 1).toString(), stored);
            // By default the nearest double, as the grids and reports expect.
            QCOMPARE(fx.scalar(QStringLiteral("SELECT DINHEIRO FROM VALORES WHERE ID = 1")).toDouble(), stored.toDouble());
            // Sums are exact in the engine, not sums of doubles.
            VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO VALORES (ID, DINHEIRO) VALUES (2, :v)"), {{QStringLiteral("v"), bound}}));
            QSqlQuery q(fx.db);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            QVERIFY(q.exec(QStringLiteral("SELECT SUM(DINHEIRO) FROM VALORES")) && q.next());
            const qint64 cents = QString(stored).remove(QLatin1Char('.')).toLongLong();
            QCOMPARE(q.value(0).toString().remove(QLatin1Char('.')).toLongLong(), 2 * cents);
        }
        // Placed after the loop, so every available engine has already been checked before this
        // macro acts.
        VELORA_SKIP_WITHOUT_SERVER();
    }

    // Money bound and read back at the driver's edge, on every engine and with both precision
    // policies: the amount comes back to the cent, and NULL reads as nothing.
    void dinheiroIdaEVolta_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<qint64>("centavos");
        // Each case pairs with esperado at the same index, so the two lists must keep the same
        // order and length. The NULL case expects 0 cents, which is what DinheiroSql::ler must
        // give for a null value.
        const QList<std::pair<const char*, QVariant>> casos = {
            {"nulo", QVariant()},
            {"centavo negativo", DinheiroSql::parametro(Dinheiro::deCentavos(-1))},
            {"valor com centavos", DinheiroSql::parametro(Dinheiro::deCentavos(123456))},
            {"maior valor", DinheiroSql::parametro(Dinheiro::deCentavos(999999999999999))},
        };
        const qint64 esperado[] = {0, -1, 123456, 999999999999999};
        // Three engines times four cases give twelve rows, named engine/case.
        for (Engine engine : {Engine::Embedded, Engine::Server, Engine::Sqlite})
            for (qsizetype i = 0; i < casos.size(); ++i)
                QTest::addRow("%s/%s", qPrintable(TestDatabase::engineName(engine)), casos[i].first)
                    << engine << casos[i].second << esperado[i];
    }
    void dinheiroIdaEVolta()
    {
        QFETCH(Engine, engine);
        QFETCH(QVariant, bound);
        QFETCH(qint64, centavos);
        QTemporaryDir dir;
        // SQLite gets a REAL column, so there the cent must survive a trip through a double. The
        // Firebird engines get the same DECIMAL(15,2) as VALORES.
        const QString tabela = QStringLiteral("CREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, DINHEIRO %1);\n")
                                   .arg(engine == Engine::Sqlite ? QStringLiteral("REAL") : QStringLiteral("DECIMAL(15,2)"));
        {
            QSqlDatabase db;
            VERIFICAR_OK(engine == Engine::Sqlite
                             ? TestDatabase::createSqlite(&db, QStringLiteral("ida"), dir.path(), tabela)
                             : TestDatabase::createFirebird(&db, QStringLiteral("ida"), engine, dir.path(), tabela));
            SqlRunner::execute(db, QStringLiteral("INSERT INTO VALORES (ID, DINHEIRO) VALUES (1, :v)"),
                               {{QStringLiteral("v"), bound}});
            // Both policies must give the same cents. HighPrecision returns the decimal as text,
            // and LowPrecisionDouble as a double, so DinheiroSql::ler is checked against both
            // forms.
            for (const QSql::NumericalPrecisionPolicy politica : {QSql::HighPrecision, QSql::LowPrecisionDouble}) {
                QSqlQuery q(db);
                q.setNumericalPrecisionPolicy(politica);
                QVERIFY(q.exec(QStringLiteral("SELECT DINHEIRO FROM VALORES WHERE ID = 1")) && q.next());
                QCOMPARE(q.value(0).isNull(), !bound.isValid());
                QCOMPARE(DinheiroSql::ler(q.value(0)).centavos(), centavos);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ida"));
    }

    void valuesNoColumnCanHoldAreRefused_data()
    {
        QTest::addColumn<QVariant>("bound");
        QTest::newRow("expoente") << QVariant(QStringLiteral("1e20"));
        QTest::newRow("texto") << QVariant(QStringLiteral("abc"));
        QTest::newRow("vazio") << QVariant(QStringLiteral(""));
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("infinito") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("fora do alcance") << QVariant(QStringLiteral("99999999999999999999"));
        QTest::newRow("mais que a coluna") << QVariant(QStringLiteral("100000000000000000"));
    }
    // Each bound value must make the INSERT throw a DatabaseError and leave the table empty.
    // "100000000000000000" has 18 integer digits against the column's 13, and "1e20" and the
    // double NaN or infinity have no decimal form the column can hold.
    void valuesNoColumnCanHoldAreRefused()
    {
        QFETCH(QVariant, bound);
        EngineFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(Valores));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO VALORES (ID, DINHEIRO) VALUES (1, :v)"),
                                                                   {{QStringLiteral("v"), bound}}));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM VALORES")).toInt(), 0);
    }

    void everyKindOfValueRoundTrips_data() { TestDatabase::addEngineRows(); }
    void everyKindOfValueRoundTrips()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(Valores));
        // 70000 bytes, more than 64 KiB. Each byte is i * 7 truncated to char, so every byte value
        // appears, zero included, and any text or truncation conversion would show.
        QByteArray foto(70000, '\0');
        for (int i = 0; i < foto.size(); ++i)
            foto[i] = char(i * 7);
        const QString memo = QStringLiteral("Observação: cliente prefere café.\r\nSegunda linha\tcom tabulação.");
        const QDateTime momento(QDate(2026, 12, 13), QTime(9, 30, 15, 250));
        // The GRANDE value 9007199254740993 is 2^53 + 1, which no double can hold, so reading it
        // back equal proves BIGINT never passes through a double.
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO VALORES (ID, QTD, PEQUENO, CURTO, GRANDE, REAL_, DIA, HORA, MOMENTO, NOME, SIGLA, MEMO, FOTO, ATIVO) "
                               "VALUES (1, :qtd, :peq, :curto, :grande, :real, :dia, :hora, :momento, :nome, :sigla, :memo, :foto, :ativo)"),
                {{"qtd", QStringLiteral("1.005")}, {"peq", 12.34}, {"curto", -7}, {"grande", qlonglong(9007199254740993LL)},
                 {"real", 0.125}, {"dia", QDate(1858, 11, 16)}, {"hora", QTime(23, 59, 59, 999)}, {"momento", momento},
                 {"nome", QStringLiteral("Ágata O'Neil")}, {"sigla", QStringLiteral("SP")}, {"memo", memo}, {"foto", foto},
                 {"ativo", true}}));

        QSqlQuery q(fx.db);
        QVERIFY(q.exec(QStringLiteral("SELECT QTD, PEQUENO, CURTO, GRANDE, REAL_, DIA, HORA, MOMENTO, NOME, SIGLA, MEMO, FOTO, ATIVO, "
                                      "DINHEIRO FROM VALORES")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 1.005);
        QCOMPARE(q.value(1).toDouble(), 12.34);
        QCOMPARE(q.value(2).toInt(), -7);
        QCOMPARE(q.value(3).toLongLong(), 9007199254740993LL);
        QCOMPARE(q.value(4).toDouble(), 0.125);
        QCOMPARE(q.value(5).toDate(), QDate(1858, 11, 16));
        QCOMPARE(q.value(6).toTime(), QTime(23, 59, 59, 999));
        QCOMPARE(q.value(7).toDateTime(), momento);
        QCOMPARE(q.value(8).toString(), QStringLiteral("Ágata O'Neil"));
        // CHAR(3) pads the two-letter value with one space on the way in, so the space is expected
        // on the way out.
        QCOMPARE(q.value(9).toString(), QStringLiteral("SP "));
        QCOMPARE(QString::fromUtf8(q.value(10).toByteArray()), memo);
        QCOMPARE(q.value(11).toByteArray(), foto);
        QCOMPARE(q.value(12).toBool(), true);
        // DINHEIRO was left out of the INSERT, so it reads as NULL.
        QVERIFY(q.value(13).isNull());
        QVERIFY(!q.next());
        // Stored as WIN1252 by the engine, not as the UTF-8 bytes we sent.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT OCTET_LENGTH(NOME) FROM VALORES")).toInt(), 12);
    }

    void returningIsCommittedAtOnce_data() { TestDatabase::addEngineRows(); }
    void returningIsCommittedAtOnce()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(QStringLiteral("CREATE SEQUENCE GEN_MESTRE")));
        // The trigger fills ID from the sequence, so the first insert's RETURNING gives 1 without
        // the statement binding an ID.
        VERIFICAR_OK(fx.exec(QStringLiteral("CREATE TRIGGER MESTRE_BI FOR MESTRE BEFORE INSERT AS BEGIN "
                               "NEW.ID = NEXT VALUE FOR GEN_MESTRE; END")));
        QSqlQuery insert(fx.db);
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO MESTRE (NOME) VALUES (:n) RETURNING ID")));
        insert.bindValue(QStringLiteral(":n"), QStringLiteral("Primeiro"));
        QVERIFY(insert.exec());
        QVERIFY(insert.next());
        QCOMPARE(insert.value(0).toInt(), 1);
        QCOMPARE(insert.numRowsAffected(), 1);
        // The query is still alive and unfinished, yet another workstation already sees the row.
        QSqlDatabase other = fx.secondConnection();
        QCOMPARE(SqlRunner::scalar(other, QStringLiteral("SELECT NOME FROM MESTRE WHERE ID = 1")).toString(),
                 QStringLiteral("Primeiro"));

        // This UPDATE matches no row. The next query's count of 1 shows that a count of affected
        // rows belongs to its own statement, not carried over from an earlier one.
        SqlRunner::execute(fx.db, QStringLiteral("UPDATE MESTRE SET NOME = 'X' WHERE ID = 999"));
        QSqlQuery update(fx.db);
        QVERIFY(update.exec(QStringLiteral("UPDATE MESTRE SET NOME = 'Outro' WHERE ID = 1")));
        QCOMPARE(update.numRowsAffected(), 1);
    }

    // A workstation reading a long list holds no write transaction, and whatever it writes
    // runs read committed.
    void restingWorkstationHoldsNoWriteTransaction_data() { TestDatabase::addEngineRows(); }
    void restingWorkstationHoldsNoWriteTransaction()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        {
            TransactionGuard seed(fx.connection);
            // 1500 rows are enough that opening the dataset leaves rows unfetched, so a cursor
            // stays open for the checks below.
            for (int i = 1; i <= 1500; ++i)
                seed.executeRetrying(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (:c, :n)"),
                                     {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("CLIENTE %1").arg(i)}});
            seed.commit();
        }
        // The attachment id of the fixture's connection, used by the observer to pick out only
        // this workstation's transactions in MON$TRANSACTIONS.
        const int attachment = fx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        Dataset clientes(QStringLiteral("qClientes"));
        clientes.setConnectionName(fx.connection);
        clientes.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        clientes.open();
        QVERIFY(clientes.canFetchMore());  // a cursor left open on purpose

        // qFatal is used instead of QVERIFY, because QVERIFY returns void and cannot be used in a
        // lambda that returns the row list.
        const auto transactions = [&](QSqlDatabase observer) {
            QSqlQuery q(observer);
            q.prepare(QStringLiteral("SELECT MON$READ_ONLY, MON$ISOLATION_MODE FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ?"));
            q.addBindValue(attachment);
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
            QList<QPair<int, int>> rows;
            while (q.next())
                rows << qMakePair(q.value(0).toInt(), q.value(1).toInt());
            return rows;
        };
        QSqlDatabase observer = fx.secondConnection();
        // While only the open cursor is reading, every transaction of this attachment must have
        // MON$READ_ONLY equal to 1, and there must be at least one.
        const auto resting = transactions(observer);
        QVERIFY(!resting.isEmpty());
        for (const auto& t : resting)
            QCOMPARE(t.first, 1);

        TransactionGuard guard(fx.connection);
        guard.executeRetrying(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'NOVO' WHERE CLI_CODIGO = 1"));
        bool writer = false;
        // During the guarded UPDATE, at least one transaction must be a writer with MON$READ_ONLY
        // 0. Its isolation mode must be one of the two values the test's own message calls read
        // committed.
        for (const auto& t : transactions(observer)) {
            if (t.first == 0) {
                writer = true;
                QVERIFY2(t.second == 2 || t.second == 3, "read committed");
            }
        }
        QVERIFY(writer);
        guard.commit();
        // The cursor opened before the write still reads to its end after the commit, all 1500
        // rows.
        QCOMPARE(clientes.recordCount(), 1500);
    }

    // SELECTs outside a guard read in one shared read-only transaction instead of starting and
    // committing one each (two round trips to a server apiece). DDL renews it; a cursor still
    // reading in the old one reads on to its end, and the old transaction ends with it.
    void selectsShareOneReadOnlyTransaction_data() { TestDatabase::addEngineRows(); }
    void selectsShareOneReadOnlyTransaction()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        {
            TransactionGuard seed(fx.connection);
            for (int i = 1; i <= 1500; ++i)
                seed.executeRetrying(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (:c, :n)"),
                                     {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("CLIENTE %1").arg(i)}});
            seed.commit();
        }
        const QString transacao = QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
        const QVariant primeira = fx.scalar(transacao);
        // Two separate SELECTs report the same transaction id, which shows they share one
        // transaction rather than each starting its own.
        QCOMPARE(fx.scalar(transacao), primeira);
        const int attachment = fx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();

        Dataset clientes(QStringLiteral("qClientes"));
        clientes.setConnectionName(fx.connection);
        clientes.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        clientes.open();
        QVERIFY(clientes.canFetchMore());  // reading in the shared transaction

        // The DDL runs while the dataset's cursor is still open in the first transaction.
        // Afterwards SELECTs report a new id, and that id also repeats.
        VERIFICAR_OK(fx.exec(QStringLiteral("CREATE TABLE OUTRA (ID INTEGER)")));
        const QVariant renovada = fx.scalar(transacao);
        QVERIFY(renovada != primeira);
        QCOMPARE(fx.scalar(transacao), renovada);

        // What another workstation sees of this one: the old transaction stays while its cursor reads.
        QSqlDatabase observer = fx.secondConnection();
        const auto abertas = [&] {
            return SqlRunner::scalar(observer, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = :a"),
                                     {{QStringLiteral("a"), attachment}})
                .toInt();
        };
        // Two transactions are open for this attachment: the old one kept by the unfinished
        // cursor, and the renewed one.
        QCOMPARE(abertas(), 2);
        // Reading the dataset to its end finishes the cursor. After that, only the renewed
        // transaction remains, and later SELECTs still use it.
        QCOMPARE(clientes.recordCount(), 1500);
        QCOMPARE(abertas(), 1);
        QCOMPARE(fx.scalar(transacao), renovada);
    }

    void concurrentMovesAreRetriedOnTheCommittedRow_data() { TestDatabase::addEngineRows(); }
    void concurrentMovesAreRetriedOnTheCommittedRow()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(Valores));
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO VALORES (ID, DINHEIRO) VALUES (1, 100)")));
        const QString move = QStringLiteral("UPDATE VALORES SET DINHEIRO = DINHEIRO + :v WHERE ID = 1 RETURNING DINHEIRO");

        // The same scenario runs twice. With 50 attempts, the second workstation retries until it
        // meets the committed row. With 1 attempt, it gives up with an update conflict.
        for (const int attempts : {50, 1}) {
            TransactionGuard first(fx.connection);
            // This guard's UPDATE stays uncommitted and keeps the row locked. The other thread's
            // UPDATE therefore has to wait for it.
            first.executeRetrying(move, {{QStringLiteral("v"), QStringLiteral("10.01")}});
            QVariant seen;
            Workstation other(fx.connection, [&](QSqlDatabase db) {
                TransactionGuard second(db.connectionName());
                seen = second.executeRetrying(move, {{QStringLiteral("v"), QStringLiteral("0.99")}}, attempts);
                second.commit();
            });
            other.start();
            // The other workstation waits for this one's lock, then meets the committed row.
            QVERIFY(esperarEscritasPresas(fx.db));
            QVERIFY(other.isRunning());
            first.commit();
            QVERIFY(other.wait(10000));
            // Worked values: the first pass goes 100 + 10.01 = 110.01, and the retry adds 0.99 to
            // give 111.00. The second pass adds 10.01 to 111.00, giving 121.01, and the
            // one-attempt writer saves nothing. So the final exact value is 121.01.
            if (attempts == 50) {
                QCOMPARE(other.error, QString());
                QCOMPARE(seen.toDouble(), 111.0);
            } else {
                QCOMPARE(other.kind, DatabaseErrorKind::UpdateConflict);
                QVERIFY(other.error.contains(QStringLiteral("outra estação")));
            }
        }
        QCOMPARE(exactValue(fx.db, QStringLiteral("DINHEIRO"), 1).toString(), QStringLiteral("121.01"));
    }

    void enginesErrorsAreToldApart_data() { TestDatabase::addEngineRows(); }
    void enginesErrorsAreToldApart()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'A')")));
        try {
            // The second insert repeats ID 1, so it must be refused with UniqueViolation and never
            // reach QFAIL.
            SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'B')"));
            QFAIL("duplicate key accepted");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), DatabaseErrorKind::UniqueViolation);
        }

        // A row held by another workstation beyond the lock timeout: a Portuguese message, not a hang.
        TransactionGuard holder(fx.connection);
        holder.executeRetrying(QStringLiteral("UPDATE MESTRE SET NOME = 'C' WHERE ID = 1"));
        // LOCK_TIMEOUT=2 is set only on the waiting connection, so it gives up while the holder
        // keeps its lock. The 15-second wait bounds the test if no timeout fires.
        Workstation other(fx.connection, [](QSqlDatabase db) {
            SqlRunner::execute(db, QStringLiteral("UPDATE MESTRE SET NOME = 'D' WHERE ID = 1"));
        }, QStringLiteral("LOCK_TIMEOUT=2"));
        other.start();
        QVERIFY(other.wait(15000));
        QCOMPARE(other.kind, DatabaseErrorKind::LockTimeout);
        QVERIFY(other.error.startsWith(QStringLiteral("Este registro está sendo alterado em outra estação")));
        holder.commit();
        // After the holder commits, its value 'C' stands, and the timed-out update wrote nothing.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT NOME FROM MESTRE WHERE ID = 1")).toString(), QStringLiteral("C"));
    }

    // What the engine reports of a write that met a row another workstation deleted reaches the
    // user in Portuguese, with its own kind; other refusals keep theirs.
    void deletedRowIsToldApart_data()
    {
        // Each row gives a driver text and a comma-separated list of engine codes as QSqlError
        // would carry them. The expected DatabaseErrorKind is stored as int.
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("kind");
        QTest::newRow("erased record") << "internal Firebird consistency check (cannot update erased record (186), file: "
                                          "vio.cpp line: 3467)"
                                       << "335544333" << int(DatabaseErrorKind::RowDeleted);
        QTest::newRow("record disappeared") << "internal Firebird consistency check (record disappeared (186))"
                                            << "335544333" << int(DatabaseErrorKind::RowDeleted);
        QTest::newRow("update conflict") << "deadlock update conflicts with concurrent update"
                                         << "335544336,335544451" << int(DatabaseErrorKind::UpdateConflict);
    }
    void deletedRowIsToldApart()
    {
        QFETCH(QString, engineText);
        QFETCH(QString, codes);
        QFETCH(int, kind);
        // No database is involved: the error is built by hand, so only DatabaseError::fromSql's
        // classification and wording are under test.
        const DatabaseError e = DatabaseError::fromSql(QSqlError(QString(), engineText, QSqlError::StatementError, codes));
        QCOMPARE(int(e.kind()), kind);
        // The user message must never repeat the engine's wording. technical() keeps the full
        // engine text for the details.
        QVERIFY2(!e.message().contains(QLatin1String("erased")) && !e.message().contains(QLatin1String("disappeared")),
                 qPrintable(e.message()));
        if (kind == int(DatabaseErrorKind::RowDeleted))
            QCOMPARE(e.message(), QStringLiteral("Este registro foi excluído em outra estação. Nada foi gravado."));
        QVERIFY(e.technical().contains(engineText));
    }

    // A server nobody listens on: one sentence naming the address and the cause, never a "lost" connection.
    void unreachableServerIsNamedWithItsCause()
    {
        // The host and port point at the local machine, so the refusal comes back at once instead
        // of waiting on a network timeout.
        ConnectionSettings settings;
        settings.hostName = QStringLiteral("127.0.0.1");
        settings.port = QStringLiteral("1");  // privileged, nothing listens there
        settings.database = QStringLiteral("/nenhum/banco.fdb");
        settings.password = QStringLiteral("x");
        {
            // The scope releases db before removeDatabase removes the named connection.
            QSqlDatabase db = Connections::addFirebird(QStringLiteral("servidor_fechado"), settings);
            try {
                Connections::open(db);
                QFAIL("a closed port accepted the connection");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.message(), QStringLiteral("Não foi possível conectar ao servidor 127.0.0.1:1: conexão recusada."));
                // Even a connection that never opened is reported with the ConnectionLost kind,
                // while its message speaks of not connecting.
                QCOMPARE(e.kind(), DatabaseErrorKind::ConnectionLost);
                QVERIFY(e.technical().contains(QLatin1String("127.0.0.1")));  // the engine's own text stays for the details
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("servidor_fechado"));
    }

    // A text prepared again takes the statement kept from before: its parameters, rows and
    // RETURNING answer are this execution's, and DDL of this workstation is seen by the next
    // preparation of the same text.
    void sameTextPreparedAgain_data() { TestDatabase::addEngineRows(); }
    void sameTextPreparedAgain()
    {
        QFETCH(Engine, engine);
        EngineFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        const QString inserir = QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (:c, :n) RETURNING CLI_NOME");
        const QString ler = QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO >= :c ORDER BY CLI_CODIGO");
        // The same text is prepared three times with different values. Each RETURNING must give
        // this execution's name, not a value kept from an earlier run.
        for (int i = 1; i <= 3; ++i) {
            QSqlQuery q = SqlRunner::prepare(fx.db, inserir, {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("C%1").arg(i)}});
            SqlRunner::exec(q);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("C%1").arg(i));
        }
        for (int desde = 1; desde <= 3; ++desde) {
            QSqlQuery q = SqlRunner::prepare(fx.db, ler, {{QStringLiteral("c"), desde}});
            SqlRunner::exec(q);
            QStringList nomes;
            while (q.next())
                nomes << q.value(QStringLiteral("CLI_NOME")).toString();
            // With three rows, filtering from 1, 2 and 3 gives 3, 2 and 1 rows, which is 4 -
            // desde. Each list starts at the row named after desde.
            QCOMPARE(nomes.size(), 4 - desde);
            QCOMPARE(nomes.first(), QStringLiteral("C%1").arg(desde));
        }
        // After this workstation adds a column, preparing the same text again must show CLI_NOVA
        // in the record, so a kept statement is not reused past DDL.
        VERIFICAR_OK(fx.exec(QStringLiteral("ALTER TABLE CLIENTES ADD CLI_NOVA INTEGER")));
        QSqlQuery q = SqlRunner::prepare(fx.db, ler, {{QStringLiteral("c"), 1}});
        SqlRunner::exec(q);
        QVERIFY(q.record().indexOf(QStringLiteral("CLI_NOVA")) >= 0);
        // The last query is released before the other connection alters the table. What is then
        // checked is that statements kept for reuse by this connection do not stop that DDL.
        q = QSqlQuery();
        // The other workstation still changes the table this one read.
        QSqlDatabase outra = fx.secondConnection();
        SqlRunner::execute(outra, QStringLiteral("ALTER TABLE CLIENTES ADD CLI_OUTRA INTEGER"));
        SqlRunner::execute(outra, QStringLiteral("ALTER TABLE CLIENTES DROP CLI_OUTRA"));
    }

    // A table read through the shared read transaction can still be changed by this workstation.
    void ddlAfterReadsOfTheSameTable()
    {
        EngineFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        // The COUNT reads MESTRE through the shared read transaction. The DROP that follows must
        // still succeed on this same connection.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MESTRE")).toInt(), 0);
        VERIFICAR_OK(fx.exec(QStringLiteral("DROP TABLE MESTRE")));
        VERIFICAR_OK(fx.exec(QStringLiteral("CREATE TABLE MESTRE (ID INTEGER)")));
    }
};

// Generates the main function that runs every private slot of TestFirebirdDriver, with each _data
// slot supplying the rows of its test.
QTEST_MAIN(TestFirebirdDriver)
#include "tst_firebird_driver.moc"
