/*
 * Hands local files, web addresses and a calculator to the desktop; each function returns false
 * instead of throwing when nothing could be opened or started.
 */
#include "Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Desktop {

bool abrirArquivo(const QString& caminho)
{
    // An empty or nonexistent path is refused before the desktop is asked.
    if (caminho.isEmpty() || !QFileInfo::exists(caminho))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()));
}

bool abrirEndereco(const QString& endereco)
{
    const QUrl url = QUrl::fromUserInput(endereco);
    // fromUserInput turns an absolute path into a file: URL, which is refused here, so local files
    // only open through abrirArquivo.
    return url.isValid() && !url.isLocalFile() && QDesktopServices::openUrl(url);
}

bool abrirCalculadora()
{
#ifdef Q_OS_WIN
    const QStringList candidates{QStringLiteral("calc.exe")};
#else
    const QStringList candidates{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                 QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                 QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
#endif
    // Candidates are tried in order; one that is found but fails to start falls through to the
    // next.
    for (const QString& name : candidates) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return true;
    }
    return false;
}

}  // namespace Desktop
