#pragma once

#include <QString>

// The short (8.3) form of an existing path on Windows. The path unchanged
// elsewhere, and on Windows when the path has no short form (it does not exist yet).
QString funcaoCaminhoCurtoWindows(const QString& caminho);
