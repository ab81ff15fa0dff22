#pragma once

#include <QString>

// The embedded database engine keeps its lock files in one folder for the whole computer
// (/tmp/firebird), which the database server's service or another user may already own with no
// room for anybody else: a second user's engine, and the gbak it runs, then cannot create or open
// any database. Each user gets a lock folder of their own instead, named to the engine through
// FIREBIRD_LOCK before it first opens a database; the tools the program starts (gbak, gfix, the
// program itself in its windowless modes, the hand-over script) inherit it.
namespace TravasFirebird {

// The session's runtime folder (XDG_RUNTIME_DIR) + "/velora-firebird" when the session has one
// this user can write; else the user's data folder + "velora-salao/firebird-travas". Created
// private to the user; empty when neither can be made.
QString pastaDoUsuario();

// Sets FIREBIRD_LOCK to pastaDoUsuario() unless it is set already; the folder in use.
QString definir();

}  // namespace TravasFirebird
