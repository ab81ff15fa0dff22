#pragma once

#include <QString>

// Passwords of the employees (FUNCIONARIOS.FUN_SENHA), kept as salted hashes (SenhaHash).
// Databases of older versions may still hold clear text: such a value is accepted once, compared
// exactly, and replaced by its hash at that moment; a hash of fewer iterations than today's is
// replaced the same way.

// The factory password of the built-in employee: [Login] SenhaFabrica of config-padrao.ini in
// the app folder.
QString SenhaPadraoFuncionario();

// The built-in employee's name.
inline QString NomeFuncionarioPadrao() { return QStringLiteral("FUNCIONARIO PADRAO"); }

// Does `digitada` open `armazenada` (a hash, or an older clear-text value compared exactly)?
// An empty stored value opens nothing.
bool funcaoSenhaConfere(const QString& digitada, const QString& armazenada);

// funcaoSenhaConfere, then funcaoRenovarSenhaFuncionario when it matched. `armazenadaAgora`
// receives what the row holds afterwards.
bool funcaoConferirSenhaFuncionario(int codigo, const QString& armazenada, const QString& digitada,
                                    QString* armazenadaAgora = nullptr);

// For a `digitada` already known to open `armazenada`: when that is clear text or a hash of
// fewer iterations than today's, the employee's row gets a new hash, unless another workstation
// changed it meanwhile. Returns what the row holds afterwards; a failed replacement leaves the
// older value for the next time.
QString funcaoRenovarSenhaFuncionario(int codigo, const QString& armazenada, const QString& digitada);

// The text config-local.ini keeps as Auto_Login/Senha for the employee `nome` with the password
// `senha`: that employee's stored hash when the password opens it (the login compares the two),
// else a hash that opens nothing there. Never the clear password; empty for an empty password.
QString funcaoSenhaAutoLogin(const QString& nome, const QString& senha);
