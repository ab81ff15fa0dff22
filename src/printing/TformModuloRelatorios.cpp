#include "TformModuloRelatorios.h"

#include "DatasetsDoPrograma.h"
#include "TformBanco.h"

TformModuloRelatorios* formModuloRelatorios = nullptr;

TformModuloRelatorios::TformModuloRelatorios(QWidget* parent) : QWidget(parent), FastProjeto(new Relatorio(this))
{
    setObjectName(QStringLiteral("formModuloRelatorios"));
    setWindowTitle(QStringLiteral(".:: Formulário dos Relatórios ::."));
    FastProjeto->setObjectName(QStringLiteral("FastProjeto"));
    const std::pair<const char*, Dataset* TformBanco::*> datasets[] = {
        {"Clientes", &TformBanco::qClientes},
        {"Receber", &TformBanco::qReceber},
        {"Caixa", &TformBanco::qCaixa},
        {"Empresa", &TformBanco::qEmpresa},
        {"Fornecedores", &TformBanco::qFornecedores},
        {"Funcionarios", &TformBanco::qFuncionarios},
        {"Pagar", &TformBanco::qPagar},
        {"FuncionariosPagamentos", &TformBanco::qFuncionariosPagamentos},
    };
    for (const auto& [nome, dataset] : datasets)
        FastProjeto->registrarDataset(QLatin1String(nome), DatasetsDoPrograma::doBanco(dataset));
}

TformModuloRelatorios::~TformModuloRelatorios()
{
    if (formModuloRelatorios == this)
        formModuloRelatorios = nullptr;
}
