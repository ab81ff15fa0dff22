/*
 * Describes the service search and connects it to the service editor and to the deletion checks.
 * descricaoServicos lists the searchable columns, the grid columns, the permissions and the group
 * filter over SERVICOS_GRUPO. The constructors build a services dataset from
 * DefinicaoDataset::servicos together with a group list made for the window. abrirEditor puts that
 * dataset into insert or edit and then runs TformServicosCadastro on it. verificarExclusao refuses
 * to delete a service that attendances, or the older sales and quote tables, still refer to.
 */
#include "TformServicosPesquisa.h"

#include "Acao.h"
#include "Dataset.h"
#include "Globais.h"
#include "MessageService.h"
#include "RelatoriosCadastros.h"
#include "DefinicaoDataset.h"
#include "TformServicosCadastro.h"

DescricaoPesquisa TformServicosPesquisa::descricaoServicos()
{
    using C = CondicaoPesquisa;
    using E = EntradaPesquisa;
    DescricaoPesquisa d;
    d.nomeJanela = QStringLiteral("formServicosPesquisa");
    d.legenda = QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Serviços - Pesquisa ::.");
    d.tabela = QStringLiteral("SERVICOS");
    d.colunaNome = QStringLiteral("SER_NOME");
    d.itens = {
        itemPesquisa(QStringLiteral("CÓDIGO"), QStringLiteral("SER_CODIGO"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("NOME"), QStringLiteral("SER_NOME"), C::Contem),
        itemPesquisa(QStringLiteral("PREÇO DE CUSTO"), QStringLiteral("SER_P_CUSTO"), C::Igual, E::Dinheiro),
        itemPesquisa(QStringLiteral("PREÇO DE VENDA"), QStringLiteral("SER_PRECO"), C::Igual, E::Dinheiro),
        itemPesquisa(QStringLiteral("DT. DE CADASTRO"), QStringLiteral("SER_CADASTRO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("DT. DE ALTERAÇÃO"), QStringLiteral("SER_ALTERACAO"), C::Igual, E::Data),
    };
    d.campoPadrao = QStringLiteral("NOME");
    d.ordemPadrao = QStringLiteral("CÓDIGO");
    // GRUPO_NAME appears in the grid but is not one of the search items, so the user cannot search
    // on it.
    d.colunasGrade = {"SER_CODIGO", "SER_NOME",     "GRUPO_NOME",   "SER_P_CUSTO",  "SER_PRECO",    "SER_I_ISS",
                      "SER_I_IPI",  "SER_I_OUTROS", "SER_COMISSAO", "SER_CADASTRO", "SER_ALTERACAO"};
    d.tituloMensagem = Globais::NomePrograma + QStringLiteral(" - Mensagem");
    d.permissaoPesquisar = QStringLiteral("PesquisarServicos");
    d.permissaoCadastrar = QStringLiteral("CadastrarServicos");
    d.permissaoExcluir = QStringLiteral("ExcluirServicos");
    d.prefixoConfig = QStringLiteral("formServicosPesquisa");
    // The group filter reads SERVICOS_GRUPO ordered by name and matches each service's SER_GRUPO
    // against SER_GRUPO_ID.
    d.grupo = {QStringLiteral("servicos_grupos"), QStringLiteral("SER_GRUPO_ID"), QStringLiteral("SER_GRUPO_NOME"),
               QStringLiteral("SER_GRUPO"), QStringLiteral("SELECT * FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_NOME")};
    d.modoGrupo = DescricaoPesquisa::ModoGrupo::SoComTexto;
    d.textoVazio = DescricaoPesquisa::TextoVazio::Avisar;
    d.recursos = {.teclasDaJanela = false,
                  .layoutsSalvos = false,
                  .escolhaDeColunas = false,
                  .ordenarPeloTitulo = false,
                  .ajustarAoMostrar = false,
                  .menuDeContexto = true};
    d.textoCadastrar = QStringLiteral("Cadastrar");
    return d;
}

// The group list is created here and handed to the private constructor, so the window and its
// services dataset work on the same list.
TformServicosPesquisa::TformServicosPesquisa(QWidget* parent)
    : TformServicosPesquisa(DefinicaoDataset::servicosGrupos(nullptr), parent)
{
}

TformServicosPesquisa::TformServicosPesquisa(Dataset* grupos, QWidget* parent)
    : JanelaPesquisa(descricaoServicos(), DefinicaoDataset::servicos(nullptr, grupos), grupos, parent)
{
    // Opened without `editar` it picks.
    ModoPesquisa = true;
    // The report prints the rows the search holds at that moment, which are the rows of dados().
    adicionarRelatorio(QStringLiteral("Lista Simplificada..."),
                       [this] { mostrarRelatorioSalao(QStringLiteral("relatorios\\ServicosLista.fr3"), {{QStringLiteral("Servicos"), dados()}}); });
}

void TformServicosPesquisa::abrirEditor(bool novo)
{
    // The editor is built on dados() first, and only then does the row enter insert or edit. The
    // editor therefore opens on the row in that state.
    TformServicosCadastro editor(this, dados());
    if (novo)
        TformServicosCadastro::novoServico(*dados());
    else
        TformServicosCadastro::editarServico(*dados());
    editor.exec();
}

void TformServicosPesquisa::verificarExclusao()
{
    // The current row's code is bound as :codigo in each of the checks below.
    const QVariant codigo = dados()->value(QStringLiteral("SER_CODIGO"));
    const QString vendas = QStringLiteral("Não é possível excluir porque existem vendas relacionadas!");
    // The services sold are kept by the attendances (their commissions read SERVICOS).
    recusarSeHouver(QStringLiteral("SELECT FIRST 1 ASER_CODIGO FROM ATENDIMENTOS_SERVICOS WHERE ASER_SERVICO = :codigo"),
                    codigo, vendas, QMessageBox::Information);
    // Databases of older versions may still hold sales and quotes of their own.
    if (existeTabela(QStringLiteral("VENDAS_SERVICOS")))
        recusarSeHouver(QStringLiteral("SELECT FIRST 1 * FROM VENDAS_SERVICOS WHERE VENS_SERVICO = :codigo"), codigo,
                        vendas, QMessageBox::Information);
    // Each older table is queried only when existeTabela finds it, so a database without that
    // table skips the check instead of running a query against it.
    if (existeTabela(QStringLiteral("ORCAMENTOS_SERVICOS")))
        recusarSeHouver(QStringLiteral("SELECT FIRST 1 * FROM ORCAMENTOS_SERVICOS WHERE ORCS_SERVICO = :codigo"), codigo,
                        QStringLiteral("Não é possível excluir porque existem orçamentos relacionados!x"),
                        QMessageBox::Information);
}

TextosExclusao TformServicosPesquisa::textosExclusao() const
{
    // In order: the confirmation question, the message title, the success text and the failure
    // text.
    return {QStringLiteral("Tem certeza que deseja excluir este serviço?"), descricao().tituloMensagem,
            QStringLiteral("Serviço excluído com sucesso!x"), QStringLiteral("Erro ao excluir serviço.")};
}

void TformServicosPesquisa::fecharEContinuar()
{
    MessageService::show(descricao().tituloMensagem, QStringLiteral("ESTE É UM PONTO QUE PRECISA DE ATENCAO"),
                         QMessageBox::NoIcon);
    reject();
}

QString TformServicosPesquisa::textoSemLinhasNaEscolha() const
{
    return QStringLiteral("Nenhum serviço foi encontrado, realize uma nova pesquisa!");
}
