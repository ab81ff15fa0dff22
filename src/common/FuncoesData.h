#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Dates with the Brazilian conventions, whatever the machine's locale.

// QLocale(Portuguese, Brazil), set explicitly.
QLocale localeBrasil();

// "dd/MM/yyyy" (14/08/2011); empty for an invalid date.
QString funcaoDataTexto(const QDate& data);

// A "dd/MM/yyyy" text back to a date (invalid when the text is not such a date).
QDate funcaoTextoData(const QString& texto);

// The long date of the status bar: weekday capitalised, two-digit day, month in lower case
// ("Domingo, 14 de agosto de 2011").
QString funcaoDataExtenso(const QDate& data);
