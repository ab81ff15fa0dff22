/*
 * Screenshots and file copies go into the VELORA_TELAS folder through caminho, whose empty result
 * turns both off.
 */
#include "ParaVer.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace ParaVer {

QString caminho(const QString& nome)
{
    const QString pasta = qEnvironmentVariable("VELORA_TELAS");
    if (pasta.isEmpty())
        return {};
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(nome);
}

void guardar(QWidget* janela, const QString& nome)
{
    if (const QString destino = caminho(nome + QStringLiteral(".png")); !destino.isEmpty())
        janela->grab().save(destino);
}

void guardar(const QString& arquivo, const QString& nome)
{
    if (const QString destino = caminho(nome); !destino.isEmpty()) {
        // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
        QFile::remove(destino);
        QFile::copy(arquivo, destino);
    }
}

}  // namespace ParaVer
