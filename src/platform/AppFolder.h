#pragma once

#include <QString>

// The folder that holds the executable and the files that live beside it
// (settings files, scratch databases, report templates, sounds).
namespace AppFolder {

// Absolute path with a trailing separator.
QString path();

// Absolute path of a file beside the executable.
QString filePath(const QString& fileName);

// Tests point the program at a temporary folder; an empty path restores the default.
void redirect(const QString& folder);

}  // namespace AppFolder
