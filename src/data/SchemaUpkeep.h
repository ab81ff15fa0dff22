#pragma once

#include <QString>
#include <QStringList>

// Start-up upkeep of the framework tables on the connection `Banco`.

// Creates every framework table that is missing, with its generator, key, trigger and
// procedure; a failed step adds its warning to the result and the next step still runs.
QStringList criarTabelasFrameworkFaltando();

// Runs the table check, then adds the columns that older databases lack. The warnings of the
// failed steps, in the order they failed; the caller shows them.
QStringList repararBancoFramework();

// At most one open cash period: a unique index over the open periods only (a closed one indexes
// as null), so two workstations opening the very first period cannot both commit. Left off, and
// false, while an older database still holds several open periods.
bool funcaoUnicoCaixaAberto(const QString& connectionName);

// True when `fieldName` is a column of `tableName` on the named connection; any error gives false.
bool funcaoFirebirdVerificarCamposTabelas(const QString& fieldName, const QString& tableName,
                                         const QString& connectionName);

// Widens FUNCIONARIOS.FUN_SENHA to the catalogue's size so a salted password hash fits (tables
// are created at the older width of 20). Part of the column repair. True when wide enough afterwards.
bool funcaoAlargarCampoSenha();

// Adds the unique key of a booked slot (professional, day, start) that older databases lack,
// unless a slot is already booked twice there (the key then stays off until those are cleared).
// True when the key is in place afterwards; errors give false.
bool funcaoChaveUnicaHorariosAgendados();

// Adds the indexes the lists read by (IndicesListas) to a database that lacks some. A table that
// is not there is left alone; an index that cannot be made now (the table busy on another
// workstation) is tried at the next start.
void funcaoIndicesListas();
