/*
 * Formats and parses dates in the fixed Brazilian style whatever the machine's locale.
 * Text-to-date and date-to-text conversions share one dd/MM/yyyy pattern, and the long form takes
 * its weekday and month names from the Portuguese-Brazil locale.
 */
#include "FuncoesData.h"

namespace {
const QString formatoData = QStringLiteral("dd/MM/yyyy");
}

QLocale localeBrasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString funcaoDataTexto(const QDate& data)
{
    return data.isValid() ? data.toString(formatoData) : QString();
}

QDate funcaoTextoData(const QString& texto)
{
    // Surrounding spaces are dropped; a date that does not exist, such as 31/02/2011, gives an
    // invalid QDate.
    return QDate::fromString(texto.trimmed(), formatoData);
}

QString funcaoDataExtenso(const QDate& data)
{
    if (!data.isValid())
        return {};
    const QLocale brasil = localeBrasil();
    QString diaSemana = brasil.dayName(data.dayOfWeek(), QLocale::LongFormat);
    if (!diaSemana.isEmpty())
        diaSemana[0] = diaSemana[0].toUpper();
    return diaSemana + QStringLiteral(", ") + data.toString(QStringLiteral("dd"))
           + QStringLiteral(" de ")
           + brasil.standaloneMonthName(data.month(), QLocale::LongFormat).toLower()
           + QStringLiteral(" de ") + data.toString(QStringLiteral("yyyy"));
}
