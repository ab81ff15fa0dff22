/*
 * Helpers that write bytes with chosen permissions, write an owner-executable script, and read a
 * file back for comparison.
 */
#pragma once

#include <QFile>
#include <QTest>

// Small files the platform tests put in their temporary app folders.
inline void writeFile(const QString& path, const QByteArray& bytes,
                      QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

inline void writeExecutable(const QString& path, const QByteArray& script)
{
    writeFile(path, script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so callers see a content mismatch
    // instead of an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
