#pragma once

#include "ConexaoBanco.h"
#include "ConnectionSettings.h"
#include "SenhaGuardada.h"

#include <functional>
#include <optional>

class IniFile;

// A workstation on a Firebird server connects as a user of its own (UsuarioPrograma), never as
// the server's administrator: the administrator's password is asked for when the connection is
// set up, used once and never stored; the program's password goes to the secret store
// (SenhaGuardada) and config-local.ini names only its key.
namespace ContaDoPrograma {

struct Resultado {
    ConnectionSettings conexao;  // the program's user, its password and key name
    SenhaGuardada::Local local;
};

// The key name under which the password of `s` is kept.
QString chavePara(const ConnectionSettings& s);

// A server connection still kept as the administrator (an older installation).
bool precisaMigrar(const ConnectionSettings& s);

// On `admin`, open as the server's administrator with the settings `administrador`: makes this
// workstation's user and keeps its password. Throws DatabaseError or std::runtime_error.
Resultado criar(const QSqlDatabase& admin, const ConnectionSettings& administrador);
// The same through a connection of its own.
Resultado criar(const ConnectionSettings& administrador);

// Keeps a password typed for a user that is not the administrator.
Resultado guardarSenha(ConnectionSettings s);

// Writes User and ChaveSenha of `s` into [Banco_Dados] and removes Password.
void gravar(IniFile& config, const ConnectionSettings& s);

// At start-up, after the login: an installation still connected as the administrator is
// offered its own user by whoever holds "Controle Total do Sistema"; declined, it goes on as it
// is and is asked again at the next start. `permitido` checks the permission.
void oferecerMigracao(const std::function<bool()>& permitido);

// The program's own user restores a database it owns or is RDB$ADMIN of, as the setup left it.
bool podeRestaurar(const CriacaoBanco& banco);
// `banco` when its user may restore it; otherwise the administrator, with the password
// `pedirSenha` asks for now, for this restore only (checked before it is used). Gives nothing
// when no password was given or it does not connect (the reason shown under `titulo`).
std::optional<CriacaoBanco> direitosParaRestaurar(const CriacaoBanco& banco, const QString& titulo,
                                                 const std::function<std::optional<QString>()>& pedirSenha);

}  // namespace ContaDoPrograma
