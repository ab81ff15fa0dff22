#pragma once

#include "Dinheiro.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of receivables and payables on integer cents and dates; no database, no window.
namespace RegrasContas {

// --- state of one account ---------------------------------------------------------------------

enum class Estado { Quitada, Atrasada, VenceHoje, EmDia };

// Settled once the paid amount reaches the total; an empty paid amount is 0. An account with no
// due date is never overdue (the overdue filters cannot list it either).
Estado estado(Dinheiro total, Dinheiro quitado, const QDate& vencimento, const QDate& hoje);

// The same rule as conditions of a select on an account table, for the sums the database makes:
// open while the paid amount (empty is 0) is below the total; overdue when open and due before
// `dia` (a parameter or CURRENT_DATE). A null due date makes the comparison fail: never overdue.
QString sqlAberta(const QString& quitado, const QString& total);
QString sqlAtrasada(const QString& quitado, const QString& total, const QString& vencimento, const QString& dia);

// Row colours of the registers: settled 0xD5FFD5, due today or later 0xB9E7FF, overdue 0xBFBFFF
// (written 0x00BBGGRR).
QColor cor(Estado estado);

// --- late interest (receivables) ----------------------------------------------------------------

// The monthly rate setting as millionths of a per cent: "3" → 3000000, "2,5" → 2500000.
// Empty, unreadable, zero or negative texts mean no interest: 0.
qint64 taxaMensalMilionesimos(const QString& texto);

// devido × r × d / 3050 cents (r the monthly per cent, d the days past the due date),
// rounded once, half up. 0 when due today or later, without due date or without rate.
Dinheiro jurosAtraso(Dinheiro devido, qint64 taxaMilionesimos, const QDate& vencimento, const QDate& hoje);

// --- installment plans ---------------------------------------------------------------------------

// How installments 1 … n−1 are rounded: receivables to the nearest 0,05 (the doubled value to one
// decimal, ties to even, halved), payables to the cent below. The last takes the difference.
enum class Arredondamento { CincoCentavos, Centavo };

// The n installments of `valor`; they add up to `valor` exactly. n must be at least 1.
QList<Dinheiro> parcelas(Dinheiro valor, int n, Arredondamento modo);

// Why a plan cannot be generated; empty when it can. `total` plans must have every installment
// at least 0,01; cost and commission plans none below zero.
QString mensagemQuantidadeParcelas();
QString mensagemParcelaMinima();
bool planoTotalValido(const QList<Dinheiro>& plano);
bool planoParteValido(const QList<Dinheiro>& plano);

enum class Intervalo { Anual, Semestral, Trimestral, Bimestral, Mensal, Quinzenal, Semanal };

// The list texts, in list order ("ANUAL" … "SEMANAL").
QStringList textosIntervalo();
std::optional<Intervalo> intervaloDoTexto(const QString& texto);

// Due date of installment j (1-based): months are added to the first date each time, a day past
// the month's end becoming its last day; fortnights and weeks are 14 and 7 days.
QDate vencimento(const QDate& primeiro, Intervalo intervalo, int j);

// The first due date the interval proposes from `hoje`.
QDate primeiroVencimento(const QDate& hoje, Intervalo intervalo);

// --- settling ---------------------------------------------------------------------------------------

struct ItemAberto {
    int codigo = 0;
    Dinheiro devido;  // total − paid, > 0
};

struct Alocacao {
    int codigo = 0;
    Dinheiro parte;
};

// Spreads `valor` over the items in the order given (the caller orders them by code): each takes
// up to what it owes. What no item can take is left in `sobra`.
QList<Alocacao> alocar(const QList<ItemAberto>& itens, Dinheiro valor, Dinheiro* sobra = nullptr);

// The part of `parcial` that `parte` is of `total`: parcial × parte / total, half away from zero.
// Cost and commission follow the share of the total that was paid. Total 0 gives 0.
Dinheiro proporcao(Dinheiro parcial, Dinheiro parte, Dinheiro total);

}  // namespace RegrasContas
