/*
 * Suggests export paths inside the documents folder and confirms a written file with a message
 * that can open the folder holding it.
 */
#include "ArquivoExportado.h"

#include "Desktop.h"
#include "MessageService.h"
#include "PastaDocumentos.h"

#include <QDir>
#include <QFileInfo>

namespace ArquivoExportado {

QString sugestao(const QString& nome)
{
    return PastaDocumentos::dentro(nome);
}

void confirmar(const QString& titulo, const QString& frase, const QString& arquivo)
{
    MessageRequest pedido{titulo, frase + QStringLiteral(":\r") + QDir::toNativeSeparators(arquivo),
                          QMessageBox::Information, QMessageBox::Ok | QMessageBox::Open, QMessageBox::Ok,
                          QStringLiteral("Abrir pasta")};
    // Only the Open answer acts, opening the file's folder rather than the file.
    if (MessageService::show(pedido) == QMessageBox::Open)
        Desktop::abrirArquivo(QFileInfo(arquivo).absolutePath());
}

}  // namespace ArquivoExportado
