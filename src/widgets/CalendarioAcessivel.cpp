#include "CalendarioAcessivel.h"

#include <QCalendarWidget>
#include <QString>
#include <QWidget>

// Gives a calendar widget and its inner controls Portuguese accessible names for screen readers.
void nomearCalendario(QCalendarWidget* calendario, const QString& nome)
{
    calendario->setAccessibleName(nome);
    const std::pair<const char*, QString> partes[] = {
        {"qt_calendar_prevmonth", QStringLiteral("Mês anterior")},
        {"qt_calendar_nextmonth", QStringLiteral("Próximo mês")},
        {"qt_calendar_monthbutton", QStringLiteral("Escolher o mês")},
        {"qt_calendar_yearbutton", QStringLiteral("Escolher o ano")},
        {"qt_calendar_yearedit", QStringLiteral("Ano")},
        {"qt_calendar_calendarview", nome},
    };
    // Parts are found by Qt's internal child object names; a part not found is skipped, and the
    // day table takes the calendar's own name.
    for (const auto& [parte, texto] : partes)
        if (auto* w = calendario->findChild<QWidget*>(QLatin1String(parte)))
            w->setAccessibleName(texto);
}
