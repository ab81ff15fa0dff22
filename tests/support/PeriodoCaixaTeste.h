#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A cash period written straight into CAIXA_CONTROLE, for tests that need one open without
// going through the cash control window (or a row as another workstation or an older version
// left it). Null columns stay null.
struct PeriodoCaixaTeste {
    QString saldoInicial = QStringLiteral("1000.00");
    int status = 0;
    QDateTime abertura = QDateTime::currentDateTime();
    int abriu = 1;
    QVariant fechou;
    QVariant obs;

    // Writes the row; returns its code.
    int gravar(const QSqlDatabase& db) const;
};
