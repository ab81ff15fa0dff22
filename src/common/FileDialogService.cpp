/*
 * Routes every file and folder dialog through one place: a replaceable handler, when set, answers
 * the request in place of a real dialog; otherwise QFileDialog shows it. The three helpers only
 * pack their arguments into a FileDialogRequest for show().
 */
#include "FileDialogService.h"

#include <QFileDialog>

FileDialogService::Handler& FileDialogService::handler()
{
    // A function-local static, so the handler exists on first use and one handler serves the whole
    // program.
    static Handler current;
    return current;
}

void FileDialogService::setHandler(Handler h)
{
    handler() = std::move(h);
}

QString FileDialogService::show(QWidget* pai, const FileDialogRequest& request)
{
    // An installed handler gets the request alone; the parent widget is not passed to it.
    if (handler())
        return handler()(request);
    switch (request.tipo) {
    case FileDialogRequest::Tipo::AbrirArquivo:
        return QFileDialog::getOpenFileName(pai, request.titulo, request.pastaOuArquivo, request.filtro);
    case FileDialogRequest::Tipo::SalvarArquivo:
        return QFileDialog::getSaveFileName(pai, request.titulo, request.pastaOuArquivo, request.filtro);
    case FileDialogRequest::Tipo::Pasta:
        return QFileDialog::getExistingDirectory(pai, request.titulo, request.pastaOuArquivo);
    }
    // Reached only for a tipo outside the three cases, and gives the same empty path that a
    // cancelled dialog returns.
    return {};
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
    return show(pai, {FileDialogRequest::Tipo::Pasta, titulo, pasta, {}});
}
