/*
 * Starts and drives a helper program as a second workstation, exchanging lines of text with it
 * over stdin and stdout.
 */
#include "EstacaoRemota.h"

#include <QCoreApplication>

EstacaoRemota::EstacaoRemota(const QString& programa, const QString& arquivo, const QStringList& argumentos)
{
    // Expects VELORA_TEST_FB_SERVER as host/port; a missing part becomes an empty argument.
    const QStringList servidor = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
    // The child's stderr passes straight through, while stdout stays available for resposta().
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processo.setProgram(QCoreApplication::applicationDirPath() + QLatin1Char('/') + programa);
    m_processo.setArguments(QStringList{servidor.value(0), servidor.value(1), arquivo} + argumentos);
}

EstacaoRemota::~EstacaoRemota()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    // Closing stdin ends the child's command loop; if it has not exited within 30 s it is killed.
    m_processo.closeWriteChannel();
    if (!m_processo.waitForFinished(30000))
        m_processo.kill();
    m_processo.waitForFinished();
}

Resultado EstacaoRemota::iniciar()
{
    m_processo.start();
    if (!m_processo.waitForStarted())
        return Resultado::falha(m_processo.program() + QStringLiteral(": ") + m_processo.errorString());
    const QString primeira = resposta();
    // An empty first answer means the child exited or stayed silent for 120 s.
    if (primeira != QLatin1String("pronta"))
        return Resultado::falha(m_processo.program() + QStringLiteral(" não ficou pronta: ") + primeira);
    return {};
}

void EstacaoRemota::enviar(const QString& comando)
{
    m_processo.write((comando + QLatin1Char('\n')).toUtf8());
}

QString EstacaoRemota::resposta()
{
    while (!m_processo.canReadLine()) {
        // Waits at most 120 s for each chunk of data and returns an empty string once the child is
        // no longer running.
        if (m_processo.state() != QProcess::Running || !m_processo.waitForReadyRead(120000))
            return {};
    }
    QString linha = QString::fromUtf8(m_processo.readLine());
    // Removes both LF and CRLF line endings.
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    return linha;
}
