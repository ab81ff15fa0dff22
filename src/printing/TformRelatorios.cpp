#include "TformRelatorios.h"

#include "DatasetsDoPrograma.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

TformRelatorios* formRelatorios = nullptr;

TformRelatorios::TformRelatorios(QWidget* parent) : QWidget(parent), FastProjeto(new Relatorio(this))
{
    setObjectName(QStringLiteral("formRelatorios"));
    setWindowTitle(QStringLiteral(".:: Relatórios ::."));
    FastProjeto->setObjectName(QStringLiteral("FastProjeto"));
    const std::pair<const char*, Dataset* TformBanco::*> principais[] = {
        {"Clientes", &TformBanco::qClientes},
        {"Receber", &TformBanco::qReceber},
        {"Caixa", &TformBanco::qCaixa},
        {"Empresa", &TformBanco::qEmpresa},
        {"Fornecedores", &TformBanco::qFornecedores},
        {"Vendedores", &TformBanco::qFuncionarios},
        {"Pagar", &TformBanco::qPagar},
        {"VendedoresPagamentos", &TformBanco::qFuncionariosPagamentos},
    };
    for (const auto& [nome, dataset] : principais)
        FastProjeto->registrarDataset(QLatin1String(nome), DatasetsDoPrograma::doBanco(dataset));
    const std::pair<const char*, Dataset* TformBancoExclusivo::*> salao[] = {
        {"Produtos", &TformBancoExclusivo::qProdutos},
        {"Servicos", &TformBancoExclusivo::qServicos},
        {"Atendimentos", &TformBancoExclusivo::qAtendimentos},
        {"AtendimentosProdutosDetalhe", &TformBancoExclusivo::qAtendimentosProdutosDetalhe},
        {"AtendimentosServicos", &TformBancoExclusivo::qAtendimentosServicosDetalhe},
        {"AtendimentosPagamentosDetalhe", &TformBancoExclusivo::qAtendimentosPagamentosDetalhe},
        {"HorariosAgendados", &TformBancoExclusivo::qHorariosAgendados},
    };
    for (const auto& [nome, dataset] : salao)
        FastProjeto->registrarDataset(QLatin1String(nome), DatasetsDoPrograma::doSalao(dataset));
    FastProjeto->registrarDataset(QStringLiteral("Movimentacoes"), Relatorio::Resolvedor());
}

TformRelatorios::~TformRelatorios()
{
    if (formRelatorios == this)
        formRelatorios = nullptr;
}
