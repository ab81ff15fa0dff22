#pragma once

#include <QString>

// A file the user asked the program to write: offered first in the Documents folder, and
// confirmed with its full path and a button that opens its folder.
namespace ArquivoExportado {

// `nome` inside the user's documents folder (PastaDocumentos).
QString sugestao(const QString& nome);

// "<frase>:" and the file's path; "Abrir pasta" opens the folder that holds it.
void confirmar(const QString& titulo, const QString& frase, const QString& arquivo);

}  // namespace ArquivoExportado
