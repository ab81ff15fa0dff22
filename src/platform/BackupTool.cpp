#include "BackupTool.h"

#include "AppFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace BackupTool {

QString caminhoGbak()
{
#ifdef Q_OS_WIN
    return AppFolder::filePath(QStringLiteral("gbak.exe"));
#else
    const QFileInfo beside(AppFolder::filePath(QStringLiteral("gbak")));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return onPath.isEmpty() ? QStringLiteral("gbak") : onPath;
#endif
}

QString caminhoArquivador()
{
#ifdef Q_OS_WIN
    return QStringLiteral("tar.exe");
#else
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    return onPath.isEmpty() ? QStringLiteral("bsdtar") : onPath;
#endif
}

void setCredentials(HandOverScript& script, const QString& user, const QString& password)
{
    script.setEnvironment(QStringLiteral("ISC_USER"), user);
    script.setEnvironment(QStringLiteral("ISC_PASSWORD"), password);
}

}  // namespace BackupTool
