// A database server that restarts or cannot be reached for a while: the connection attaches
// again by itself, what a window holds survives, and nothing is written twice. Each test runs
// its own server (ServidorPrivado) so it can stop it without disturbing the shared one.
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "EngineFixture.h"
#include "EstadoConexao.h"
#include "ServidorPrivado.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What `acao` threw, or an error with an empty message when it ran through.
DatabaseError erroDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const DatabaseError& e) {
        return e;
    }
    return DatabaseError(QString());
}

// A loopback relay between this process and the server, in a thread of its own (the client
// library blocks the test's thread while it waits). Once told to, it swallows the server's
// first answer that comes more than a second after the client last spoke (a slow commit) and
// cuts that connection: the server did the work, the client never hears it did.
class Retransmissor : public QThread {
public:
    explicit Retransmissor(int portaServidor) : m_portaServidor(portaServidor) {}
    ~Retransmissor() override
    {
        quit();
        wait();
    }

    int porta()
    {
        QMutexLocker trava(&m_trava);
        return m_porta;
    }
    // With `eFicarFora`, connections made after the cut are closed at once (the server seems
    // away) until aceitarDeNovo().
    void cortarRespostaLenta(bool eFicarFora = false)
    {
        m_ficarFora.storeRelease(eFicarFora ? 1 : 0);
        m_cortar.storeRelease(1);
    }
    void aceitarDeNovo() { m_fora.storeRelease(0); }
    bool cortou() const { return m_cortou.loadAcquire() != 0; }

protected:
    void run() override
    {
        QTcpServer escuta;
        escuta.listen(QHostAddress::LocalHost, 0);
        {
            QMutexLocker trava(&m_trava);
            m_porta = escuta.serverPort();
        }
        QObject::connect(&escuta, &QTcpServer::newConnection, &escuta, [&] {
            while (QTcpSocket* cliente = escuta.nextPendingConnection()) {
                if (m_fora.loadAcquire()) {
                    cliente->abort();
                    cliente->deleteLater();
                    continue;
                }
                auto* servidor = new QTcpSocket(cliente);
                auto* falou = new QElapsedTimer;
                falou->start();
                QObject::connect(cliente, &QObject::destroyed, [falou] { delete falou; });
                servidor->connectToHost(QHostAddress::LocalHost, quint16(m_portaServidor));
                servidor->waitForConnected(5000);
                QObject::connect(cliente, &QTcpSocket::readyRead, cliente, [cliente, servidor, falou] {
                    servidor->write(cliente->readAll());
                    falou->restart();
                });
                QObject::connect(servidor, &QTcpSocket::readyRead, cliente, [this, cliente, servidor, falou] {
                    const QByteArray resposta = servidor->readAll();
                    if (m_cortar.loadAcquire() && falou->elapsed() > 1000) {
                        m_cortar.storeRelease(0);
                        m_cortou.storeRelease(1);
                        m_fora.storeRelease(m_ficarFora.loadAcquire());
                        cliente->abort();
                        cliente->deleteLater();
                        return;
                    }
                    cliente->write(resposta);
                });
                QObject::connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
                QObject::connect(servidor, &QTcpSocket::disconnected, cliente, [cliente] { cliente->disconnectFromHost(); });
            }
        });
        exec();
    }

private:
    const int m_portaServidor;
    QMutex m_trava;
    int m_porta = 0;
    QAtomicInt m_cortar;
    QAtomicInt m_cortou;
    QAtomicInt m_ficarFora;
    QAtomicInt m_fora;
};

// A commit that takes a few seconds when its transaction asks for it (a fixture trigger).
const QString DemoraNoCommit = QStringLiteral(
    "CREATE TRIGGER DEMORA_COMMIT ON TRANSACTION COMMIT AS\n"
    "DECLARE inicio TIMESTAMP;\n"
    "BEGIN\n"
    "  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'DEMORAR') = '1') THEN BEGIN\n"
    "    inicio = CAST('NOW' AS TIMESTAMP);\n"
    "    WHILE (DATEDIFF(MILLISECOND FROM inicio TO CAST('NOW' AS TIMESTAMP)) < 3000) DO inicio = inicio;\n"
    "  END\n"
    "END");

}  // namespace

class TestReconexao : public QObject {
    Q_OBJECT

    std::unique_ptr<ServidorPrivado> servidor;

