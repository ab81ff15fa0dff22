#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;

// The registry searches the cash windows open in selection mode, found by class name
// ("TformModuloFuncionariosPesquisa") among the module windows the program registers.
namespace PesquisaSelecao {

// How a module window is made; set when the program registers its windows. Unset, or a class
// that is not registered, opens nothing.
inline std::function<std::unique_ptr<QDialog>(const QString& classe)> criarJanela;

// Shows the search modally with ModoPesquisa = 1 and frees it; true when the user picked a
// record (ItemSelecionado), on which the search leaves its dataset.
bool escolher(const QString& classe);

}  // namespace PesquisaSelecao
