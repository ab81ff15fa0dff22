#pragma once

#include <QString>
#include <QStringList>

// The data folder of an installed program (AppFolder::userDataPath()), filled from the installed
// files at each start. The files the user changes (connection settings, scratch databases, the
// logo) are copied only when missing; the program's own (templates, default settings, the empty
// database backup, fonts) also when the installed file is newer than the copy, so an upgrade
// brings its templates and backup while a template the user edited since stays. Nothing is ever
// removed: removing the package keeps the data.
namespace PastaDoUsuario {

// The files that belong to the user once copied.
QStringList arquivosDoUsuario();

// Copies from `instalada` into `dados` (both folders) what is missing or outdated, leaving out
// the executable `executavel` and the marker file. Throws PlatformError naming what could not be
// created or copied.
void preencher(const QString& instalada, const QString& dados, const QString& executavel);

// preencher() of the running program when it is installed; nothing otherwise.
void prepararSeInstalado();

}  // namespace PastaDoUsuario
