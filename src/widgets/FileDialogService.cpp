/*
 * Opens file and folder dialogs from a FileDialogRequest. The three helpers build a request and
 * pass it to show. show first resolves the starting path against the documents folder, then either
 * hands the request to the installed handler or runs a modal QFileDialog. The handler lives in a
 * function-local static shared by every call until setHandler replaces it.
 */
#include "FileDialogService.h"

#include "PastaDocumentos.h"
#include "TamanhoNaTela.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

FileDialogService::Handler& FileDialogService::handler()
{
    // Built on first use and empty until setHandler stores one, so the real dialog runs by
    // default.
    static Handler current;
    return current;
}

void FileDialogService::setHandler(Handler h)
{
    handler() = std::move(h);
}

QString FileDialogService::show(QWidget* pai, const FileDialogRequest& pedido)
{
    // With no folder of its own, a dialog starts in the documents folder, not wherever the
    // program happens to run.
    FileDialogRequest request = pedido;
    request.pastaOuArquivo = PastaDocumentos::dentro(pedido.pastaOuArquivo);
    // The handler receives the already resolved path, as the real dialog would.
    if (handler())
        return handler()(request);
    QFileDialog dialogo(pai, request.titulo, request.pastaOuArquivo, request.filtro);
    switch (request.tipo) {
    case FileDialogRequest::Tipo::AbrirArquivo:
        dialogo.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogRequest::Tipo::SalvarArquivo:
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case FileDialogRequest::Tipo::Pasta:
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // Qt's own dialog (where the desktop has none) is wide enough for its date column.
    TamanhoNaTela::ocuparFracao(&dialogo, 0.75);
    // Only a dialog with a child named treeView gets its last column stretched; when no such child
    // is found, the step is skipped.
    if (auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView")))
        lista->header()->setStretchLastSection(true);
    // Cancel gives an empty string; acceptance gives the first selected path, or empty if the list
    // is empty.
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.selectedFiles().value(0);
}

QString FileDialogService::abrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta,
                                        const QString& filtro)
{
    return show(pai, {FileDialogRequest::Tipo::AbrirArquivo, titulo, pasta, filtro});
}

QString FileDialogService::salvarArquivo(QWidget* pai, const QString& titulo, const QString& arquivo,
                                         const QString& filtro)
{
    return show(pai, {FileDialogRequest::Tipo::SalvarArquivo, titulo, arquivo, filtro});
}

QString FileDialogService::escolherPasta(QWidget* pai, const QString& titulo, const QString& pasta)
{
    // A folder request carries no filter.
    return show(pai, {FileDialogRequest::Tipo::Pasta, titulo, pasta, {}});
}
