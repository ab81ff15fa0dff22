/*
 * Builds default export paths under the user's Documents folder and, after an export, shows where
 * the file went, opening its folder when the user picks the extra button.
 */
#include "ArquivoExportado.h"

#include "Desktop.h"
#include "MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ArquivoExportado {

QString sugestao(const QString& nome)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nome);
}

void confirmar(const QString& titulo, const QString& frase, const QString& arquivo)
{
    MessageRequest pedido{titulo, frase + QStringLiteral(":\r") + QDir::toNativeSeparators(arquivo),
                          QMessageBox::Information, QMessageBox::Ok | QMessageBox::Open, QMessageBox::Ok,
                          QStringLiteral("Abrir pasta")};
    // Only an Open answer acts, and it opens the file's folder, not the file itself.
    if (MessageService::show(pedido) == QMessageBox::Open)
        Desktop::abrirArquivo(QFileInfo(arquivo).absolutePath());
}

}  // namespace ArquivoExportado
