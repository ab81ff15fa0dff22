#pragma once

#include <QSqlDatabase>

// Waits on the engine instead of the clock: until `quantas` statements of other attachments to
// the database of `db` are running (a write waiting for a row another transaction holds shows
// so), read through a connection of its own so a transaction open on `db` does not freeze what
// it sees. False when that never happened within `ms`.
[[nodiscard]] bool esperarEscritasPresas(const QSqlDatabase& db, int quantas = 1, int ms = 30000);
