/*
 * Tells whether a running process matches a program name, using the platform's own process list:
 * on Windows a Toolhelp snapshot of executable names, on Linux each numeric /proc entry, elsewhere
 * always false. A process matches when the reported text, or its file-name part, equals the name
 * without regard to case, so "C:\App\VELORA.EXE" matches "velora.exe". An empty name never
 * matches.
 */
#include "ProcessCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <tlhelp32.h>
#endif

namespace {

bool sameName(const QString& candidate, const QString& nome)
{
    // An empty candidate (an unreadable entry) never matches.
    return !candidate.isEmpty() && candidate.compare(nome, Qt::CaseInsensitive) == 0;
}

bool matchesProgramText(const QString& text, const QString& nome)
{
    return sameName(text, nome) || sameName(QFileInfo(text).fileName(), nome);
}

#if defined(Q_OS_LINUX)
QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

bool processMatches(const QString& procDir, const QString& nome)
{
    // The executable link is readable for our own processes only, the command line
    // for all. The short name is cut at 15 characters, so it serves only processes
    // without a command line (kernel threads).
    const QString exe = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    if (!exe.isEmpty() && matchesProgramText(exe, nome))
        return true;
    const QByteArray cmdline = readSmallFile(procDir + QStringLiteral("/cmdline"));
    if (!cmdline.isEmpty())
        return matchesProgramText(QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0'))), nome);
    return sameName(QString::fromLocal8Bit(readSmallFile(procDir + QStringLiteral("/comm"))).trimmed(), nome);
}
#endif

}  // namespace

bool funcaoVerificaProcessoEstaAberto(const QString& nome)
{
    if (nome.isEmpty())
        return false;
#if defined(Q_OS_WIN)
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    bool found = false;
    // Stops at the first match; the snapshot is closed on every path once it was made.
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = matchesProgramText(QString::fromWCharArray(entry.szExeFile), nome);
    CloseHandle(snapshot);
    return found;
#elif defined(Q_OS_LINUX)
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        // Only entries named by a number are processes; the other /proc folders are skipped.
        entry.toLongLong(&isPid);
        if (isPid && processMatches(proc.filePath(entry), nome))
            return true;
    }
    return false;
#else
    return false;
#endif
}
