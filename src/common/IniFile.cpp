/*
 * Reads and edits an ini file by loading every line into a list, finding lines by scanning that
 * list, and writing the whole list back. Nothing is cached except the file name: each public call
 * reloads the file, and each write goes through save, which replaces the file in one step.
 * findSection gives the header's index and findKey searches only from there to the next header, so
 * a key is found only in its own section. When a section or key appears twice, the first
 * occurrence is the one read and changed.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QStringList IniFile::load() const
{
    QFile file(m_fileName);
    // A missing or unreadable file gives an empty list, so reads return their default and a write
    // starts a new file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

static bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

int IniFile::findSection(const QStringList& lines, const QString& section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        // "[ Geral ]" matches "geral": the brackets are cut off and the inner blanks trimmed
        // before the case-insensitive compare.
        if (isSectionLine(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(const QStringList& lines, int sectionLine, const QString& key)
{
    for (int i = sectionLine + 1; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        // A key past the next header belongs to another section.
        if (isSectionLine(t))
            break;
        const int eq = t.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without "=" (indexOf gives -1) and lines that start with "=".
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QStringList lines = load();
    const int s = findSection(lines, section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(lines, s, key);
    if (k < 0)
        return defaultValue;
    const QString& line = lines[k];
    // Everything after the first "=", so "a=b=c" reads as "b=c".
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // "\"abc\"" becomes abc, while "'abc\"" stays as it is because the two ends differ.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool IniFile::isWellFormed() const
{
    QFile file(m_fileName);
    // A file that cannot be opened counts as well formed, just as a missing one does.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    for (const char c : bytes) {
        // Checked on the raw bytes, before any text decoding.
        if (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    for (const QString& line : load()) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) || isSectionLine(t))
            continue;
        if (t.indexOf(QLatin1Char('=')) <= 0)
            return false;
    }
    return true;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(load(), section) >= 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = load();
    const QString entry = key + QLatin1Char('=') + value;
    int s = findSection(lines, section);
    if (s < 0) {
        // Keeps a blank line between the previous section and the new one, unless the file is
        // empty or already ends blank.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        const int k = findKey(lines, s, key);
        if (k >= 0) {
            lines[k] = entry;
        } else {
            // The new key goes to the end of its section but before the blank lines that separate
            // it from the next one: with "[A]", "a=1", "", "[B]", insertAt stops at 3 and backs up
            // to 2, so the blank line stays above "[B]".
            int insertAt = s + 1;
            while (insertAt < lines.size() && !isSectionLine(lines[insertAt].trimmed()))
                ++insertAt;
            while (insertAt > s + 1 && lines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, entry);
        }
    }

    return save(lines);
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    QStringList lines = load();
    const int s = findSection(lines, section);
    const int k = s < 0 ? -1 : findKey(lines, s, key);
    // Nothing to remove counts as success, and the file is not rewritten.
    if (k < 0)
        return true;
    lines.removeAt(k);
    return save(lines);
}

bool IniFile::save(const QStringList& lines)
{
    // If the folder cannot be made, the open below fails and the call returns false.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // QSaveFile writes to a temporary file that commit puts in place, so a failed save leaves the
    // old file whole.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    return file.commit();
}
