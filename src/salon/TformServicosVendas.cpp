/*
 * Describes the service-sale window for JanelaVendaAtendimento in the same shape as the product
 * window, with the SERVICOS catalogue and the ATENDIMENTOS_SERVICOS lines. Unlike products, it
 * sets no stock column and turns on aceitaNome, and its caption does not carry the program name.
 */
#include "TformServicosVendas.h"


DescricaoVenda TformServicosVendas::descricao()
{
    DescricaoVenda d;
    d.nomeJanela = QStringLiteral("formServicosVendas");
    d.legenda = QStringLiteral(".:: Venda de Serviços ::.");
    d.tipo = ItensAtendimento::Tipo::Servico;
    d.nomeLinhas = QStringLiteral("qAtendimentosServicos");
    d.tabelaLinhas = QStringLiteral("ATENDIMENTOS_SERVICOS");
    d.colunaAtendimento = QStringLiteral("ASER_ATENDIMENTO");
    d.colunaCodigoLinha = QStringLiteral("ASER_CODIGO");
    d.colunaTotalLinha = QStringLiteral("ASER_VR_TOTAL");
    d.colunasGrade = {"ASER_SERVICO", "ASER_NOME", "ASER_QUANTIDADE", "ASER_VR_UNITARIO", "ASER_VR_TOTAL"};
    d.tabelaCadastro = QStringLiteral("SERVICOS");
    // The typed column and the code column are the same SER_CODIGO, so what is typed is the
    // service code itself.
    d.colunaDigitada = QStringLiteral("SER_CODIGO");
    d.colunaCodigo = QStringLiteral("SER_CODIGO");
    d.colunaNome = QStringLiteral("SER_NOME");
    d.colunaPreco = QStringLiteral("SER_PRECO");
    d.pesquisa = PesquisaSelecao::Cadastro::Servicos;
    d.rotuloCodigo = QStringLiteral("Código ou Nome");
    // Set to true here and false for products, whose bar codes are looked up in PRO_BARRAS.
    d.codigoSoDigitos = true;
    d.aceitaNome = true;
    d.mensagemSemItem = QStringLiteral("Informe o servico.");
    d.rotuloTotal = QStringLiteral("Total de Serviços Vendidos:");
    d.textoExcluir = QStringLiteral("Cancelar Venda de Serviço (Excluir da Lista)");
    return d;
}

TformServicosVendas::TformServicosVendas(QWidget* parent) : JanelaVendaAtendimento(descricao(), parent) {}
