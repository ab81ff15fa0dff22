/*
 * Keeps per-employee grants in PERMISSOES, where one row per employee and action holds an MD5
 * grant value, or an empty text once the grant is revoked. The constant table Acoes lists what the
 * permissions window offers. linhas reads the exact-name rows that concedida and gravar both rely
 * on. funcaoVerificarPermissao adds the employee-1 exception on top of concedida, and
 * exigirPermissao turns a refusal into a warning followed by a SilentAbort.
 */
#include "Permissoes.h"

#include "Acao.h"
#include "Dataset.h"
#include "FuncoesTexto.h"
#include "Globais.h"
#include "MessageService.h"
#include "QueryFunctions.h"

#include <QList>

#include <algorithm>

namespace Permissoes {

namespace {

// The nome of each entry is the action name stored in PER_ACAO and compared exactly. The 34
// entries are 12 Cadastros, 10 Pesquisas, 11 Exclusoes and one Nenhum. Only the two entries that
// open and close the Caixa set negrito to true.
constexpr Acao Acoes[] = {
    {"CadastrarClientes", "Cadastrar Clientes", Grupo::Cadastros},
    {"CadastrarFonecedores", "Cadastrar Fornecedores", Grupo::Cadastros},
    {"CadastrarFuncionarios", "Cadastrar Funcionários", Grupo::Cadastros},
    {"CadastrarGruposDeClientes", "Cadastrar Grupos de Clientes", Grupo::Cadastros},
    {"ModificarDadosDaEmpresa", "Modificar Dados da Empresa", Grupo::Cadastros},
    {"AdicionarEditarValoresNoCaixa", "Adicionar/Editar Valores no Caixa", Grupo::Cadastros},
    {"AdicionarEditarValoresDoContasReceber", "Adicionar/Editar Valores das Contas a Receber", Grupo::Cadastros},
    {"AdicionarEditarValoresDoContasPagar", "Adicionar/Editar Valores das Contas a Pagar", Grupo::Cadastros},
    {"RealizarRecebimentoEmContasReceber", "Realizar Recebimento em Contas a Receber", Grupo::Cadastros},
    {"RealizarPagamentoDasContasPagar", "Realizar Pagamento das Contas a Pagar", Grupo::Cadastros},
    {"AbriroCaixa", "Abrir o Caixa", Grupo::Cadastros, true},
    {"FecharoCaixa", "Fechar o Caixa", Grupo::Cadastros, true},
    {"PesquisarClientes", "Pesquisar Clientes", Grupo::Pesquisas},
    {"PesquisarFornecedores", "Pesquisar Fornecedores", Grupo::Pesquisas},
    {"PesquisarFuncionarios", "Pesquisar Funcionários", Grupo::Pesquisas},
    {"PesquisarGruposDeClientes", "Pesquisar Grupo de Clientes", Grupo::Pesquisas},
    {"ConsultarLivroDoCaixa", "Consultar Livro do Caixa", Grupo::Pesquisas},
    {"ConsultarContasReceber", "Consultar Contas a Receber", Grupo::Pesquisas},
    {"ConsultarPagamentosDeFuncionarios", "Consultar Pagamentos de Funcionários", Grupo::Pesquisas},
    {"ConsultarContasPagar", "Consultar Contas a Pagar", Grupo::Pesquisas},
    {"ConsultarCaixaControle", "Consultar Caixa Aberto", Grupo::Pesquisas},
    {"ConsultarCaixaControleHistorico", "Consultar Histórico de Caixa", Grupo::Pesquisas},
    {"ExcluirFornecedores", "Excluir Fornecedores", Grupo::Exclusoes},
    {"ExcluirFuncionarios", "Excluir Funcionários", Grupo::Exclusoes},
    {"ExcluirGruposDeClientes", "Excluir Grupos de Clientes", Grupo::Exclusoes},
    {"ExcluirContasReceber", "Excluir Contas a Receber", Grupo::Exclusoes},
    {"ExcluirContasPagar", "Excluir Contas a Pagar", Grupo::Exclusoes},
    {"RealizarPagamentoParaFuncionarios", "Realizar Pagamento para Funcionários", Grupo::Exclusoes},
    {"RealizarBackupDoBancoDeDados", "Realizar Backup do Banco de Dados", Grupo::Exclusoes},
    {"RestaurarBackupDoBancoDeDados", "Restaurar Backup do Banco de Dados", Grupo::Exclusoes},
    {"AcessarAsConfiguracoesDoSistema", "Acessar as Configurações do Sistema", Grupo::Exclusoes},
    {"ApagarMovimentacoesDoCaixa", "Apagar Movimentações do Caixa", Grupo::Exclusoes},
    {"ExcluirClientes", "Excluir Clientes", Grupo::Exclusoes},
    {"AcessoTotalAoSistema", "Controle Total do Sistema (Inclusive acessar esta janela?)", Grupo::Nenhum},
};

// One PERMISSOES row: its PER_CODIGO key and its stored PER_PERMISSAO text.
struct Linha {
    int codigo;
    QString permissao;
};

// The rows of the employee and action. The column's collation ignores letter case, so the
// database also returns rows of other spellings; only the exact name counts.
QList<Linha> linhas(int funcionario, const QString& acao)
{
    Dataset consulta(QStringLiteral("qPermissao"));
    consulta.setConnectionName(ConnectionNames::Banco);
    // Ordering by PER_CODIGO makes the first row of the result the lowest code, which is the only
    // row concedida looks at.
    consulta.setSql(QStringLiteral("SELECT PER_CODIGO, PER_ACAO, PER_PERMISSAO FROM PERMISSOES "
                                   "WHERE PER_FUNCIONARIO = :funcionario AND PER_ACAO = :acao ORDER BY PER_CODIGO"));
    consulta.setParam(QStringLiteral("funcionario"), funcionario);
    consulta.setParam(QStringLiteral("acao"), acao);
    consulta.open();
    QList<Linha> resultado;
    // The loop drops rows whose PER_ACAO differs in letter case; for example, a row stored as
    // "excluirclientes" is skipped for "ExcluirClientes".
    for (consulta.first(); !consulta.eof(); consulta.next())
        if (consulta.text(QStringLiteral("PER_ACAO")) == acao)
            resultado << Linha{consulta.value(QStringLiteral("PER_CODIGO")).toInt(),
                               consulta.text(QStringLiteral("PER_PERMISSAO"))};
    return resultado;
}

}  // namespace

std::span<const Acao> acoesDaJanela()
{
    // The span views the static array, so it stays valid for the whole run of the program.
    return Acoes;
}

QString tituloGrupo(Grupo grupo)
{
    switch (grupo) {
    case Grupo::Cadastros: return QStringLiteral("Cadastros/Edições/Modificações");
    case Grupo::Pesquisas: return QStringLiteral("Pesquisas/Consultas/Visualizações");
    case Grupo::Exclusoes: return QStringLiteral("Exclusões/Estornos/Edições Importantes");
    // Nenhum has no group title and falls through to the empty text returned below.
    case Grupo::Nenhum: break;
    }
    return {};
}

QString valorConcedido(int funcionario, const QString& acao)
{
    // The value is the MD5 of the employee code written in decimal followed by the action name;
    // for employee 7 and "ExcluirClientes", the hashed text is "7ExcluirClientes".
    return funcaoMD5(QString::number(funcionario) + acao);
}

bool concedida(int funcionario, const QString& acao)
{
    const QList<Linha> encontradas = linhas(funcionario, acao);
    // With duplicate rows, only the lowest-code row decides. A missing row or an empty (revoked)
    // value fails the comparison.
    return !encontradas.isEmpty() && encontradas.first().permissao == valorConcedido(funcionario, acao);
}

void gravar(int funcionario, const QString& acao, bool conceder)
{
    // A revoked action keeps its row with an empty text (not null).
    const QString valor = conceder ? valorConcedido(funcionario, acao) : QStringLiteral("");
    const QList<Linha> existentes = linhas(funcionario, acao);
    Dataset comando(QStringLiteral("qGravaPermissao"));
    comando.setConnectionName(ConnectionNames::Banco);
    // The value parameter is bound before the statement is chosen, because both the INSERT and the
    // UPDATE use it.
    comando.setParam(QStringLiteral("valor"), valor);
    // The first grant or revocation for a pair inserts a row. From then on the row or rows are
    // updated in place.
    if (existentes.isEmpty()) {
        comando.setSql(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) "
                                      "VALUES (:funcionario, :acao, :valor)"));
        comando.setParam(QStringLiteral("funcionario"), funcionario);
        comando.setParam(QStringLiteral("acao"), acao);
        comando.execSql();
        return;
    }
    comando.setSql(QStringLiteral("UPDATE PERMISSOES SET PER_PERMISSAO = :valor WHERE PER_CODIGO = :codigo"));
    // Every exact-name row of the pair gets the same value, so duplicates cannot disagree
    // afterwards.
    for (const Linha& linha : existentes) {
        comando.setParam(QStringLiteral("codigo"), linha.codigo);
        comando.execSql();
    }
}

}  // namespace Permissoes

