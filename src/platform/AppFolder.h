#pragma once

#include <QString>

// The folder that holds the executable and the files that live beside it
// (settings files, scratch databases, report templates, sounds).
//
// An installed program (the marker file "instalado" beside the executable, or a program folder
// the user cannot write) keeps those files in the user's own data folder instead,
// ~/.local/share/velora-salao, filled from the installed files by PastaDoUsuario.
namespace AppFolder {

// Absolute path with a trailing separator.
QString path();

// Absolute path of a file beside the executable.
QString filePath(const QString& fileName);

// Tests point the program at a temporary folder; an empty path restores the default.
void redirect(const QString& folder);

// The folder of the executable and of the installed read-only files, with a trailing separator.
QString programPath();

// Whether the program runs installed, its data in userDataPath().
bool installed();

// The user's data folder of an installed program, with a trailing separator.
QString userDataPath();

// The marker file an installed program has beside its executable.
inline constexpr const char* installedMarker = "instalado";

}  // namespace AppFolder
