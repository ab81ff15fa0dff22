#pragma once

class QCalendarWidget;
class QString;

// A calendar's own parts (the month arrows, the month and year buttons, the table of days) named
// in Portuguese for a screen reader, the table of days by `nome`.
void nomearCalendario(QCalendarWidget* calendario, const QString& nome);
