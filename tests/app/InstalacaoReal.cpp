/*
 * Builds a fresh folder holding the real executable and runs it as a separate process with the
 * test driver plugin loaded. The driver's report file is read back by linhas and polled by
 * esperar. The two encerrar overloads stop either a QProcess started here or a bare pid, which
 * waitpid can reach only once adotarDescendentes has made the test process the reaper of orphaned
 * descendants.
 */
#include "InstalacaoReal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

const char* const Executavel = "Velora_Salao_de_Beleza";

}  // namespace

InstalacaoReal::InstalacaoReal()
    : m_pasta(PastaPrograma::configEmbutido(),
              PastaPrograma::arquivosDoPrograma()
                  << QStringLiteral("gerador_dados.db3") << QStringLiteral("SALAO_DADOS_VAZIO.fbk"))
{
    const QString executavel = QDir(PastaPrograma::pastaConstruida()).filePath(QLatin1String(Executavel));
    // A hard link is enough (the program finds its folder through the path it was started by).
    if (::link(QFile::encodeName(executavel).constData(), QFile::encodeName(caminho(QLatin1String(Executavel))).constData()) != 0)
        QFile::copy(executavel, caminho(QLatin1String(Executavel)));
}

QString InstalacaoReal::caminho(const QString& arquivo) const
{
    return m_pasta.caminho(arquivo);
}

bool InstalacaoReal::existe(const QString& arquivo) const
{
    return QFile::exists(caminho(arquivo));
}

void InstalacaoReal::escrever(const QString& arquivo, const QByteArray& conteudo, bool executavel) const
{
    m_pasta.escrever(arquivo, conteudo);
    // The bit is added after the write, because the file must exist first; the other permission
    // bits are kept.
    if (executavel) {
        QFile f(caminho(arquivo));
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
}

Resultado InstalacaoReal::restaurarBancoVazio() const
{
    return m_pasta.restaurarBancoVazio();
}

std::unique_ptr<QProcess> InstalacaoReal::iniciar(const QString& resposta)
{
    auto programa = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The variables are added to a copy of the test's own environment, so the child keeps PATH and
    // the rest, and the plugin writes its report into this folder.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VELORA_CONDUTOR_PLUGINS));
    ambiente.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("velora_condutor"));
    ambiente.insert(QStringLiteral("VELORA_CONDUTOR_RELATORIO"), caminho(QStringLiteral("relatorio.txt")));
    ambiente.insert(QStringLiteral("VELORA_CONDUTOR_RESPOSTA"), resposta);
    programa->setProcessEnvironment(ambiente);
    programa->setWorkingDirectory(caminho());
    programa->setProcessChannelMode(QProcess::ForwardedChannels);
    programa->start(caminho(QLatin1String(Executavel)), {});
    // The wait's result is ignored; a start that failed shows only in the returned process's
    // state.
    programa->waitForStarted();
    return programa;
}

QList<QStringList> InstalacaoReal::linhas() const
{
    QFile f(caminho(QStringLiteral("relatorio.txt")));
    QList<QStringList> lista;
    if (!f.open(QIODevice::ReadOnly))
        return lista;
    // The whole file is reread on each call and blank lines are dropped, so "inicio\t1234\n" gives
    // the single entry [inicio, 1234].
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.isEmpty())
            lista << QString::fromUtf8(linha).split(QLatin1Char('\t'));
    return lista;
}

QStringList InstalacaoReal::esperar(const QString& tipo, qint64 pid,
                                    const std::function<bool(const QStringList&)>& aceita) const
{
    const QDeadlineTimer prazo(60000);
    do {
        for (const QStringList& linha : linhas()) {
            // The file is scanned from its start each round, so a matching line written before
            // this call is returned at once; pid 0 accepts any sender.
            if (linha.value(0) == tipo && (pid == 0 || linha.value(1).toLongLong() == pid) && (!aceita || aceita(linha)))
                return linha;
        }
        // The loop polls about every 100 ms, with up to 50 ms of event processing and a 50 ms
        // sleep, until the 60 s deadline; do-while makes at least one pass.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    } while (!prazo.hasExpired());
    return {};
}

int InstalacaoReal::encerrar(QProcess& programa)
{
    programa.terminate();
    if (!programa.waitForFinished(60000)) {
        programa.kill();
        programa.waitForFinished();
        return -1;
    }
    // A crash or a kill counts as -1, not as its exit code.
    return programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
}

int InstalacaoReal::encerrar(qint64 pid)
{
    // Pid 0 or a negative pid would signal a process group, so they are refused before kill.
    if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
        return -1;
    int status = 0;
    // waitpid with WNOHANG returns 0 while the child still runs; qWaitFor keeps processing events
    // between polls.
    if (!QTest::qWaitFor([&] { return ::waitpid(pid_t(pid), &status, WNOHANG) != 0; }, 60000)) {
        ::kill(pid_t(pid), SIGKILL);
        ::waitpid(pid_t(pid), &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void InstalacaoReal::adotarDescendentes()
{
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}
