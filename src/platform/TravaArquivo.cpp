#include "TravaArquivo.h"

#include <QFile>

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
    return !arquivo.open(QIODevice::ReadOnly);
#endif
}
