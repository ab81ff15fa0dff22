#pragma once

#include <QString>

// Hands files, addresses and the calculator to the desktop.
namespace Desktop {

// Opens a file or folder with the program the desktop associates with it.
bool abrirArquivo(const QString& caminho);

// Opens a web address (or mailto:) in the user's browser or mail program.
bool abrirEndereco(const QString& endereco);

// Starts the first installed calculator; false when there is none.
bool abrirCalculadora();

}  // namespace Desktop
