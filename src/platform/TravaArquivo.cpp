/*
 * Answers two questions about a file other processes hold: whether it is locked (a non-blocking
 * flock probe on Unix, a failing read-only open on Windows), and on Linux which processes have it
 * open, found by following each process's /proc fd links to the file's canonical path. A missing
 * file is reported as neither locked nor held.
 */
#include "TravaArquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

bool arquivoTravadoPorOutroProcesso(const QString& caminho)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only asks: a lock taken here goes again with the descriptor.
    const bool travado = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return travado;
#else
    // Windows: the engine opens its file without sharing it.
    QFile arquivo(caminho);
    if (!arquivo.exists())
        return false;
    // Any reason the open fails, permissions included, counts as locked.
    return !arquivo.open(QIODevice::ReadOnly);
#endif
}

QStringList processosComArquivo(const QString& caminho)
{
    QStringList processos;
#ifdef Q_OS_LINUX
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    if (alvo.isEmpty())
        return processos;
    const QString nosso = QString::number(QCoreApplication::applicationPid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        pid.toLongLong(&numero);
        if (!numero || pid == nosso)
            continue;
        // Another user's processes cannot be read: they are not listed.
        const QDir descritores(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo& fd : descritores.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            // Compared with the canonical path; the break lists each process once even when
            // several of its descriptors point at the file.
            if (fd.symLinkTarget() == alvo) {
                const QString programa = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
                processos << QStringLiteral("processo %1 (%2)").arg(pid, programa);
                break;
            }
        }
    }
#else
    Q_UNUSED(caminho);
#endif
    return processos;
}
