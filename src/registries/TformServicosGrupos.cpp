/*
 * Sets up the generic group window for the service groups. The window works on the SERVICOS_GRUPO
 * table, keyed by SER_GRUPO_ID and named by SER_GRUPO_NAME; a group cannot be deleted while any
 * SERVICOS row points to it through SER_GRUPO. It works on its own group list from
 * DefinicaoDataset::servicosGrupos and also receives the shared
 * formBancoExclusivo->qServicosGrupos. Search, insert and delete each depend on a separate
 * permission name.
 */
#include "TformServicosGrupos.h"

#include "Globais.h"
#include "DefinicaoDataset.h"
#include "TformBancoExclusivo.h"

TformServicosGrupos::TformServicosGrupos(QWidget* parent)
    : JanelaGrupos({.nomeJanela = QStringLiteral("formServicosGrupos"),
                    .legenda = QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Grupos de Serviços ::."),
                    .tabela = QStringLiteral("SERVICOS_GRUPO"),
                    .campoCodigo = QStringLiteral("SER_GRUPO_ID"),
                    .campoNome = QStringLiteral("SER_GRUPO_NOME"),
                    .tabelaMembros = QStringLiteral("SERVICOS"),
                    .colunaMembros = QStringLiteral("SER_GRUPO"),
                    .rotuloNome = QStringLiteral("Nome do Grupo ou Categoria dos produtos"),
                    .tituloMensagem = Globais::NomePrograma + QStringLiteral(" - Mensagem"),
                    .tituloConfirmacao = Globais::NomePrograma + QStringLiteral(" - Mensagem"),
                    .exclusaoRecusada =
                        QStringLiteral("Não é possível excluir. Pois existem serviços cadastrados com este grupo."),
                    .chaveConfig = QStringLiteral("formServicosGrupos_ORDENAR"),
                    .permissaoPesquisar = QStringLiteral("PesquisarGruposDeServicos"),
                    .permissaoCadastrar = QStringLiteral("CadastrarGruposDeServicos"),
                    .permissaoExcluir = QStringLiteral("ExcluirGruposDeServicos"),
                    .primeiraCargaPorNome = false},
                   DefinicaoDataset::servicosGrupos(nullptr), formBancoExclusivo->qServicosGrupos, parent)
{
}
