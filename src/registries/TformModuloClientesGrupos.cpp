/*
 * Sets up the client group window as a JanelaGrupos over CLIENTES_GRUPO, with its captions,
 * permissions and settings key. It works on a group dataset of its own and also receives
 * formBanco->qClientesGrupo.
 */
#include "TformModuloClientesGrupos.h"

#include "DefinicaoDataset.h"
#include "TformBanco.h"

// tabelaMembros and colunaMembros name where clients point at a group, CLIENTES.CLI_GRUPO, and
// exclusaoRecusada is the text shown when a delete is refused. primeiraCargaPorNome is set for the
// first load.
TformModuloClientesGrupos::TformModuloClientesGrupos(QWidget* parent)
    : JanelaGrupos({.nomeJanela = QStringLiteral("formModuloClientesGrupos"),
                    .legenda = QStringLiteral(".:: Grupos de Clientes ::."),
                    .tabela = QStringLiteral("CLIENTES_GRUPO"),
                    .campoCodigo = QStringLiteral("CLI_GRUPO_ID"),
                    .campoNome = QStringLiteral("CLI_GRUPO_NOME"),
                    .tabelaMembros = QStringLiteral("CLIENTES"),
                    .colunaMembros = QStringLiteral("CLI_GRUPO"),
                    .rotuloNome = QStringLiteral("Nome do Grupo de Clientes"),
                    .tituloMensagem = QStringLiteral("Mensagem"),
                    .tituloConfirmacao = QStringLiteral("Confirmar exclusão de dados"),
                    .exclusaoRecusada =
                        QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo."),
                    .chaveConfig = QStringLiteral("formClientesGrupos_ORDENAR"),
                    .permissaoPesquisar = QStringLiteral("PesquisarGruposDeClientes"),
                    .permissaoCadastrar = QStringLiteral("CadastrarGruposDeClientes"),
                    .permissaoExcluir = QStringLiteral("ExcluirGruposDeClientes"),
                    .primeiraCargaPorNome = true},
                   DefinicaoDataset::clientesGrupo(nullptr), formBanco->qClientesGrupo, parent)
{
}
