#pragma once

#include <QString>
#include <QStringList>

// A Windows-style initialisation file: [sections] and key=value lines.
// Sections and keys are matched ignoring case; every write saves the file at once
// (creating it, and its folder, on the first write); unrelated lines are kept as they are.
class IniFile {
public:
    explicit IniFile(QString fileName);

    // The value as the Windows reader gives it: blanks around it removed, and one pair of
    // matching quotes around the whole value dropped.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Removes the key's line; true when the file no longer holds it.
    bool removeKey(const QString& section, const QString& key);
    bool sectionExists(const QString& section) const;
    // False when the file holds something that is no ini text: control characters, or a line
    // that is neither a [section], a key=value pair nor a comment. A missing file is fine.
    bool isWellFormed() const;
    QString fileName() const { return m_fileName; }

private:
    QStringList load() const;
    static int findSection(const QStringList& lines, const QString& section);
    static int findKey(const QStringList& lines, int sectionLine, const QString& key);
    bool save(const QStringList& lines);

    QString m_fileName;
};
