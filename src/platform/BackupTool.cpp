/*
 * Finds the database tools and the archiver that the hand-over script runs, and builds their role
 * switches and credentials.
 */
#include "BackupTool.h"

#include "AppFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace BackupTool {

namespace {

// A tool of the database server: beside the executable, else (outside Windows) on PATH.
QString ferramentaDoServidor(const QString& nome)
{
#ifdef Q_OS_WIN
    // On Windows only the file beside the program is used, whether or not it exists.
    return AppFolder::filePath(nome + QStringLiteral(".exe"));
#else
    const QFileInfo beside(AppFolder::filePath(nome));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    const QString onPath = QStandardPaths::findExecutable(nome);
    // With no match, the bare name is returned and the lookup is left to whatever runs it.
    return onPath.isEmpty() ? nome : onPath;
#endif
}

}  // namespace

QString caminhoGbak()
{
    return ferramentaDoServidor(QStringLiteral("gbak"));
}

QString caminhoGfix()
{
    return ferramentaDoServidor(QStringLiteral("gfix"));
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

QStringList argumentosPapel(const QString& user)
{
    // A blank user or SYSDBA in any letter case, such as "sysdba", gets no switches; spaces around
    // the name are ignored.
    if (user.trimmed().isEmpty() || user.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0)
        return {};
    return {QStringLiteral("-role"), QLatin1String(PapelAdministrador)};
}

void setCredentials(HandOverScript& script, const QString& user, const QString& password)
{
    // Both variables are set on the script rather than on this process.
    script.setEnvironment(QStringLiteral("ISC_USER"), user);
    script.setEnvironment(QStringLiteral("ISC_PASSWORD"), password);
}

}  // namespace BackupTool
