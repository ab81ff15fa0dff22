#include "PastaDocumentos.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace PastaDocumentos {

namespace {

// A folder whose name, or the name of a folder it is in, starts with a dot (below the home
// folder, which may itself live anywhere).
bool oculta(const QString& pasta, const QString& casa)
{
    QString resto = pasta;
    if (pasta == casa)
        return false;
    if (pasta.startsWith(casa + QLatin1Char('/')))
        resto = pasta.mid(casa.size() + 1);
    const QStringList partes = resto.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(partes.cbegin(), partes.cend(), [](const QString& p) { return p.startsWith(QLatin1Char('.')); });
}

}  // namespace

QString caminho()
{
    const QString casa = QDir::cleanPath(QDir::homePath());
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        return casa;
    const QString limpa = QDir::cleanPath(documentos);
    if (oculta(limpa, casa) || !QDir().mkpath(limpa))
        return casa;
    return limpa;
}

QString dentro(const QString& nome)
{
    if (nome.isEmpty())
        return caminho();
    if (QDir::isAbsolutePath(nome))
        return nome;
    return QDir::cleanPath(QDir(caminho()).filePath(nome));
}

}  // namespace PastaDocumentos
