#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// A spreadsheet read back as a spreadsheet program reads it: the sheet XML unzipped, cell
// reference ("B2") -> value shown (shared strings resolved), its type, formula and the number
// format of its style.
struct PlanilhaLida {
    QString aba;
    QHash<QString, QString> valores;
    QHash<QString, QString> formatos;
    QHash<QString, QString> tipos;     // "n" number (dates and times too), "s" text, "str" formula text...
    QHash<QString, QString> formulas;  // without the "="
    QSet<QString> negritos;
};

// Tab `aba` (1 the first); a copy of the file is kept for a person to look at (ParaVer).
PlanilhaLida lerPlanilha(const QString& arquivo, int aba = 1);

// The fields of a CSV separated by semicolons, quotes undone, one list per line.
QList<QStringList> lerCsv(const QByteArray& conteudo);
