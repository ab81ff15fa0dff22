#pragma once

#include <QString>

// Passwords of the employees (FUNCIONARIOS.FUN_SENHA), kept as salted hashes (SenhaHash).
// Databases of older versions may still hold clear text: such a value is accepted once, compared
// exactly, and replaced by its hash at that moment.

// The factory password of the built-in employee: [Login] SenhaFabrica of config-padrao.ini in
// the app folder.
QString SenhaPadraoFuncionario();

// The built-in employee's name.
inline QString NomeFuncionarioPadrao() { return QStringLiteral("FUNCIONARIO PADRAO"); }

// Does `digitada` open `armazenada` (a hash, or an older clear-text value compared exactly)?
// An empty stored value opens nothing.
bool funcaoSenhaConfere(const QString& digitada, const QString& armazenada);

// funcaoSenhaConfere, and when it matched an older clear-text value, the employee's row gets the
// hash instead. `armazenadaAgora` receives what the row holds afterwards. A failed replacement
// only leaves the clear text for the next time.
bool funcaoConferirSenhaFuncionario(int codigo, const QString& armazenada, const QString& digitada,
                                    QString* armazenadaAgora = nullptr);

// The text config-local.ini keeps as Auto_Login/Senha for the employee `nome` with the password
// `senha`: that employee's stored hash when the password opens it (the login compares the two),
// else a hash that opens nothing there. Never the clear password; empty for an empty password.
QString funcaoSenhaAutoLogin(const QString& nome, const QString& senha);
