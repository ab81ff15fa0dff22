/*
 * Builds the salon data module: the attendance datasets with their three detail datasets,
 * products, services with their groups, and booked slots, each paired with a data source. Several
 * datasets take masters from the main module, so that module must be built first and must outlive
 * this one.
 */
#include "TformBancoExclusivo.h"

#include "DefinicaoDataset.h"
#include "QueryFunctions.h"
#include "TformBanco.h"

TformBancoExclusivo* formBancoExclusivo = nullptr;

TformBancoExclusivo::TformBancoExclusivo(TformBanco* banco, QObject* parent) : ModuloDados(parent)
{
    setObjectName(QStringLiteral("formBancoExclusivo"));
    // qFuncionarios and qFornecedores come from the main module passed in, so banco must not be
    // null.
    qAtendimentos = DefinicaoDataset::atendimentos(this, banco->qFuncionarios);
    qAtendimentosServicos = query(QStringLiteral("qAtendimentosServicos"), QStringLiteral("SELECT * FROM ATENDIMENTOS_SERVICOS"));
    qAtendimentosProdutos = query(QStringLiteral("qAtendimentosProdutos"), QStringLiteral("SELECT * FROM ATENDIMENTOS_PRODUTOS"));
    qAtendimentosPagamentos = query(QStringLiteral("qAtendimentosPagamentos"), QStringLiteral("SELECT * FROM ATENDIMENTOS_PAGAMENTOS"));
    // The three detail datasets come back together, all tied to qAtendimentos, which is why it is
    // built before this call.
    const DefinicaoDataset::DetalhesAtendimento detalhes = DefinicaoDataset::detalhesAtendimento(this, qAtendimentos);
    qAtendimentosServicosDetalhe = detalhes.servicos;
    qAtendimentosProdutosDetalhe = detalhes.produtos;
    qAtendimentosPagamentosDetalhe = detalhes.pagamentos;
    qProdutos = DefinicaoDataset::produtos(this, banco->qFornecedores);
    qServicosGrupos = DefinicaoDataset::servicosGrupos(this);
    // qServicosGrupos is built first because qServicos is given it.
    qServicos = DefinicaoDataset::servicos(this, qServicosGrupos);
    qHorariosAgendados = DefinicaoDataset::horariosAgendados(this, banco->qFuncionarios);

    dsAtendimentos = source(qAtendimentos);
    dsAtendimentosServicos = source(qAtendimentosServicos);
    dsAtendimentosProdutos = source(qAtendimentosProdutos);
    dsAtendimentosPagamentos = source(qAtendimentosPagamentos);
    dsAtendimentosServicosDetalhe = source(qAtendimentosServicosDetalhe);
    dsAtendimentosProdutosDetalhe = source(qAtendimentosProdutosDetalhe);
    dsAtendimentosPagamentosDetalhe = source(qAtendimentosPagamentosDetalhe);
    dsProdutos = source(qProdutos);
    dsServicos = source(qServicos);
    dsServicosGrupos = source(qServicosGrupos);
    dsHorariosAgendados = source(qHorariosAgendados);

    // Nothing is read here: each window opens, or reopens with its own filter, what it uses. The
    // start of the program pays no round trips to the server for tables it may never show.
}

TformBancoExclusivo::~TformBancoExclusivo()
{
    // The global is cleared only when it names this instance.
    if (formBancoExclusivo == this)
        formBancoExclusivo = nullptr;
}
