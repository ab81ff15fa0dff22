/*
 * Fills an installed program's data folder from its installation folder. prepararSeInstalado hands
 * the running program's paths to preencher, which walks every installed file, leaves out the
 * executable and the marker, and copies what the data folder lacks or holds older. Files named by
 * arquivosDoUsuario are copied only when absent. Each copy is made writable and stamped with the
 * installed file's time, which the next start's time comparison reads.
 */
#include "PastaDoUsuario.h"

#include "AppFolder.h"
#include "PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace PastaDoUsuario {

QStringList arquivosDoUsuario()
{
    return {QStringLiteral("config-local.ini"), QStringLiteral("temp.db"), QStringLiteral("gerador_dados.db3"),
            QStringLiteral("logo.jpg")};
}

void preencher(const QString& instalada, const QString& dados, const QString& executavel)
{
    const QDir origem(instalada);
    const QDir destino(dados);
    if (!destino.mkpath(QStringLiteral(".")))
        throw PlatformError(QStringLiteral("Não foi possível criar a pasta de dados \"%1\".").arg(QDir::toNativeSeparators(dados)));
    const QStringList doUsuario = arquivosDoUsuario();
    QDirIterator it(instalada, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo instalado(it.next());
        // The path below `instalada`, e.g. instalada/x/y.txt gives x/y.txt; it is matched against
        // the user files and places the copy at the same path under `dados`.
        const QString relativo = origem.relativeFilePath(instalado.filePath());
        // Canonical paths, so another spelling of the executable's path still matches it.
        if (instalado.canonicalFilePath() == QFileInfo(executavel).canonicalFilePath()
            || relativo == QLatin1String(AppFolder::installedMarker))
            continue;
        const QFileInfo copia(destino.filePath(relativo));
        // Since each copy takes its installed file's time, an unchanged installation compares
        // equal here and is skipped.
        if (copia.exists() && (doUsuario.contains(relativo) || copia.lastModified() >= instalado.lastModified()))
            continue;
        const QString caminho = copia.filePath();
        // QFile::copy does not overwrite, so an older copy goes first.
        QFile::remove(caminho);
        if (!destino.mkpath(QFileInfo(relativo).path()) || !QFile::copy(instalado.filePath(), caminho))
            throw PlatformError(QStringLiteral("Não foi possível copiar \"%1\" para a pasta de dados \"%2\".")
                                    .arg(QDir::toNativeSeparators(instalado.filePath()), QDir::toNativeSeparators(dados)));
        // Installed files are read-only; the copy is the user's. Its time is the installed file's,
        // so only a newer installation replaces it.
        QFile arquivo(caminho);
        arquivo.setPermissions(arquivo.permissions() | QFileDevice::WriteOwner);
        // setFileTime needs an open file; when opening fails the copy keeps whatever time the copy
        // got.
        if (arquivo.open(QIODevice::ReadWrite))
            arquivo.setFileTime(instalado.lastModified(), QFileDevice::FileModificationTime);
    }
    // Folders the program writes into.
    for (const char* pasta : {"backups", "configs"})
        destino.mkpath(QLatin1String(pasta));
}

void prepararSeInstalado()
{
    if (AppFolder::installed())
        preencher(AppFolder::programPath(), AppFolder::userDataPath(), QCoreApplication::applicationFilePath());
}

}  // namespace PastaDoUsuario
