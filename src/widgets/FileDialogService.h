#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every file and folder dialog of the program goes through here, so tests can answer them.
// An empty answer means the user cancelled.
struct FileDialogRequest {
    enum class Tipo { AbrirArquivo, SalvarArquivo, Pasta };
    Tipo tipo = Tipo::AbrirArquivo;
    QString titulo;
    // Folder (or suggested file) offered first; empty or relative: in the documents folder.
    QString pastaOuArquivo;
    QString filtro;          // "Backup (*.fbk);;Todos (*.*)"; unused for folders
};

class FileDialogService {
public:
    using Handler = std::function<QString(const FileDialogRequest&)>;

    static QString abrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta = {},
                                const QString& filtro = {});
    static QString salvarArquivo(QWidget* pai, const QString& titulo, const QString& arquivo = {},
                                 const QString& filtro = {});
    static QString escolherPasta(QWidget* pai, const QString& titulo, const QString& pasta = {});

    static QString show(QWidget* pai, const FileDialogRequest& request);

    // Replaces the real dialogs (tests); an empty handler restores them.
    static void setHandler(Handler handler);

private:
    static Handler& handler();
};
