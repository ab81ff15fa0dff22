/*
 * Builds three datasets, one each for an attendance's services, products and payments, all owned
 * by `dono`, and reopens all three on one attendance code. Each table is described by a Lista
 * record, so the same two helpers serve every list.
 */
#include "LinhasAtendimento.h"

#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "JanelaCaixa.h"

namespace {

// Holds the dataset's name, the table, the column that links a line to its attendance, and the
// line's own code, which sets the order the rows are read in.
struct Lista {
    const char* nome;
    const char* tabela;
    const char* atendimento;
    const char* codigo;
};

const Lista Servicos{"qAtendimentosServicos", "ATENDIMENTOS_SERVICOS", "ASER_ATENDIMENTO", "ASER_CODIGO"};
const Lista Produtos{"qAtendimentosProdutos", "ATENDIMENTOS_PRODUTOS", "APROD_ATENDIMENTO", "APROD_CODIGO"};
const Lista Pagamentos{"qAtendimentosPagamentos", "ATENDIMENTOS_PAGAMENTOS", "APAG_ATENDIMENTO", "APAG_CODIGO"};

Dataset* nova(const Lista& l, QObject* dono)
{
    return DefinicaoDataset::novo(QLatin1String(l.nome), QStringLiteral("SELECT * FROM ") + QLatin1String(l.tabela), dono);
}

// The table and column names are put into the statement as text, while the attendance code is a
// bound value.
void reabrirLista(Dataset& d, const Lista& l, int codigo)
{
    reabrirConsulta(d, QStringLiteral("SELECT * FROM %1 WHERE %2 = :atendimento ORDER BY %3")
                           .arg(QLatin1String(l.tabela), QLatin1String(l.atendimento), QLatin1String(l.codigo)),
                    {{QStringLiteral("atendimento"), codigo}});
}

}  // namespace

LinhasAtendimento::LinhasAtendimento(QObject* dono)
    : servicos(nova(Servicos, dono)), produtos(nova(Produtos, dono)), pagamentos(nova(Pagamentos, dono))
{
}

void LinhasAtendimento::reabrir(int codigo)
{
    reabrirLista(*servicos, Servicos, codigo);
    reabrirLista(*produtos, Produtos, codigo);
    reabrirLista(*pagamentos, Pagamentos, codigo);
}
