#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The main window's dashboard: status bar and caption, notice counters, button column.
// Each works on `formInicial` and does nothing while there is none.

// Program and version, company, long date and clock; then the caption with the company.
void chamarBarraStatus();

// Shows or hides the notices panel (setting formPrincipal_AVISOS) and refreshes the counters.
void chamarAvisos();

// Shows the button column when formPrincipal_MENU_BOTOES (or the older formInicial_MENU_BOTOES) is "true".
void chamarMenuBotoes();

// The settings keys the two above read, made known to the start-up.
QStringList chavesAvisos();

// label + " [" + result + "]": tipo "string" gives the value as text, "moeda" gives money text
// (null as 0); no row gives an empty text. The first column RESULTADO of `sql` on Banco, with
// `parametros` bound. Errors propagate.
QString montarAviso(const QString& label, const QString& sql, const QString& tipo, const QVariantMap& parametros = {});

// The clock text of the status bar (long time format).
QString textoRelogio();
