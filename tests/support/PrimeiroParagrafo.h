#pragma once

#include <QString>
#include <QStringList>

// A message up to its first blank line: the refusal sentence without the lines that explain it
// (which permission, who grants it), for tests about where a refusal shows rather than its detail.
inline QString primeiroParagrafo(const QString& texto)
{
    return texto.section(QStringLiteral("\n\n"), 0, 0);
}

inline QStringList primeirosParagrafos(const QStringList& textos)
{
    QStringList resultado;
    for (const QString& t : textos)
        resultado << primeiroParagrafo(t);
    return resultado;
}
