/*
 * Checks the lookup of the open cash period in CAIXA_CONTROLE on each Firebird engine that the
 * test database offers. Each data row builds a fresh database from a script, seeds the two
 * globals, and then expects VerificarCaixaControle() to return a code, copy it into
 * Globais::CodigoCaixaAberto and set Globais::CaixaAberto. The rows expect this to happen without
 * any message. A second case breaks the connection and expects the globals to stay as they were,
 * with exactly one error message.
 */
#include "ConsultaCaixaControle.h"
#include "Globais.h"
#include "MessageCatcher.h"
#include "QueryFunctions.h"
#include "TestDatabase.h"
#include "VerificarCaixaControle.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using TestDatabase::Engine;

// Needed so Engine can be a data column read back with QFETCH.
Q_DECLARE_METATYPE(TestDatabase::Engine)

namespace {

const QString tabela = QStringLiteral(
    "CREATE TABLE CAIXA_CONTROLE (CAI_CODIGO INTEGER NOT NULL PRIMARY KEY, CAI_STATUS INTEGER);");

}  // namespace

class TestCaixaControle : public QObject {
    Q_OBJECT

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }
    // Runs after every data row, so each row starts with no Banco database left from the one
    // before.
    void cleanup() { TestDatabase::drop(ConnectionNames::Banco); }

    void periodoAberto_data();
    void periodoAberto();
    void erroDeBancoMantemOsGlobais();
};

void TestCaixaControle::periodoAberto_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("caixaAntes");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("caixaDepois");

    for (Engine engine : TestDatabase::firebirdEngines()) {
        const QByteArray e = TestDatabase::engineName(engine).toUtf8();
        // No table yet: code 0, the open flag keeps whatever it was.
        QTest::newRow(e + " sem tabela, aberto") << engine << QString() << true << 0 << true;
        QTest::newRow(e + " sem tabela, fechado") << engine << QString() << false << 0 << false;
        // Codes 1 and 7 have status 0 and code 9 has status 1; the expected result is 7, the
        // largest code with status 0, and the flag turns true.
        QTest::newRow(e + " o maior período aberto")
            << engine
            << tabela + "INSERT INTO CAIXA_CONTROLE VALUES (1, 0); INSERT INTO CAIXA_CONTROLE VALUES (7, 0);"
                        "INSERT INTO CAIXA_CONTROLE VALUES (9, 1);"
            << false << 7 << true;
        // A NULL status is not counted as open either, so the result is -1 and the flag is
        // cleared.
        QTest::newRow(e + " nenhum aberto")
            << engine
            << tabela + "INSERT INTO CAIXA_CONTROLE VALUES (1, 1); INSERT INTO CAIXA_CONTROLE VALUES (2, NULL);"
            << true << -1 << false;
        QTest::newRow(e + " tabela vazia") << engine << tabela << true << -1 << false;
    }
}

void TestCaixaControle::periodoAberto()
{
    QFETCH(Engine, engine);
    QFETCH(QString, script);
    QFETCH(bool, caixaAntes);
    QFETCH(int, codigo);
    QFETCH(bool, caixaDepois);

    QTemporaryDir dir;
    {
        QSqlDatabase db;
        VERIFICAR_OK(TestDatabase::createFirebird(&db, ConnectionNames::Banco, engine, dir.path(), script));
    }
    Globais::CaixaAberto = caixaAntes;
    // An arbitrary starting value, so the comparison below shows that the call overwrote it.
    Globais::CodigoCaixaAberto = 12345;

    MessageCatcher mensagens;
    QCOMPARE(VerificarCaixaControle(), codigo);
    QCOMPARE(Globais::CodigoCaixaAberto, codigo);
    QCOMPARE(Globais::CaixaAberto, caixaDepois);
    // On every row, whether a period is found or not, no message box may appear.
    QVERIFY(mensagens.messages.isEmpty());
}

void TestCaixaControle::erroDeBancoMantemOsGlobais()
{
    // Banco configured but unreachable.
    QTemporaryDir dir;
    {
        QSqlDatabase db;
        VERIFICAR_OK(TestDatabase::createFirebird(&db, ConnectionNames::Banco, Engine::Embedded, dir.path(), tabela));
    }
    // Closing the connection and pointing it at a file that does not exist in the temporary folder
    // makes the next open fail.
    QSqlDatabase::database(ConnectionNames::Banco, false).close();
    QSqlDatabase::database(ConnectionNames::Banco, false).setDatabaseName(dir.filePath(QStringLiteral("sumiu.fdb")));

    Globais::CaixaAberto = true;
    Globais::CodigoCaixaAberto = 4;
    MessageCatcher mensagens;
    // The lookup only reports the failure; the check tells the user.
    QVERIFY(!lerCaixaControleAberto());
    QVERIFY(mensagens.messages.isEmpty());
    // After the failure the previous code 4 is returned and kept, and the open flag stays true.
    QCOMPARE(VerificarCaixaControle(), 4);
    QCOMPARE(Globais::CaixaAberto, true);
    QCOMPARE(mensagens.texts(),
             QStringList{QStringLiteral("Houve um erro ao tentar verificar o Caixa. Se o problema continuar entre em "
                                        "contato com o suporte e atualize sua versão.")});
}

QTEST_MAIN(TestCaixaControle)
#include "tst_caixa_controle.moc"
