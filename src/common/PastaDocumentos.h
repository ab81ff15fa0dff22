#pragma once

#include <QString>

// Where the files the user asks for (exports, prints to file, backups) are offered first: the
// documents folder as the desktop names it (xdg-user-dir DOCUMENTS, "Documentos" in a Portuguese
// session), never the program's hidden data folder.
namespace PastaDocumentos {

// That folder, created when missing; the home folder when the desktop names a hidden folder or
// it cannot be created.
QString caminho();

// `nome` (a file or folder name, or a relative path) inside that folder; empty gives the folder
// itself and an absolute path stays as it is.
QString dentro(const QString& nome);

}  // namespace PastaDocumentos
