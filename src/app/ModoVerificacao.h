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
// Without arguments it checks the program's own database (config-local.ini of the app folder),
// first creating an embedded one that is not there yet from the empty backup, as the first start
// does; an installed program's data folder is filled first.
namespace ModoVerificacao {

// The arguments that ask the program for this check of `banco`.
QStringList argumentos(const CriacaoBanco& banco);

// The arguments that ask the program who holds `banco` (the restore's refusal names them): it
// prints "Em uso por: ..." with each other attachment's address, program and process, or the
// processes of this computer that hold an embedded file; nothing when it finds no one.
QStringList argumentosConectados(const CriacaoBanco& banco);

// The arguments that ask the program to prove a backup just written (`fbk`): it restores it into
// a scratch file, checks it is whole and, when `contagemDoBanco` (a manifest of the database's
// counts and sums taken before the backup) is given, that it holds the same; then writes its
// manifest to `manifesto` and prints "Backup verificado.". Exit code 1 and the reason printed
// otherwise.
QStringList argumentosSelagem(const QString& fbk, const QString& manifesto, const QString& contagemDoBanco = {});

// The arguments that compare the restored copy `banco` with the backup's `manifesto`: exit code 1
// with the differences printed when they disagree.
QStringList argumentosComparacao(const CriacaoBanco& banco, const QString& manifesto);

// The arguments that ask the program to prune the automatic copies of `pasta` (RotacaoBackups);
// it prints each file removed.
QStringList argumentosRodizio(const QString& pasta);

// The arguments that ask the program to prune the databases restores kept aside beside `banco`
// (RotacaoBackups::rodarAnteriores); it prints each file removed.
QStringList argumentosRodizioAnteriores(const QString& banco);

// Runs the check when the command line asks for it (before any window exists) and gives the
// exit code; nothing otherwise.
std::optional<int> executarSePedido(int argc, char* argv[]);

}  // namespace ModoVerificacao
