#pragma once

#include <QString>

#include <span>

// Per-employee grants of the program's actions (table PERMISSOES). An action is granted when the
// employee's row for it holds funcaoMD5(code + action name); employee 1 may do everything.
namespace Permissoes {

enum class Grupo { Cadastros, Pesquisas, Exclusoes, Nenhum };

// An action that the permissions window can grant: its check box is named after it.
struct Acao {
    const char* nome;
    const char* legenda;
    Grupo grupo;
    bool negrito = false;
};

// The 34 actions of the permissions window, group by group.
std::span<const Acao> acoesDaJanela();
QString tituloGrupo(Grupo grupo);

// The grant value of `acao` for the employee `funcionario`.
QString valorConcedido(int funcionario, const QString& acao);

// Is `acao` granted to `funcionario` by a row of PERMISSOES (no exception for employee 1)?
// Action names are compared exactly, letter case included. Database errors throw.
bool concedida(int funcionario, const QString& acao);

// Stores the grant (or its revocation: an empty value; the row stays). Database errors throw.
void gravar(int funcionario, const QString& acao, bool conceder);

}  // namespace Permissoes

// May the logged-in employee (Globais::CodigoFuncionarioLogado) perform `acao`?
bool funcaoVerificarPermissao(const QString& acao);

// The first sentence of every refusal.
QString textoSemPermissao();
// The refusal of `acao`: the sentence, the permission's caption and who can grant it.
QString textoSemPermissao(const QString& acao);

// funcaoVerificarPermissao; when refused, the refusal message with `titulo` (warning icon) and a
// silent abort of the action.
void exigirPermissao(const QString& acao, const QString& titulo);
