/*
 * Resolves the folder for the files that live beside the program. A redirected folder wins, then
 * the user's data folder when installed, then the executable's folder, each made absolute with a
 * trailing slash.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

namespace {
QString& redirected()
{
    // Shared by path and redirect; empty means no redirection.
    static QString folder;
    return folder;
}

QString withSeparator(const QString& folder)
{
    QString f = QDir(folder).absolutePath();
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}
}  // namespace

namespace AppFolder {

QString path()
{
    if (!redirected().isEmpty())
        return withSeparator(redirected());
    return installed() ? userDataPath() : programPath();
}

QString filePath(const QString& fileName)
{
    return path() + fileName;
}

void redirect(const QString& folder)
{
    redirected() = folder;
}

QString programPath()
{
    return withSeparator(QCoreApplication::applicationDirPath());
}

bool installed()
{
    // Known once the application object exists; the executable does not move. Worker threads
    // (the day's copy) ask too.
    static std::atomic<int> known{-1};
    // -1 until decided. With no application object yet it answers false without storing that
    // answer, so an early call does not fix the result.
    if (known < 0) {
        if (!QCoreApplication::instance())
            return false;
        const QString folder = QCoreApplication::applicationDirPath();
        // Installed when the marker file is present or the program folder is not writable.
        known = QFileInfo::exists(QDir(folder).filePath(QLatin1String(installedMarker))) || !QFileInfo(folder).isWritable() ? 1 : 0;
    }
    return known == 1;
}

QString userDataPath()
{
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velora-salao"));
}

}  // namespace AppFolder