    bool reiniciar()
    {
        servidor->parar();
        return servidor->iniciar();
    }

    int contar(EngineFixture& fx, const QString& sql) { return fx.scalar(sql).toInt(); }

private slots:
    void initTestCase()
    {
        if (!ServidorPrivado::instalado())
            QSKIP("no Firebird server binary (/usr/sbin/firebird) for a private server");
        servidor = std::make_unique<ServidorPrivado>();
        QVERIFY2(servidor->iniciar(), qPrintable(servidor->erro()));
        servidor->usarComoServidorDosTestes();
    }

    void cleanupTestCase() { servidor.reset(); }

    // The server restarts between two actions: a statement prepared before it, a dataset's
    // rows and the row being typed all carry on; the status goes down and up again.
    void reinicioNaoCustaNada()
    {
        EngineFixture fx(TestDatabase::Engine::Server);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA')")));
        QSqlQuery preparada(fx.db);
        QVERIFY(preparada.prepare(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (?, ?)")));
        Dataset clientes(QStringLiteral("qClientes"));
        clientes.setConnectionName(fx.connection);
        clientes.setSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        clientes.open();
        clientes.append();
        clientes.setValue(QStringLiteral("CLI_NOME"), QStringLiteral("BIA"));
        QSignalSpy estado(&EstadoConexao::instancia(), &EstadoConexao::mudou);

        QVERIFY2(reiniciar(), qPrintable(servidor->erro()));

        QCOMPARE(clientes.recordCount(), 2);  // the row read and the one typed
        const DatabaseError gravacao = erroDe([&] { clientes.post(); });
        QVERIFY2(gravacao.message().isEmpty(), qPrintable(gravacao.message()));
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = 'BIA'")), 1);
        QCOMPARE(clientes.value(QStringLiteral("CLI_CODIGO")).toInt(),
                 contar(fx, QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME = 'BIA'")));
        preparada.addBindValue(1);
        preparada.addBindValue(QStringLiteral("UM"));
        QVERIFY2(preparada.exec(), qPrintable(preparada.lastError().text()));
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM MESTRE")), 1);
        const DatabaseError depois = erroDe([&] {
            clientes.refresh();
            TransactionGuard guarda(fx.connection);
            guarda.executeRetrying(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (2, 'DOIS')"));
            guarda.commit();
        });
        QVERIFY2(depois.message().isEmpty(), qPrintable(depois.message()));
        QCOMPARE(clientes.recordCount(), 2);
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM MESTRE")), 2);
        QCOMPARE(estado.size(), 2);
        QCOMPARE(estado.at(0).at(0).toBool(), true);
        QCOMPARE(estado.at(1).at(0).toBool(), false);
        QVERIFY(!EstadoConexao::instancia().semConexao());
    }

    // While the server is down every action gets one message naming it, nothing asks to open
    // the program again, and the connection comes back by itself once the server does.
    void servidorForaENomeadoEVoltaSozinho()
    {
        EngineFixture fx(TestDatabase::Engine::Server);
        VERIFICAR_OK(fx.preparo);
        servidor->parar();
        const auto sugereReabrir = [](const DatabaseError& e) {
            return e.message().contains(QLatin1String("abra o programa"), Qt::CaseInsensitive);
        };
        const DatabaseError leitura = erroDe([&] { SqlRunner::scalar(fx.db, QStringLiteral("SELECT COUNT(*) FROM MESTRE")); });
        const DatabaseError guarda = erroDe([&] { TransactionGuard g(fx.connection); });
        for (const DatabaseError& e : {leitura, guarda}) {
            QCOMPARE(e.kind(), DatabaseErrorKind::ConnectionLost);
            QVERIFY2(e.message().contains(servidor->endereco()), qPrintable(e.message()));
            QVERIFY2(!sugereReabrir(e), qPrintable(e.message()));
        }
        QVERIFY(EstadoConexao::instancia().semConexao());

        QVERIFY2(servidor->iniciar(), qPrintable(servidor->erro()));
        // The light check brings the connection back without any action.
        QTRY_VERIFY_WITH_TIMEOUT(!EstadoConexao::instancia().semConexao(), 15000);
        SqlRunner::execute(fx.db, QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'UM')"));
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM MESTRE")), 1);
    }

    // A transaction the drop cut in half leaves nothing: its later statements are refused
    // rather than committed on their own, and the work runs whole once tried again.
    void transacaoCortadaNaoGravaMetade()
    {
        EngineFixture fx(TestDatabase::Engine::Server);
        VERIFICAR_OK(fx.preparo);
        const auto gravar = [&](bool reiniciarNoMeio) {
            TransactionGuard g(fx.connection);
            g.executeRetrying(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'UM')"));
            if (reiniciarNoMeio)
                QVERIFY2(reiniciar(), qPrintable(servidor->erro()));
            g.executeRetrying(QStringLiteral("INSERT INTO DETALHE (ID, MESTRE_ID, ITEM) VALUES (1, 1, 'A')"));
            g.commit();
        };
        const DatabaseError cortada = erroDe([&] { gravar(true); });
        QCOMPARE(cortada.kind(), DatabaseErrorKind::ConnectionLost);
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM MESTRE")), 0);
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM DETALHE")), 0);
        const DatabaseError denovo = erroDe([&] { gravar(false); });
        QVERIFY2(denovo.message().isEmpty(), qPrintable(denovo.message()));
        QCOMPARE(contar(fx, QStringLiteral("SELECT (SELECT COUNT(*) FROM MESTRE) + (SELECT COUNT(*) FROM DETALHE) "
                                           "FROM RDB$DATABASE")),
                 2);
    }

    // The connection dies while the commit runs (another process ends it on the server): the
    // work is looked for, found missing and reported as not written; the same work then
    // stores once.
    void commitCortadoEProcurado()
    {
        EngineFixture fx(TestDatabase::Engine::Server);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(DemoraNoCommit));
        const int conexao = fx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        const auto gravar = [&](bool cortar) {
            TransactionGuard g(fx.connection);
            const QVariant id = g.executeRetrying(QStringLiteral("INSERT INTO MESTRE (ID, NOME) VALUES (1, 'UM') RETURNING ID"));
            g.verifyWith(QStringLiteral("SELECT 1 FROM MESTRE WHERE ID = :id"), {{QStringLiteral("id"), id}});
            if (cortar) {
                SqlRunner::scalar(g.database(), QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'DEMORAR', '1') "
                                                               "FROM RDB$DATABASE"));
                // Another process ends this attachment on the server a second into the commit.
                const QString sql = QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1;").arg(conexao);
                QVERIFY(QProcess::startDetached(
                    QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("sleep 1; echo \"$1\" | ISC_PASSWORD=\"$2\" isql-fb -q -user SYSDBA \"$3\""),
                     QStringLiteral("cortar"), sql, servidor->senha(), TestDatabase::firebirdTarget(fx.engine, fx.file)}));
            }
            g.commit();
        };
        const DatabaseError cortado = erroDe([&] { gravar(true); });
        QCOMPARE(cortado.kind(), DatabaseErrorKind::ConnectionLost);
        QVERIFY2(!cortado.commitUncertain(), qPrintable(cortado.message()));
        QVERIFY2(cortado.message().contains(QLatin1String("nada foi gravado")), qPrintable(cortado.message()));
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM MESTRE")), 0);
        const DatabaseError denovo = erroDe([&] { gravar(false); });
        QVERIFY2(denovo.message().isEmpty(), qPrintable(denovo.message()));
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM MESTRE")), 1);
    }

    // The server commits but its answer never arrives: the work is found by its key (a row
    // typed in a dataset) or by the guard's check (a transaction), and is not written again.
    void commitSemRespostaNaoGravaDuasVezes_data()
    {
        QTest::addColumn<bool>("transacao");
        QTest::newRow("linha nova de um dataset") << false;
        QTest::newRow("transação com verificação") << true;
    }
    void commitSemRespostaNaoGravaDuasVezes()
    {
        QFETCH(bool, transacao);
        EngineFixture fx(TestDatabase::Engine::Server);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(DemoraNoCommit));
        VERIFICAR_OK(fx.exec(QStringLiteral("CREATE TRIGGER DEMORA_CLIENTE FOR CLIENTES BEFORE INSERT AS BEGIN "
                               "RDB$SET_CONTEXT('USER_TRANSACTION', 'DEMORAR', '1'); END")));
        Retransmissor retransmissor(servidor->endereco().section(QLatin1Char('/'), 1).toInt());
        retransmissor.start();
        QTRY_VERIFY(retransmissor.porta() > 0);
        ConnectionSettings pelaRede = TestDatabase::connectionSettings(TestDatabase::Engine::Server, fx.file);
        pelaRede.port = QString::number(retransmissor.porta());
        QSqlDatabase db = Connections::addFirebird(QStringLiteral("PelaRede"), pelaRede);
        Connections::open(db);
        const DatabaseError erro = erroDe([&] {
            Dataset clientes(QStringLiteral("qClientes"));
            clientes.setConnectionName(QStringLiteral("PelaRede"));
            clientes.setSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
            clientes.open();
            retransmissor.cortarRespostaLenta();
            if (transacao) {
                TransactionGuard g(QStringLiteral("PelaRede"));
                const QVariant codigo = g.executeRetrying(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA') "
                                                                         "RETURNING CLI_CODIGO"));
                g.verifyWith(QStringLiteral("SELECT 1 FROM CLIENTES WHERE CLI_CODIGO = :c"), {{QStringLiteral("c"), codigo}});
                g.commit();
            } else {
                clientes.append();
                clientes.setValue(QStringLiteral("CLI_NOME"), QStringLiteral("ANA"));
                clientes.post();
                QCOMPARE(clientes.state(), Dataset::State::Browse);
                QCOMPARE(clientes.value(QStringLiteral("CLI_CODIGO")).toInt(),
                         contar(fx, QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES")));
            }
        });
        QVERIFY2(erro.message().isEmpty(), qPrintable(erro.message()));
        QVERIFY(retransmissor.cortou());
        QCOMPARE(contar(fx, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
        db = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("PelaRede"));
    }

    // The commit's answer is lost and the server stays away, so the work cannot be looked for:
    // the error says it may be stored, and the next work on the connection looks for it first,
    // refusing to repeat it once it is found stored.
    void commitSemRespostaConferidoAntesDaProxima()
    {
        EngineFixture fx(TestDatabase::Engine::Server);
        VERIFICAR_OK(fx.preparo);
        VERIFICAR_OK(fx.exec(DemoraNoCommit));
        VERIFICAR_OK(fx.exec(QStringLiteral("CREATE TRIGGER DEMORA_CLIENTE FOR CLIENTES BEFORE INSERT AS BEGIN "
                               "RDB$SET_CONTEXT('USER_TRANSACTION', 'DEMORAR', '1'); END")));
        Retransmissor retransmissor(servidor->endereco().section(QLatin1Char('/'), 1).toInt());
        retransmissor.start();
        QTRY_VERIFY(retransmissor.porta() > 0);
        ConnectionSettings pelaRede = TestDatabase::connectionSettings(TestDatabase::Engine::Server, fx.file);
        pelaRede.port = QString::number(retransmissor.porta());
        QSqlDatabase db = Connections::addFirebird(QStringLiteral("PelaRede"), pelaRede);
        Connections::open(db);
        const auto gravar = [] {
            return erroDe([] {
                TransactionGuard g(QStringLiteral("PelaRede"));
                const QVariant codigo = g.executeRetrying(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA') "
                                                                         "RETURNING CLI_CODIGO"));
                g.verifyWith(QStringLiteral("SELECT 1 FROM CLIENTES WHERE CLI_CODIGO = :c"), {{QStringLiteral("c"), codigo}});
                g.commit();
            });
        };
        const auto quantos = [&] { return contar(fx, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")); };

        retransmissor.cortarRespostaLenta(true);
        const DatabaseError incerto = gravar();
        QVERIFY(retransmissor.cortou());
        QVERIFY2(incerto.commitUncertain(), qPrintable(incerto.message()));
        QCOMPARE(quantos(), 1);  // the server did commit
        const DatabaseError aindaFora = gravar();
        QCOMPARE(aindaFora.kind(), DatabaseErrorKind::ConnectionLost);
        QCOMPARE(quantos(), 1);

        retransmissor.aceitarDeNovo();
        const DatabaseError repetida = gravar();
        QVERIFY2(repetida.message().contains(QLatin1String("chegou ao servidor")), qPrintable(repetida.message()));
        QCOMPARE(quantos(), 1);
        // Looked for once: the next work is new work.
        const DatabaseError nova = gravar();
        QVERIFY2(nova.message().isEmpty(), qPrintable(nova.message()));
        QCOMPARE(quantos(), 2);
        db = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("PelaRede"));
    }
};

QTEST_MAIN(TestReconexao)
#include "tst_reconexao.moc"
