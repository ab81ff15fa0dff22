// scripts/firebird-test-server.sh, which scripts/test.sh runs before the server cases: it
// reports success only for a server of its own that logs SYSDBA in on the port.

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the script with bash from the source folder named by an environment variable, with stdout
// and stderr merged into saida, and waits at most 120 seconds. It returns the script's exit code,
// or -1 when the script did not exit normally, so a crash is never read as 0 or 1.
int executar(const QStringList& argumentos, QString* saida = nullptr)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 QStringList{qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/scripts/firebird-test-server.sh")}
                     + argumentos);
    script.waitForFinished(120000);
    if (saida)
        *saida = QString::fromLocal8Bit(script.readAll());
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

bool portaAberta(quint16 porta)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    return s.waitForConnected(2000);
}

}  // namespace

class TestServidorTeste : public QObject {
    Q_OBJECT

private slots:
    void portaOcupadaERecusada()
    {
        QTcpServer outro;
        // Without a port argument the system picks a free one, and this server keeps it busy for
        // the whole test.
        QVERIFY(outro.listen(QHostAddress::LocalHost));
        QTemporaryDir dir;
        const QString pasta = dir.filePath(QStringLiteral("servidor"));
        QString saida;
        QCOMPARE(executar({QStringLiteral("start"), pasta, QString::number(outro.serverPort()), QStringLiteral("x1")}, &saida),
                 1);
        // A busy port must give exit code 1 and an "already in use" message, and must leave no
        // server folder behind.
        QVERIFY2(saida.contains(QStringLiteral("already in use")), qPrintable(saida));
        QVERIFY(!QDir(pasta).exists());
    }

    void portaLivreSobeEPara()
    {
        quint16 porta = 0;
        {
            QTcpServer livre;  // a port nobody uses, given back at once
            QVERIFY(livre.listen(QHostAddress::LocalHost));
            // The port is released when livre goes out of scope, before the script tries to bind
            // it.
            porta = livre.serverPort();
        }
        QTemporaryDir dir;
        const QString pasta = dir.filePath(QStringLiteral("servidor"));
        QString saida;
        // start must return 0 with the port accepting connections; stop must then return 0 and
        // leave the port closed.
        QCOMPARE(executar({QStringLiteral("start"), pasta, QString::number(porta), QStringLiteral("s3nh4")}, &saida), 0);
        QVERIFY(portaAberta(porta));
        QCOMPARE(executar({QStringLiteral("stop"), pasta}), 0);
        QVERIFY(!portaAberta(porta));
    }
};

QTEST_GUILESS_MAIN(TestServidorTeste)
#include "tst_servidor_teste.moc"
