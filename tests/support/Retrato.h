#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>

// Saves a picture of `janela` as `nome`.png when VELORA_TELAS names a folder (to look at the
// windows a test drives); does nothing otherwise.
inline void retratar(QWidget* janela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("VELORA_TELAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}
