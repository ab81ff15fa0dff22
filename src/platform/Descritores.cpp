/*
 * On Unix, marks inherited descriptors close-on-exec and starts a program detached by a double
 * fork, with its own session, default signals and output to a log. The parent builds every
 * argument and environment string before forking. It waits only for the short-lived middle child,
 * and learns of a failed exec in the grandchild through a close-on-exec pipe. On other systems
 * both functions do nothing, and starting reports failure.
 */
#include "Descritores.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#endif

#ifdef Q_OS_UNIX

namespace {

// The highest descriptor number worth closing, read before fork (sysconf is not safe after it).
int limiteDescritores()
{
    struct rlimit limite = {};
    // Uses the soft limit when it is finite and below 65536; otherwise it caps at 65536, so the
    // closing loop stays bounded.
    if (::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY && limite.rlim_cur < 65536)
        return int(limite.rlim_cur);
    return 65536;
}

// Between fork and exec: only async-signal-safe calls.
void fecharDe(int primeiro, int ultimo, int limite)
{
    if (primeiro > ultimo)
        return;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Closes the whole span in one call. If that fails, the loop closes descriptors one by one and
    // stops at limite even when ultimo is INT_MAX.
    if (::close_range(unsigned(primeiro), unsigned(ultimo), 0) == 0)
        return;
#endif
    for (int fd = primeiro; fd <= ultimo && fd < limite; ++fd)
        ::close(fd);
}

void escreverErro(int fd, int erro)
{
    // The result is ignored: the pipe is the only report, and the process exits right after.
    [[maybe_unused]] const auto escrito = ::write(fd, &erro, sizeof erro);
}

struct Bytes {
    std::vector<QByteArray> textos;
    // Points into textos, which is filled once and never resized, so the pointers stay valid; the
    // closing nullptr ends the array as execve expects.
    std::vector<char*> ponteiros;

    explicit Bytes(const QList<QByteArray>& itens)
    {
        textos.assign(itens.cbegin(), itens.cend());
        for (QByteArray& t : textos)
            ponteiros.push_back(t.data());
        ponteiros.push_back(nullptr);
    }
};

}  // namespace

namespace Descritores {

void fecharNaExecucao()
{
    // Lists the descriptors actually open; without /proc the loop below marks every number up to
    // the limit.
    const QStringList abertos = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    const auto marcar = [](int fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    };
    if (!abertos.isEmpty()) {
        for (const QString& nome : abertos) {
            bool ok = false;
            const int fd = nome.toInt(&ok);
            // Standard input, output and error, 0 to 2, stay inheritable.
            if (ok && fd > 2)
                marcar(fd);
        }
        return;
    }
    for (int fd = 3, limite = limiteDescritores(); fd < limite; ++fd)
        marcar(fd);
}

bool iniciarDesanexado(const QString& program, const QStringList& arguments, const QString& folder,
                       const QMap<QString, QString>& environment, const QString& log)
{
    // Everything the child needs is built here: after fork there is no allocation.
    QList<QByteArray> argv{QFile::encodeName(program)};
    for (const QString& a : arguments)
        argv << a.toLocal8Bit();
    QList<QByteArray> envp;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        envp << (it.key() + QLatin1Char('=') + it.value()).toLocal8Bit();
    const Bytes args(argv);
    const Bytes ambiente(envp);
    const QByteArray pasta = QFile::encodeName(folder);
    const QByteArray saida = log.isEmpty() ? QByteArrayLiteral("/dev/null") : QFile::encodeName(log);
    const int limite = limiteDescritores();

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int aviso[2];
    // Both ends close on exec, so no other program started later inherits them.
    if (::pipe2(aviso, O_CLOEXEC) != 0)
        return false;

    const pid_t filho = ::fork();
    if (filho < 0) {
        ::close(aviso[0]);
        ::close(aviso[1]);
        return false;
    }
    if (filho == 0) {
        ::close(aviso[0]);
        ::setsid();
        const pid_t neto = ::fork();
        // The middle child exits at once, 0 when the grandchild was forked, so the parent's wait
        // is short and the grandchild loses its parent.
        if (neto != 0)
            ::_exit(neto < 0 ? 1 : 0);

        sigset_t nenhum;
        sigemptyset(&nenhum);
        ::pthread_sigmask(SIG_SETMASK, &nenhum, nullptr);
        struct sigaction padrao = {};
        padrao.sa_handler = SIG_DFL;
        sigemptyset(&padrao.sa_mask);
        // Resets every handler to the default; the calls for SIGKILL and SIGSTOP fail and are
        // ignored.
        for (int s = 1; s < NSIG; ++s)
            ::sigaction(s, &padrao, nullptr);

        const int entrada = ::open("/dev/null", O_RDONLY);
        const int arquivo = ::open(saida.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Any failure here sends errno to the pipe and exits with code 127.
        if (entrada < 0 || arquivo < 0 || ::dup2(entrada, 0) < 0 || ::dup2(arquivo, 1) < 0 || ::dup2(arquivo, 2) < 0) {
            escreverErro(aviso[1], errno);
            ::_exit(127);
        }
        // Keep only the standard three and the report pipe (which closes itself on exec).
        fecharDe(3, aviso[1] - 1, limite);
        fecharDe(aviso[1] + 1, INT_MAX, limite);
        if (!pasta.isEmpty() && ::chdir(pasta.constData()) != 0) {
            escreverErro(aviso[1], errno);
            ::_exit(127);
        }
        ::execve(args.ponteiros[0], args.ponteiros.data(), ambiente.ponteiros.data());
        escreverErro(aviso[1], errno);
        ::_exit(127);
    }

    ::close(aviso[1]);
    int status = 0;
    pid_t esperado = 0;
    do {
        // Waits only for the middle child, retrying when a signal interrupts.
        esperado = ::waitpid(filho, &status, 0);
    } while (esperado < 0 && errno == EINTR);
    int erro = 0;
    ssize_t lido = 0;
    do {
        // Zero bytes means the write end closed on exec; otherwise the bytes carry the
        // grandchild's errno.
        lido = ::read(aviso[0], &erro, sizeof erro);
    } while (lido < 0 && errno == EINTR);
    ::close(aviso[0]);
    // Success needs the middle child to exit with 0 and the pipe to close empty; a missing program
    // sends an errno and returns false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && lido == 0;
}

}  // namespace Descritores

#else

namespace Descritores {

void fecharNaExecucao() {}

bool iniciarDesanexado(const QString&, const QStringList&, const QString&, const QMap<QString, QString>&,
                       const QString&)
{
    return false;
}

}  // namespace Descritores

#endif
