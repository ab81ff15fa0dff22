#pragma once

#include "DadosGrafico.h"
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class TformGrafico;
class QWidget;

// The cash charts: entries, exits and balance of the cash book per year, month or day, summed
// by the database; the rows are plain data, the chart window only draws them.
namespace GraficosCaixa {

enum class Periodo { Anual, Mensal, Diario };

// One period that has entries. Entries are what came in (amount and interest received), exits
// what went out (amount and interest paid): the two sides of what moves the cash balance.
// Carry-overs between periods move no balance and are left out.
struct LinhaCaixa {
    QDate inicio;  // first day of the period (1 January, the 1st of the month, or the day)
    Dinheiro entradas;
    Dinheiro saidas;
    Dinheiro saldo() const { return entradas - saidas; }
    bool operator==(const LinhaCaixa&) const = default;
};

// The periods of [inicial, final] with entries, oldest first.
QList<LinhaCaixa> porPeriodo(const QString& conexao, Periodo periodo, const QDate& inicial, const QDate& final);

// "Caixa Anual", "Caixa Mensal", "Caixa Diário".
QString titulo(Periodo periodo);
// The category of a period: "2026", "03/2026", "15/03".
QString rotulo(Periodo periodo, const QDate& inicio);
// The range a chart opens on: the last five years, the last twelve months, the current month.
std::pair<QDate, QDate> intervaloInicial(Periodo periodo, const QDate& hoje);

// The first day of every period of [inicial, final], oldest first: the range's first period
// starts at its own first day, and a period counts when any of its days is in the range.
QList<QDate> periodos(Periodo periodo, const QDate& inicial, const QDate& final);

// The chart of the rows over [inicial, final]: every period of the range on the axis, those
// without entries at zero, entries and exits as bars and the balance as a line, each value with
// its money text ("R$ 1.234,56"). Nothing to chart when no period has entries.
DadosGrafico grafico(Periodo periodo, const QDate& inicial, const QDate& final, const QList<LinhaCaixa>& linhas);

// The chart window of the period over [inicial, final]; the user may change the range there.
std::unique_ptr<TformGrafico> janela(Periodo periodo, const QDate& inicial, const QDate& final, QWidget* pai = nullptr);

}  // namespace GraficosCaixa
