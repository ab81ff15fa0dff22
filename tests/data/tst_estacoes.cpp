// Two workstations on the private server: each a process of its own.
#include "DatabaseError.h"
#include "Dataset.h"
#include "EngineFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using Engine = TestDatabase::Engine;

namespace {

const QString ChangedElsewhere = QStringLiteral(
    "Este registro foi alterado em outra estação. Os dados foram recarregados; confira e salve novamente.");

// The test helper estacao_teste, editing client 1 of the fixture's database.
class Estacao {
public:
    explicit Estacao(const EngineFixture& fx)
    {
        const QStringList hostPort = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/estacao_teste"),
                        {hostPort.value(0), hostPort.value(1), fx.file, QStringLiteral("1")});
        m_process.waitForStarted();
    }
    ~Estacao()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }

    void send(const QString& command) { m_process.write((command + QLatin1Char('\n')).toUtf8()); }
    // The next answer line; empty when the helper died or went silent.
    QString answer()
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(120000))
                return {};
        }
        return QString::fromUtf8(m_process.readLine()).chopped(1);
    }

private:
    QProcess m_process;
};

// Kinds and Portuguese texts of lock conflicts come with the project's own Firebird driver.
bool driverGivesErrorCodes(const EngineFixture& fx)
{
    return fx.db.driverName() == QLatin1String("VELORA_FB");
}

}  // namespace

class TestEstacoes : public QObject {
    Q_OBJECT

private:
    static void seed(EngineFixture& fx)
    {
        fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_TELEFONE) VALUES (1, 'Bruna', 'inicial')"));
    }
    QString storedPhone(EngineFixture& fx)
    {
        return fx.scalar(QStringLiteral("SELECT CLI_TELEFONE FROM CLIENTES WHERE CLI_CODIGO = 1")).toString();
    }

