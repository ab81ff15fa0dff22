#pragma once

#include "DadosGrafico.h"
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class TformGrafico;
class QWidget;

// The overdue receivables per month of their due date: what is still owed and how many
// accounts, summed by the database under the registers' own rule of an overdue account.
namespace GraficoInadimplencia {

struct LinhaInadimplencia {
    QDate mes;  // the 1st of the due month
    Dinheiro devido;  // total − received, summed
    int contas = 0;
    bool operator==(const LinhaInadimplencia&) const = default;
};

// The months of [inicial, final] (due dates) holding accounts overdue on `hoje`, oldest first.
QList<LinhaInadimplencia> porMes(const QString& conexao, const QDate& inicial, const QDate& final, const QDate& hoje);

// The amount owed as bars, the number of accounts as a line on a scale of its own.
DadosGrafico grafico(const QList<LinhaInadimplencia>& linhas);

// The chart window over the due dates of the last two years.
std::unique_ptr<TformGrafico> janela(const QDate& hoje, QWidget* pai = nullptr);

}  // namespace GraficoInadimplencia