bool funcaoVerificarPermissao(const QString& acao)
{
    const int codigo = Globais::CodigoFuncionarioLogado;
    // The check runs even for employee 1, so a broken database still stops the action.
    const bool concedida = Permissoes::concedida(codigo, acao);
    // Employee 1 is allowed whatever the row says, but an exception thrown by concedida still
    // propagates first.
    return concedida || codigo == 1;
}

QString textoSemPermissao()
{
    return QStringLiteral("Você não tem permissão para executar esta ação.");
}

QString textoSemPermissao(const QString& acao)
{
    const auto acoes = Permissoes::acoesDaJanela();
    // The action is looked up by its exact nome in the permissions table.
    const auto it = std::find_if(acoes.begin(), acoes.end(), [&acao](const Permissoes::Acao& a) {
        return acao == QLatin1String(a.nome);
    });
    // An action the window does not offer cannot be granted by anyone, so the message names the
    // raw action and points only to employee 1.
    if (it == acoes.end())
        return textoSemPermissao()
            + QStringLiteral("\n\nPermissão necessária: \"%1\". Ela não está na janela de permissões: somente o "
                             "funcionário 1 pode executar esta ação.").arg(acao);
    // Captions as the permissions window shows them, in plain spelling and without their remarks.
    const QString legenda = QString::fromUtf8(it->legenda)
                                .section(QStringLiteral(" ("), 0, 0)
                                .replace(QStringLiteral(" À "), QStringLiteral(" a "))
                                .replace(QStringLiteral("  "), QStringLiteral(" "));
    // For example, "Controle Total do Sistema (Inclusive acessar esta janela?)" is shown as
    // "Controle Total do Sistema", because everything from " (" on is cut.
    return textoSemPermissao()
        + QStringLiteral("\n\nPermissão necessária: \"%1\".\nQuem pode conceder: o funcionário 1 ou quem tem \"Controle "
                         "Total do Sistema\", no menu Cadastros > Permissões...").arg(legenda);
}

void exigirPermissao(const QString& acao, const QString& titulo)
{
    if (funcaoVerificarPermissao(acao))
        return;
    MessageService::show(titulo, textoSemPermissao(acao), QMessageBox::Warning);
    // The exception ends the caller's action after the warning, so code after exigirPermissao runs
    // only when the action is allowed.
    throw SilentAbort{};
}
