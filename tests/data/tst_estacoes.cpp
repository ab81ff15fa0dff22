// Two workstations on the private server: each a process of its own.
#include "DatabaseError.h"
#include "Dataset.h"
#include "EngineFixture.h"
#include "EstacaoRemota.h"

#include <QTest>

using Engine = TestDatabase::Engine;

namespace {

const QString ChangedElsewhere = QStringLiteral(
    "Este registro foi alterado em outra estação. Os dados foram recarregados; confira e salve novamente.");

// The test helper estacao_teste, editing client 1 of the fixture's database.
struct Estacao : EstacaoRemota {
    explicit Estacao(const EngineFixture& fx) : EstacaoRemota(QStringLiteral("estacao_teste"), fx.file, {QStringLiteral("1")}) {}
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
    static Resultado seed(EngineFixture& fx)
    {
        REPASSAR_FALHA(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_TELEFONE) VALUES (1, 'Bruna', 'inicial')")));
        return {};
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
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seed(fx));
        Estacao a(fx);
        Estacao b(fx);
        VERIFICAR_OK(a.iniciar());
        VERIFICAR_OK(b.iniciar());
        const bool codes = driverGivesErrorCodes(fx);
        QString current = QStringLiteral("inicial");
        int refusals = 0;
        const int rounds = 25;
        for (int round = 1; round <= rounds; ++round) {
            a.enviar(QStringLiteral("ler"));
            b.enviar(QStringLiteral("ler"));
            QCOMPARE(a.resposta(), QStringLiteral("lido\t") + current);
            QCOMPARE(b.resposta(), QStringLiteral("lido\t") + current);
            const QString valueA = QStringLiteral("A%1").arg(round);
            const QString valueB = QStringLiteral("B%1").arg(round);
            a.enviar(QStringLiteral("gravar\t") + valueA);
            b.enviar(QStringLiteral("gravar\t") + valueB);
            const QString answerA = a.resposta();
            const QString answerB = b.resposta();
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
        VERIFICAR_OK(fx.preparo);
        if (!driverGivesErrorCodes(fx))
            QSKIP("waits for the project's Firebird driver: lock timeout and engine error codes");
        VERIFICAR_OK(seed(fx));
        Dataset ds(QStringLiteral("qClientes"));
        ds.setConnectionName(fx.connection);
        ds.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        ds.open();
        Estacao other(fx);
        VERIFICAR_OK(other.iniciar());
        other.enviar(QStringLiteral("segurar\tdeles\t%1").arg(holdMs));
        QCOMPARE(other.resposta(), QStringLiteral("segurando"));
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
            other.enviar(QStringLiteral("desfazer"));
        QCOMPARE(other.resposta(), QStringLiteral("liberado"));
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
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(seed(fx));
        // Every column read is compared, a memo's text too.
        VERIFICAR_OK(fx.exec(QStringLiteral("UPDATE CLIENTES SET CLI_OBS = :o"), {{QStringLiteral("o"), QStringLiteral("linha 1\r\nlinha 2")}}));
        Dataset ds(QStringLiteral("qClientes"));
        ds.setConnectionName(fx.connection);
        ds.setDesignSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        ds.open();
        Estacao other(fx);
        VERIFICAR_OK(other.iniciar());
        if (!otherDoes.isEmpty()) {
            other.enviar(otherDoes);
            const QString answer = other.resposta();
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
            QCOMPARE(other.resposta(), QStringLiteral("liberado"));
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
