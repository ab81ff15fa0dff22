/*
 * Asks Windows for the 8.3 form of a path, first for the buffer size and then for the text; any
 * failure, and every other platform, returns the path as given.
 */
#include "ShortPath.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <qt_windows.h>

#include <string>
#endif

QString funcaoCaminhoCurtoWindows(const QString& caminho)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(caminho);
    const auto* wide = reinterpret_cast<const wchar_t*>(native.utf16());
    const DWORD size = GetShortPathNameW(wide, nullptr, 0);
    if (size == 0)
        return caminho;
    std::wstring shortPath(size, L'\0');
    const DWORD written = GetShortPathNameW(wide, shortPath.data(), size);
    // A result not below the size means the buffer was too small for the text.
    if (written == 0 || written >= size)
        return caminho;
    shortPath.resize(written);
    return QString::fromStdWString(shortPath);
#else
    return caminho;
#endif
}
