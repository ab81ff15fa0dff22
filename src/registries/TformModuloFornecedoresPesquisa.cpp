/*
 * Describes the supplier search, then builds the search window from that description. The
 * description gives the table, each searchable item with its comparison and input kind, the grid
 * columns, the three permission names and the settings prefix. The window runs on its own supplier
 * dataset: it opens the supplier editor over those rows for new and edit, refuses deletion while
 * payables or cash entries point at the code, and supplies the deletion texts.
 */
#include "TformModuloFornecedoresPesquisa.h"

#include "Dataset.h"
#include "RelatoriosCadastros.h"
#include "DefinicaoDataset.h"
#include "TformModuloFornecedoresCadastro.h"

// Each item pairs a caption with its column, a comparison (equal or contains), and, where given,
// how the typed text is taken (digits, lower case or date). The document uses itemChave instead.
DescricaoPesquisa TformModuloFornecedoresPesquisa::descricaoFornecedores()
{
    using C = CondicaoPesquisa;
    using E = EntradaPesquisa;
    DescricaoPesquisa d;
    d.nomeJanela = QStringLiteral("formModuloFornecedoresPesquisa");
    d.legenda = QStringLiteral(".:: Fornecedores - Pesquisa ::.");
    d.tabela = QStringLiteral("FORNECEDORES");
    d.colunaNome = QStringLiteral("FOR_NOME");
    // Built apart so its settings text can differ from its caption.
    ItemPesquisa logradouro = itemPesquisa(QStringLiteral("LOGRADOURO"), QStringLiteral("FOR_LOGADOURO"), C::Contem);
    logradouro.textoConfig = QStringLiteral("LOGADOURO");  // as the settings dialog stores it
    d.itens = {
        itemPesquisa(QStringLiteral("CÓDIGO"), QStringLiteral("FOR_CODIGO"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("RAZÃO SOCIAL/NOME"), QStringLiteral("FOR_NOME"), C::Contem),
        itemPesquisa(QStringLiteral("FANTASIA/APELIDO"), QStringLiteral("FOR_APELIDO"), C::Contem),
        itemChave(QStringLiteral("CNPJ/CPF"), QStringLiteral("FOR_DOC_FIN"), E::Digitos),
        itemPesquisa(QStringLiteral("IE/ID"), QStringLiteral("FOR_DOC_ID"), C::Igual),
        itemPesquisa(QStringLiteral("TELEFONE"), QStringLiteral("FOR_TELEFONE"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("FAX"), QStringLiteral("FOR_FAX"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("CELULAR"), QStringLiteral("FOR_CELULAR"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("E-MAIL"), QStringLiteral("FOR_EMAIL"), C::Contem, E::Minusculas),
        itemPesquisa(QStringLiteral("DT. CADASTRO"), QStringLiteral("FOR_CADASTRO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("DT. ALTERAÇÃO"), QStringLiteral("FOR_ALTERACAO"), C::Igual, E::Data),
        logradouro,
        itemPesquisa(QStringLiteral("BAIRRO"), QStringLiteral("FOR_BAIRRO"), C::Contem),
        itemPesquisa(QStringLiteral("CEP"), QStringLiteral("FOR_CEP"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("CIDADE"), QStringLiteral("FOR_CIDADE"), C::Contem),
        itemPesquisa(QStringLiteral("ESTADO"), QStringLiteral("FOR_ESTADO"), C::Contem),
        itemPesquisa(QStringLiteral("PAÍS"), QStringLiteral("FOR_PAIS"), C::Contem),
    };
    // Names an item by its caption, so it must match that caption's text exactly.
    d.campoPadrao = QStringLiteral("RAZÃO SOCIAL/NOME");
    // Nineteen grid columns. FOR_NUMERO and FOR_COMPLEMENTO are shown in the grid but are not
    // search items.
    d.colunasGrade = {"FOR_CODIGO",    "FOR_NOME",     "FOR_APELIDO", "FOR_DOC_FIN",     "FOR_DOC_ID",
                      "FOR_TELEFONE",  "FOR_FAX",      "FOR_CELULAR", "FOR_EMAIL",       "FOR_CADASTRO",
                      "FOR_ALTERACAO", "FOR_LOGADOURO", "FOR_NUMERO", "FOR_COMPLEMENTO", "FOR_BAIRRO",
                      "FOR_CEP",       "FOR_CIDADE",   "FOR_ESTADO",  "FOR_PAIS"};
    d.permissaoPesquisar = QStringLiteral("PesquisarFornecedores");
    // The action name as the permissions window grants it.
    d.permissaoCadastrar = QStringLiteral("CadastrarFonecedores");
    d.permissaoExcluir = QStringLiteral("ExcluirFornecedores");
    d.prefixoConfig = QStringLiteral("formFornecedoresPesquisa");
    return d;
}

// ModoPesquisa is set after the base constructor has run, from the flag given here.
TformModuloFornecedoresPesquisa::TformModuloFornecedoresPesquisa(QWidget* parent, bool modoPesquisa)
    : JanelaPesquisa(descricaoFornecedores(), DefinicaoDataset::fornecedores(nullptr), nullptr, parent)
{
    ModoPesquisa = modoPesquisa;
    // The report gets the window's own dataset under the name "Fornecedores".
    adicionarRelatorio(QStringLiteral("Lista Simplificada..."),
                       [this] {
                           mostrarRelatorioCadastro(QStringLiteral("relatorios\\modulo\\FornecedoresLista.fr3"),
                                                    {{QStringLiteral("Fornecedores"), dados()}});
                       });
}

// The editor is built on the window's dataset before the row is put into insert or edit state. It
// lives on the stack, so it is destroyed when exec returns.
void TformModuloFornecedoresPesquisa::abrirEditor(bool novo)
{
    TformModuloFornecedoresCadastro editor(this, dados());
    if (novo)
        TformModuloFornecedoresCadastro::novoFornecedor(*dados());
    else
        TformModuloFornecedoresCadastro::editarFornecedor(*dados());
    editor.exec();
}

void TformModuloFornecedoresPesquisa::verificarExclusao()
{
    // Payables and cash entries keep only the supplier's code: it must stay to name them.
    const QVariant codigo = dados()->value(QStringLiteral("FOR_CODIGO"));
    // FIRST 1 is enough because only whether a row exists matters. Payables are checked before
    // cash entries, each with its own message.
    recusarSeHouver(QStringLiteral("SELECT FIRST 1 PAG_CODIGO FROM PAGAR WHERE PAG_FORNECEDOR = :codigo"), codigo,
                    QStringLiteral("Não é possível excluir porque existem contas a pagar relacionadas!"));
    recusarSeHouver(QStringLiteral("SELECT FIRST 1 CAIXA_CODIGO FROM CAIXA WHERE CAIXA_FORNECEDOR = :codigo"), codigo,
                    QStringLiteral("Não é possível excluir porque existem lançamentos no caixa relacionados!"));
}

// The texts are, in order: the question, its caption, the success message and the error message.
TextosExclusao TformModuloFornecedoresPesquisa::textosExclusao() const
{
    return {QStringLiteral("Tem certeza que deseja excluir este fornecedor?"), QStringLiteral("Confirmar Exclusão"),
            QStringLiteral("Fornecedor excluído com sucesso!"), QStringLiteral("Erro ao excluir fornecedor.")};
}
