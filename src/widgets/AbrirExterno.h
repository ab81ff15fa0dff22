#pragma once

#include <QString>

// The browser and the calculator belong to the desktop: when it has none, the user is told
// what is missing instead of the menu item doing nothing.
namespace AbrirExterno {

// Opens a web page in the user's browser; without one, a message names the address.
bool pagina(const QString& endereco);

// Starts the system calculator; without one, a message says so.
bool calculadora();

}  // namespace AbrirExterno
