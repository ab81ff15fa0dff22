#pragma once

#include "BackupTool.h"

#include <QSqlDatabase>
#include <QString>

// The program's own user on a Firebird server: what a workstation keeps instead of the server's
// administrator. One per database and workstation, so setting up one computer never changes
// another's password. It gets what the program does in this database (every table, sequence and
// procedure, the columns and tables the upkeep adds), the creation of databases (a restore creates
// its copy before the swap) and RDB$ADMIN in this database only, which the backup tools ask for
// by name (PapelFerramentas). It reads no other database and manages no users.
namespace UsuarioPrograma {

inline constexpr const char* PapelFerramentas = BackupTool::PapelAdministrador;

// "VELORA_" + the database file's name + a mark of the database path and this computer.
QString nomePara(const QString& database, const QString& computador);
// A new random password (letters and digits).
QString gerarSenha();

// On `admin`, a connection to the database opened as the server's administrator: creates the
// user (or gives an existing one this new password) and grants it the rights above. Throws
// DatabaseError.
void preparar(const QSqlDatabase& admin, const QString& usuario, const QString& senha);

// The grants of preparar() for tables, sequences and procedures made since (the upkeep of an
// administrator's workstation); needs a connection that may grant them.
void concederObjetos(const QSqlDatabase& db, const QString& usuario);

}  // namespace UsuarioPrograma
