#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& redirected()
{
    static QString folder;
    return folder;
}
}  // namespace

namespace AppFolder {

QString path()
{
    QString folder = redirected();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir(folder).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString filePath(const QString& fileName)
{
    return path() + fileName;
}

void redirect(const QString& folder)
{
    redirected() = folder;
}

}  // namespace AppFolder
