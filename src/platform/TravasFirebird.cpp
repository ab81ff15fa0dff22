#include "TravasFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace TravasFirebird {

namespace {

const char* const Variavel = "FIREBIRD_LOCK";

// `pasta`, created and kept to its owner; false when it cannot be used.
bool pastaPrivada(const QString& pasta)
{
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return false;
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(pasta);
    return info.isDir() && info.isWritable();
}

}  // namespace

QString pastaDoUsuario()
{
    // A session's runtime folder is the user's own, on local memory, and goes at logout with the
    // locks of engines that died; one inherited from another user (su) is not writable here.
    const QString sessao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!sessao.isEmpty() && QDir::isAbsolutePath(sessao) && QFileInfo(sessao).isWritable()) {
        const QString pasta = QDir(sessao).filePath(QStringLiteral("velora-firebird"));
        if (pastaPrivada(pasta))
            return pasta;
    }
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dados.isEmpty())
        return {};
    const QString pasta = QDir(dados).filePath(QStringLiteral("velora-salao/firebird-travas"));
    return pastaPrivada(pasta) ? pasta : QString();
}

QString definir()
{
    if (qEnvironmentVariableIsSet(Variavel))
        return qEnvironmentVariable(Variavel);
    const QString pasta = pastaDoUsuario();
    if (!pasta.isEmpty())
        qputenv(Variavel, QFile::encodeName(QDir::toNativeSeparators(pasta)));
    return pasta;
}

}  // namespace TravasFirebird
