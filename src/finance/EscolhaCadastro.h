#pragma once

#include "Dinheiro.h"
#include "PesquisaSelecao.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The record searches the finance windows open in selection mode (client, supplier, employee).
// The searches live in other modules: whoever builds the program plugs them in here at start-up;
// until then a search is not available and nothing is chosen.
namespace EscolhaCadastro {

enum class Tipo { Cliente, Fornecedor, Funcionario };

// The chosen record: its code, name and values.
using Escolhido = EscolhaPesquisa;

// Shows the search in selection mode; the chosen record, or nothing when the user chose none.
using Escolhedor = std::function<std::optional<Escolhido>(QWidget* pai)>;

void definir(Tipo tipo, Escolhedor escolhedor);
bool disponivel(Tipo tipo);
std::optional<Escolhido> escolher(Tipo tipo, QWidget* pai);

}  // namespace EscolhaCadastro

// Actions of other modules the finance windows run; unset ones do nothing.
namespace GanchosFinanceiro {
// The main window's "Controle do Caixa..." item.
inline std::function<void()> abrirControleCaixa;
// The A4 receipt window of one receivable, prepared with its values.
struct ReciboA4 {
    QString clienteNome;
    QString clienteDocumento;
    int cliente = 0;
    Dinheiro valor;  // what was received
    QString referente;
};
inline std::function<void(const ReciboA4&)> mostrarReciboA4;
// The password confirmation before a sensitive change; unset: the program's own dialog.
inline std::function<bool(QWidget* pai)> confirmarSenha;
}  // namespace GanchosFinanceiro
