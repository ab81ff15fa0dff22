/*
 * Builds the invisible reports holder, which offers eight datasets of the main data module to its
 * report component under the names listed, and clears the global pointer when that holder is
 * destroyed.
 */
#include "TformModuloRelatorios.h"

#include "TformBanco.h"

TformModuloRelatorios* formModuloRelatorios = nullptr;

TformModuloRelatorios::TformModuloRelatorios(QWidget* parent)
    : PortaRelatorios(QStringLiteral("formModuloRelatorios"), QStringLiteral(".:: Formulário dos Relatórios ::."), parent)
{
    oferecer({
        {"Clientes", &TformBanco::qClientes},
        {"Receber", &TformBanco::qReceber},
        {"Caixa", &TformBanco::qCaixa},
        {"Empresa", &TformBanco::qEmpresa},
        {"Fornecedores", &TformBanco::qFornecedores},
        {"Funcionarios", &TformBanco::qFuncionarios},
        {"Pagar", &TformBanco::qPagar},
        {"FuncionariosPagamentos", &TformBanco::qFuncionariosPagamentos},
    });
}

TformModuloRelatorios::~TformModuloRelatorios()
{
    // Only the instance the global points at clears it, so destroying another instance leaves the
    // pointer to the current one in place.
    if (formModuloRelatorios == this)
        formModuloRelatorios = nullptr;
}
