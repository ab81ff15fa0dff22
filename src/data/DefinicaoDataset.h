#pragma once

#include "FieldInfo.h"
#include "QueryFunctions.h"

#include <QString>

class Dataset;
class QObject;

// How a dataset of the data modules is made: SQL text, connection and lookup fields. The data
// modules make their shared datasets with these, and a window that filters makes its own the
// same way, so its searches neither narrow nor move what other windows read.
namespace DefinicaoDataset {

// A dataset owned by `dono` with its design SQL text on `conexao`.
Dataset* novo(const QString& nome, const QString& sqlDesenho, QObject* dono,
              const QString& conexao = ConnectionNames::Banco);

// Adds to `alvo` the field `nome` showing `resultado` of the `origem` row whose `chaveOrigem`
// equals `alvo`'s `campoChave`.
void lookup(Dataset* alvo, const char* nome, const char* rotulo, int tamanho, const char* campoChave, Dataset* origem,
            const char* chaveOrigem, const char* resultado, FieldKind kind = FieldKind::Text, const char* mascara = "");
// The same, reading the rows shown by key from `tabela` while `origem` is closed or lacks the key.
void lookupPorChave(Dataset* alvo, const char* nome, const char* rotulo, int tamanho, const char* campoChave, Dataset* origem,
                    const char* tabela, const char* chaveOrigem, const char* resultado, const char* mascara = "");

// The registries, each with its lookups into the datasets given.
Dataset* clientesGrupo(QObject* dono);
Dataset* clientes(QObject* dono, Dataset* grupos);
Dataset* fornecedores(QObject* dono);
Dataset* funcionarios(QObject* dono);
Dataset* servicosGrupos(QObject* dono);
Dataset* servicos(QObject* dono, Dataset* grupos);
Dataset* produtos(QObject* dono, Dataset* fornecedores);
// The key and name of every employee (client) in name order, any other column read for a row
// when asked: a window's own pick list, opened by its window when needed.
Dataset* nomesFuncionarios(QObject* dono);
Dataset* nomesClientes(QObject* dono);
// The receivables with the client's name and what the documents print of the client read by key
// (from `clientes` while it holds the key) and the employee's name from `funcionarios`.
Dataset* receber(QObject* dono, Dataset* clientes, Dataset* funcionarios);
// The payables with the supplier's name read by key.
Dataset* pagar(QObject* dono, Dataset* fornecedores);
// The staff payments with what the receipt prints of the employee, from `funcionarios`.
Dataset* funcionariosPagamentos(QObject* dono, Dataset* funcionarios);
// The attendances, with the professional's name read by key (from `funcionarios` while it holds
// the key).
Dataset* atendimentos(QObject* dono, Dataset* funcionarios);
// The services, products and payments of the current attendance of `atendimentos`, each
// re-read whenever that attendance changes.
struct DetalhesAtendimento {
    Dataset* servicos;
    Dataset* produtos;
    Dataset* pagamentos;
};
DetalhesAtendimento detalhesAtendimento(QObject* dono, Dataset* atendimentos);
// The bookings, with the professional's name when `funcionarios` is given.
Dataset* horariosAgendados(QObject* dono, Dataset* funcionarios);

// The cash entries with the employee's and client's names from the datasets given (either may
// be null: the name then stays empty).
Dataset* caixa(QObject* dono, Dataset* funcionarios, Dataset* clientes);
// The cash periods, with the names of who opened and closed them.
Dataset* caixaControle(QObject* dono, Dataset* funcionarios);
// The sums of the cash entries, one read-only row of money fields.
Dataset* caixaStatus(QObject* dono);

}  // namespace DefinicaoDataset
