#pragma once

#include "HandOverScript.h"

// The database server's backup tool, as the hand-over script runs it.
namespace BackupTool {

// "gbak.exe" beside the executable on Windows. Elsewhere "gbak" beside the
// executable when it is there, else the one on PATH, else the bare name.
QString caminhoGbak();
// The server's maintenance tool (shutdown and online), found the same way as gbak.
QString caminhoGfix();

// The archiver of compressed backups (zip): the system's "tar.exe" on Windows (10 and later),
// elsewhere "bsdtar" from PATH, else the bare name.
QString caminhoArquivador();

// The role a workstation's own user takes, in its database only, for the backup tools: backup,
// shutdown and online are for the owner and the administrators.
inline constexpr const char* PapelAdministrador = "RDB$ADMIN";
// The tool's switches that take that role; none for the server's administrator (SYSDBA).
QStringList argumentosPapel(const QString& user);

// Gives the database user and password to the tool through the script's
// environment (ISC_USER, ISC_PASSWORD), so neither is written in the script.
void setCredentials(HandOverScript& script, const QString& user, const QString& password);

}  // namespace BackupTool
