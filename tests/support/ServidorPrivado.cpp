/*
 * Runs a private Firebird server for tests through a shell script under VELORA_SOURCE_DIR. The
 * server is rooted in a temporary folder and uses a random password. iniciar picks a free port
 * when none is set, usarComoServidorDosTestes exports the address and password that configDoBanco
 * reads, and the destructor stops the server.
 */
#include "ServidorPrivado.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace {

QString script()
{
    return qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/scripts/firebird-test-server.sh");
}

QString aspas(const QString& texto)
{
    QString t = texto;
    // Single-quotes text for bash by turning each ' into '\''; for example, a'b becomes 'a'\''b'.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

}  // namespace

ServidorPrivado::ServidorPrivado()
    : m_senha(QStringLiteral("t%1").arg(QRandomGenerator::global()->generate64(), 0, 16))
{
    QDir(m_raiz.path()).mkpath(QStringLiteral("dados"));
}

ServidorPrivado::~ServidorPrivado()
{
    parar();
}

bool ServidorPrivado::instalado()
{
    return QFileInfo::exists(QStringLiteral("/usr/sbin/firebird")) && QFileInfo::exists(script());
}

bool ServidorPrivado::rodarScript(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{script()} + argumentos);
    // A run longer than 60 seconds, a crash or a nonzero exit counts as failure, and its merged
    // output becomes the error text.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_erro = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("firebird-test-server.sh %1 falhou").arg(argumentos.join(QLatin1Char(' ')));
        return false;
    }
    m_erro.clear();
    return true;
}

bool ServidorPrivado::iniciar()
{
    const QString pasta = m_raiz.filePath(QStringLiteral("servidor"));
    // A port already chosen is reused, so a restart keeps the same address.
    if (m_porta > 0)
        return rodarScript({QStringLiteral("start"), pasta, QString::number(m_porta), m_senha});
    // A port nobody uses: the script refuses a taken one.
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        // Up to ten tries on random ports from 40000 to 59999; the first port the script accepts
        // is kept.
        const int porta = 40000 + int(QRandomGenerator::global()->bounded(20000));
        if (rodarScript({QStringLiteral("start"), pasta, QString::number(porta), m_senha})) {
            m_porta = porta;
            return true;
        }
    }
    return false;
}

void ServidorPrivado::parar()
{
    // Stops only once a port is known, since iniciar sets m_porta only after a start succeeds.
    if (m_porta > 0)
        rodarScript({QStringLiteral("stop"), m_raiz.filePath(QStringLiteral("servidor"))});
}

QString ServidorPrivado::endereco() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_porta);
}

QString ServidorPrivado::pastaDados() const
{
    return m_raiz.filePath(QStringLiteral("dados"));
}

void ServidorPrivado::usarComoServidorDosTestes() const
{
    qputenv("VELORA_TEST_FB_SERVER", endereco().toUtf8());
    qputenv("VELORA_TEST_FB_PASSWORD", m_senha.toUtf8());
}

QString ServidorPrivado::comandoParar() const
{
    // The same stop as parar, written as a single shell command line with both paths quoted.
    return QStringLiteral("bash %1 stop %2").arg(aspas(script()), aspas(m_raiz.filePath(QStringLiteral("servidor"))));
}
