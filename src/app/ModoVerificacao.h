#pragma once

#include "ConexaoBanco.h"

#include <QString>
#include <QStringList>

#include <optional>

// The program's windowless check of a restored database, run by the restore's hand-over script
// before the copy takes the database's place: it opens the database (user and password from
// ISC_USER and ISC_PASSWORD, as gbak takes them) and looks for every table, key, generator,
// trigger and procedure of the catalogue. Exit code 0 when it is whole; 1 when something is
// missing, 2 when it cannot be opened (the reason goes to standard error).
namespace ModoVerificacao {

// The arguments that ask the program for this check of `banco`.
QStringList argumentos(const CriacaoBanco& banco);

// The arguments that ask the program who holds `banco` (the restore's refusal names them): it
// prints "Em uso por: ..." with each other attachment's address, program and process, or the
// processes of this computer that hold an embedded file; nothing when it finds no one.
QStringList argumentosConectados(const CriacaoBanco& banco);

// Runs the check when the command line asks for it (before any window exists) and gives the
// exit code; nothing otherwise.
std::optional<int> executarSePedido(int argc, char* argv[]);

}  // namespace ModoVerificacao
