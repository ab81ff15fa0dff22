/*
 * Describes the product-sale window as a DescricaoVenda and hands it to JanelaVendaAtendimento,
 * which is built from that description alone. The description names the attendance's product lines
 * in ATENDIMENTOS_PRODUTOS, the grid columns, the PRODUTOS catalogue columns used to look up a
 * typed code, and the texts of the window.
 */
#include "TformProdutosVendas.h"

#include "Globais.h"

DescricaoVenda TformProdutosVendas::descricao()
{
    DescricaoVenda d;
    d.nomeJanela = QStringLiteral("formProdutosVendas");
    d.legenda = QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Venda de Produtos ::.");
    d.tipo = ItensAtendimento::Tipo::Produto;
    d.nomeLinhas = QStringLiteral("qAtendimentosProdutos");
    d.tabelaLinhas = QStringLiteral("ATENDIMENTOS_PRODUTOS");
    d.colunaAtendimento = QStringLiteral("APROD_ATENDIMENTO");
    d.colunaCodigoLinha = QStringLiteral("APROD_CODIGO");
    d.colunaTotalLinha = QStringLiteral("APROD_VR_TOTAL");
    d.colunasGrade = {"APROD_PRODUTO", "APROD_NOME", "APROD_QUANTIDADE", "APROD_VR_UNITARIO", "APROD_VR_TOTAL"};
    d.tabelaCadastro = QStringLiteral("PRODUTOS");
    // The typed text is matched against the bar-code column, while colunaCodigo below gives the
    // product code the line refers to.
    d.colunaDigitada = QStringLiteral("PRO_BARRAS");
    d.colunaCodigo = QStringLiteral("PRO_CODIGO");
    d.colunaNome = QStringLiteral("PRO_NOME");
    d.colunaPreco = QStringLiteral("PRO_P_VAREJO");
    // Only the product description sets a stock column; the service description leaves it unset.
    d.colunaEstoque = QStringLiteral("PRO_CON_ESTOQUE");
    d.pesquisa = PesquisaSelecao::Cadastro::Produtos;
    d.rotuloCodigo = QStringLiteral("Código de Barras");
    d.codigoSoDigitos = false;
    d.mensagemSemItem = QStringLiteral("Informe o produto.");
    d.rotuloTotal = QStringLiteral("Total de Produtos Vendidos:");
    d.textoExcluir = QStringLiteral("Cancelar Venda (Devolver Estoque)");
    return d;
}

// descricao() is static, so it can run before the base class is constructed and be passed to it.
TformProdutosVendas::TformProdutosVendas(QWidget* parent) : JanelaVendaAtendimento(descricao(), parent) {}
