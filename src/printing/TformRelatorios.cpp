/*
 * Registers report datasets with the base report holder. The constructor hands two groups of named
 * data module members to the base's oferecer(), then registers "Movimentacoes" on FastProjeto with
 * a Relatorio resolver. The destructor resets the global pointer only while it still points at
 * this instance.
 */
#include "TformRelatorios.h"

#include "Relatorio.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

TformRelatorios* formRelatorios = nullptr;

TformRelatorios::TformRelatorios(QWidget* parent)
    : PortaRelatorios(QStringLiteral("formRelatorios"), QStringLiteral(".:: Relatórios ::."), parent)
{
    // Each pair maps the name a report template uses to a member of the main data module.
    // "Vendedores" and "VendedoresPagamentos" reach the employee datasets under those names.
    oferecer({
        {"Clientes", &TformBanco::qClientes},
        {"Receber", &TformBanco::qReceber},
        {"Caixa", &TformBanco::qCaixa},
        {"Empresa", &TformBanco::qEmpresa},
        {"Fornecedores", &TformBanco::qFornecedores},
        {"Vendedores", &TformBanco::qFuncionarios},
        {"Pagar", &TformBanco::qPagar},
        {"VendedoresPagamentos", &TformBanco::qFuncionariosPagamentos},
    });
    oferecer({
        {"Produtos", &TformBancoExclusivo::qProdutos},
        {"Servicos", &TformBancoExclusivo::qServicos},
        {"Atendimentos", &TformBancoExclusivo::qAtendimentos},
        {"AtendimentosProdutosDetalhe", &TformBancoExclusivo::qAtendimentosProdutosDetalhe},
        {"AtendimentosServicos", &TformBancoExclusivo::qAtendimentosServicosDetalhe},
        {"AtendimentosPagamentosDetalhe", &TformBancoExclusivo::qAtendimentosPagamentosDetalhe},
        {"HorariosAgendados", &TformBancoExclusivo::qHorariosAgendados},
    });
    // Unlike the names above, this dataset is registered directly on FastProjeto with a resolver
    // object, not through a data module member.
    FastProjeto->registrarDataset(QStringLiteral("Movimentacoes"), Relatorio::Resolvedor());
}

TformRelatorios::~TformRelatorios()
{
    // The pointer is compared before clearing, so destroying some other instance leaves the
    // pointer to the live one untouched.
    if (formRelatorios == this)
        formRelatorios = nullptr;
}