private slots:
    void initTestCase()
    {
        if (!TestDatabase::serverConfigured())
            QSKIP("needs the private Firebird server (VELORA_TEST_FB_SERVER)");
    }

    // Both workstations read the row, then both save it at once: one save goes through, the
    // other is refused and says so; no saved edit is ever overwritten unseen.
    void concurrentPostsLoseNoEdit()
    {
        EngineFixture fx(Engine::Server);
        seed(fx);
        Estacao a(fx);
        Estacao b(fx);
        const bool codes = driverGivesErrorCodes(fx);
        QString current = QStringLiteral("inicial");
        int refusals = 0;
        const int rounds = 25;
        for (int round = 1; round <= rounds; ++round) {
            a.send(QStringLiteral("ler"));
            b.send(QStringLiteral("ler"));
            QCOMPARE(a.answer(), QStringLiteral("lido\t") + current);
            QCOMPARE(b.answer(), QStringLiteral("lido\t") + current);
            const QString valueA = QStringLiteral("A%1").arg(round);
            const QString valueB = QStringLiteral("B%1").arg(round);
            a.send(QStringLiteral("gravar\t") + valueA);
            b.send(QStringLiteral("gravar\t") + valueB);
            const QString answerA = a.answer();
            const QString answerB = b.answer();
            QVERIFY2((answerA == QLatin1String("ok")) != (answerB == QLatin1String("ok")),
                     qPrintable(QStringLiteral("round %1: %2 | %3").arg(round).arg(answerA, answerB)));
            const QString refusal = answerA == QLatin1String("ok") ? answerB : answerA;
            QVERIFY2(refusal.startsWith(QLatin1String("recusado\t")), qPrintable(refusal));
            const QString message = refusal.section(QLatin1Char('\t'), 2);
            // The engine's own conflict text only turns Portuguese with the project's driver.
            if (codes || !message.contains(QLatin1String("update conflicts")))
                QCOMPARE(message, ChangedElsewhere);
            ++refusals;
            current = answerA == QLatin1String("ok") ? valueA : valueB;
            QCOMPARE(storedPhone(fx), current);
        }
        QCOMPARE(refusals, rounds);
    }

    // A row another workstation holds in an open transaction: the save waits, then reports in
    // Portuguese; nothing of this workstation is written meanwhile.
    void lockConflictsReachTheUserInPortuguese_data()
    {
        QTest::addColumn<int>("holdMs");  // 0: held until this workstation gave up
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("held past the lock timeout")
            << 0 << QStringLiteral("Este registro está sendo alterado em outra estação. Aguarde alguns instantes e tente novamente.")
            << QStringLiteral("inicial");
        QTest::newRow("committed while waiting") << 1000 << ChangedElsewhere << QStringLiteral("deles");
    }
    void lockConflictsReachTheUserInPortuguese()
    {
        QFETCH(int, holdMs);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        EngineFixture fx(Engine::Server);
        if (!driverGivesErrorCodes(fx))
            QSKIP("waits for the project's Firebird driver: lock timeout and engine error codes");
        seed(fx);
        Dataset ds(QStringLiteral("qClientes"));
        ds.setConnectionName(fx.connection);
        ds.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        ds.open();
        Estacao other(fx);
        other.send(QStringLiteral("segurar\tdeles\t%1").arg(holdMs));
        QCOMPARE(other.answer(), QStringLiteral("segurando"));
        ds.edit();
        ds.setValue("CLI_TELEFONE", QStringLiteral("nosso"));
        try {
            ds.post();
            QFAIL("saved over a row another workstation holds");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), message);
            QVERIFY(e.isConcurrency());
        }
        if (holdMs == 0)
            other.send(QStringLiteral("desfazer"));
        QCOMPARE(other.answer(), QStringLiteral("liberado"));
        QCOMPARE(storedPhone(fx), storedAfter);
        // Saved again, now that the row is free, it goes through.
        ds.edit();
        ds.setValue("CLI_TELEFONE", QStringLiteral("nosso"));
        ds.post();
        QCOMPARE(storedPhone(fx), QStringLiteral("nosso"));
    }

    // A delete goes only where the row still holds what this workstation read: another
    // workstation's committed edit, before the delete or while it waits, is never discarded.
    void deleteKeepsAnotherWorkstationsEdit_data()
    {
        QTest::addColumn<QString>("otherDoes");  // the station's command before the delete
        QTest::addColumn<QString>("storedAfter");  // "" when the row is gone
        QTest::newRow("unchanged row") << QString() << QString();
        QTest::newRow("edited and committed first") << QStringLiteral("gravar\tdeles") << QStringLiteral("deles");
        QTest::newRow("committed while the delete waits") << QStringLiteral("segurar\tdeles\t1000")
                                                          << QStringLiteral("deles");
    }
    void deleteKeepsAnotherWorkstationsEdit()
    {
        QFETCH(QString, otherDoes);
        QFETCH(QString, storedAfter);
        EngineFixture fx(Engine::Server);
        seed(fx);
        // Every column read is compared, a memo's text too.
        fx.exec(QStringLiteral("UPDATE CLIENTES SET CLI_OBS = :o"), {{QStringLiteral("o"), QStringLiteral("linha 1\r\nlinha 2")}});
        Dataset ds(QStringLiteral("qClientes"));
        ds.setConnectionName(fx.connection);
        ds.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        ds.open();
        Estacao other(fx);
        if (!otherDoes.isEmpty()) {
            other.send(otherDoes);
            const QString answer = other.answer();
            QVERIFY2(answer == QLatin1String("ok") || answer == QLatin1String("segurando"), qPrintable(answer));
        }
        if (storedAfter.isEmpty()) {
            ds.remove();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
            QCOMPARE(ds.recordCount(), 0);
            return;
        }
        try {
            ds.remove();
            QFAIL("deleted a row another workstation had changed");
        } catch (const DatabaseError& e) {
            if (driverGivesErrorCodes(fx) || !e.message().contains(QLatin1String("update conflicts")))
                QCOMPARE(e.message(), ChangedElsewhere);
        }
        if (otherDoes.startsWith(QLatin1String("segurar")))
            QCOMPARE(other.answer(), QStringLiteral("liberado"));
        QCOMPARE(storedPhone(fx), storedAfter);
        // The row shows what the other workstation stored; deleted again, now it goes.
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.text(QStringLiteral("CLI_TELEFONE")), storedAfter);
        ds.remove();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEstacoes)
#include "tst_estacoes.moc"
