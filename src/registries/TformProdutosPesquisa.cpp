/*
 * Describes the product search to the JanelaPesquisa base and supplies its product hooks. The
 * wholesale and promotion price fields are searchable only when both columns exist in PRODUTOS.
 * The window owns a suppliers dataset, which abrirAuxiliares reads with key and name only, so the
 * grid can show FORNECEDOR_NOME. Editing runs TformProdutosCadastro over the search's own rows,
 * and choosing a product asks for a yes before it is taken.
 */
#include "TformProdutosPesquisa.h"

#include "Dataset.h"
#include "Globais.h"
#include "MessageService.h"
#include "RelatoriosCadastros.h"
#include "DefinicaoDataset.h"
#include "TformProdutosCadastro.h"

DescricaoPesquisa TformProdutosPesquisa::descricaoProdutos(bool precosExtras)
{
    using C = CondicaoPesquisa;
    using E = EntradaPesquisa;
    DescricaoPesquisa d;
    d.nomeJanela = QStringLiteral("formProdutosPesquisa");
    d.legenda = QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Produtos - Pesquisa ::.");
    d.tabela = QStringLiteral("PRODUTOS");
    d.colunaNome = QStringLiteral("PRO_NOME");
    d.itens = {
        itemPesquisa(QStringLiteral("CÓDIGO"), QStringLiteral("PRO_CODIGO"), C::Igual, E::Digitos),
        itemChave(QStringLiteral("COD. DE BARRAS"), QStringLiteral("PRO_BARRAS")),
        itemPesquisa(QStringLiteral("NOME"), QStringLiteral("PRO_NOME"), C::Contem),
        itemPesquisa(QStringLiteral("QT. ESTOQUE"), QStringLiteral("PRO_QTD_ESTOQUE"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("PREÇO DE COMPRA"), QStringLiteral("PRO_P_COMPRA"), C::Igual, E::Dinheiro),
        itemPesquisa(QStringLiteral("PREÇO DE VAREJO"), QStringLiteral("PRO_P_VAREJO"), C::Igual, E::Dinheiro),
    };
    // Both columns must exist. If only PRO_P_ATACADO exists, neither field is added.
    if (precosExtras)
        d.itens << itemPesquisa(QStringLiteral("PREÇO DE ATACADO"), QStringLiteral("PRO_P_ATACADO"), C::Igual, E::Dinheiro)
                << itemPesquisa(QStringLiteral("PREÇO DE PROMOÇÃO"), QStringLiteral("PRO_P_PROMOCAO"), C::Igual, E::Dinheiro);
    // The dates are appended after the optional prices, so they always come last.
    d.itens << itemPesquisa(QStringLiteral("DT. DE CADASTRO"), QStringLiteral("PRO_CADASTRO"), C::Igual, E::Data)
            << itemPesquisa(QStringLiteral("DT. DE ALTERAÇÃO"), QStringLiteral("PRO_ALTERACAO"), C::Igual, E::Data);
    d.campoPadrao = QStringLiteral("NOME");
    // The search field defaults to the name, while the default order is by code.
    d.ordemPadrao = QStringLiteral("CÓDIGO");
    // The grid columns are listed by hand. They include FORNECEDOR_NOME and PRO_MIN_ESTOQUE, which
    // are not search items, and they leave out the optional prices.
    d.colunasGrade = {"PRO_CODIGO",      "PRO_BARRAS",   "PRO_NOME",     "FORNECEDOR_NOME", "PRO_QTD_ESTOQUE",
                      "PRO_MIN_ESTOQUE", "PRO_P_COMPRA", "PRO_P_VAREJO", "PRO_CADASTRO",    "PRO_ALTERACAO"};
    d.tituloMensagem = Globais::NomePrograma + QStringLiteral(" - Mensagem");
    d.permissaoPesquisar = QStringLiteral("PesquisarProdutos");
    d.permissaoCadastrar = QStringLiteral("CadastrarProdutos");
    d.permissaoExcluir = QStringLiteral("ExcluirProdutos");
    d.prefixoConfig = QStringLiteral("formProdutosPesquisa");
    d.grupo.nomeControle = QStringLiteral("produtos_grupos");
    d.modoGrupo = DescricaoPesquisa::ModoGrupo::SoCategorias;
    d.textoVazio = DescricaoPesquisa::TextoVazio::Avisar;
    d.recursos.teclasDaJanela = false;
    d.recursos.layoutsSalvos = false;
    d.recursos.escolhaDeColunas = false;
    d.recursos.ordenarPeloTitulo = false;
    d.textoCadastrar = QStringLiteral("Cadastrar");
    d.escolhaPorClique = true;
    return d;
}

TformProdutosPesquisa::TformProdutosPesquisa(QWidget* parent)
    : TformProdutosPesquisa(DefinicaoDataset::fornecedores(nullptr), parent)
{
}

TformProdutosPesquisa::TformProdutosPesquisa(Dataset* fornecedores, QWidget* parent)
    : JanelaPesquisa(descricaoProdutos(existeColuna(QStringLiteral("PRODUTOS"), QStringLiteral("PRO_P_ATACADO"))
                                       && existeColuna(QStringLiteral("PRODUTOS"), QStringLiteral("PRO_P_PROMOCAO"))),
                     DefinicaoDataset::produtos(nullptr, fornecedores), nullptr, parent),
      m_fornecedores(fornecedores)
{
    // The suppliers dataset is parented to the window, so it lives as long as the search.
    m_fornecedores->setParent(this);
    // Opened without `editar` it picks.
    ModoPesquisa = true;
    adicionarRelatorio(QStringLiteral("Lista Simplificada..."),
                       [this] { mostrarRelatorioSalao(QStringLiteral("relatorios\\ProdutosLista.fr3"), {{QStringLiteral("Produtos"), dados()}}); });
}

LeituraNomes::Lista TformProdutosPesquisa::fornecedores()
{
    // Table, columns read and the column the names are ordered by.
    return {QStringLiteral("FORNECEDORES"), {QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME")}, QStringLiteral("FOR_NOME")};
}

void TformProdutosPesquisa::abrirAuxiliares()
{
    // The supplier names of the grid: key and name only.
    LeituraNomes::abrir(*m_fornecedores, fornecedores());
}

void TformProdutosPesquisa::abrirEditor(bool novo)
{
    // The editor is built over the search's own rows before they are put into insert or edit
    // state; exec blocks until it closes.
    TformProdutosCadastro editor(this, dados());
    if (novo)
        TformProdutosCadastro::novoProduto(*dados());
    else
        TformProdutosCadastro::editarProduto(*dados());
    editor.exec();
}

TextosExclusao TformProdutosPesquisa::textosExclusao() const
{
    // The title is the one set in descricaoProdutos, shared with the other messages.
    return {QStringLiteral("Tem certeza que deseja excluir este produto?"), descricao().tituloMensagem,
            QStringLiteral("Produto excluído com sucesso!"), QStringLiteral("Erro ao excluir produto.")};
}

void TformProdutosPesquisa::fecharEContinuar()
{
    MessageService::show(descricao().tituloMensagem, QStringLiteral("ESTE PONTO PRECISA DE ATENCAO"), QMessageBox::NoIcon);
    reject();
}

QString TformProdutosPesquisa::textoSemLinhasNaEscolha() const
{
    // Shown when a choice is made while the search has no rows.
    return QStringLiteral("Nenhum produto foi encontrado, realize uma nova pesquisa!");
}

bool TformProdutosPesquisa::confirmarEscolha()
{
    // Only Yes confirms; No, or closing the box, leaves the product unchosen.
    return MessageService::show(QStringLiteral("Selecionar produto"),
                                QStringLiteral("Deseja selecionar o produto ") + dados()->text(QStringLiteral("PRO_NOME"))
                                    + QLatin1Char('?'),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}
