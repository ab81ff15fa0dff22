#pragma once

#include "ModuloDados.h"

class TformBanco;

// The salon data module: datasets of the attendances, services, products and booked slots,
// all on the main connection. They are created closed; whoever uses one opens it first (a detail
// after its master).
class TformBancoExclusivo : public ModuloDados {
    Q_OBJECT
public:
    explicit TformBancoExclusivo(TformBanco* banco, QObject* parent = nullptr);
    ~TformBancoExclusivo() override;

    Dataset* qAtendimentos;
    Dataset* qAtendimentosServicos;
    Dataset* qAtendimentosProdutos;
    Dataset* qAtendimentosPagamentos;
    Dataset* qAtendimentosServicosDetalhe;
    Dataset* qAtendimentosProdutosDetalhe;
    Dataset* qAtendimentosPagamentosDetalhe;
    Dataset* qProdutos;
    Dataset* qServicos;
    Dataset* qServicosGrupos;
    Dataset* qHorariosAgendados;

    DataSource* dsAtendimentos;
    DataSource* dsAtendimentosServicos;
    DataSource* dsAtendimentosProdutos;
    DataSource* dsAtendimentosPagamentos;
    DataSource* dsAtendimentosServicosDetalhe;
    DataSource* dsAtendimentosProdutosDetalhe;
    DataSource* dsAtendimentosPagamentosDetalhe;
    DataSource* dsProdutos;
    DataSource* dsServicos;
    DataSource* dsServicosGrupos;
    DataSource* dsHorariosAgendados;
};

extern TformBancoExclusivo* formBancoExclusivo;
