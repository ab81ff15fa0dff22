#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Descriptors and signal state that must not leak into programs we start. The database
// engine opens its lock files and the database without close-on-exec; a child that kept
// them would hold the engine's locks after we are gone and block the next start.
namespace Descritores {

// Marks every open descriptor above stderr close-on-exec (no-op outside POSIX).
void fecharNaExecucao();

// Starts `program` with `arguments` detached in its own session, from `folder`, with exactly
// `environment` (the complete environment) and with only stdin (/dev/null), stdout and stderr
// (appended to `log`, or /dev/null when empty) open; no signal blocked or ignored.
// False when it could not be started. POSIX only.
bool iniciarDesanexado(const QString& program, const QStringList& arguments, const QString& folder,
                       const QMap<QString, QString>& environment, const QString& log);

}  // namespace Descritores
