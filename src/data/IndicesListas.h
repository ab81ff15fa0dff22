#pragma once

#include <QString>

#include <span>

// The indexes the lists read by: the orderings of their first rows and the columns their
// filters compare. One list for the empty database's script and for the start-up upkeep of
// older databases.
struct IndiceLista {
    const char* tabela;
    const char* nome;
    const char* coluna;  // or columns, comma separated
    bool descendente = false;  // for the lists that read newest first
};

namespace IndicesListas {

std::span<const IndiceLista> todos();

// "CREATE [DESCENDING] INDEX nome ON tabela (coluna)".
QString sqlCriacao(const IndiceLista& indice);

}  // namespace IndicesListas
