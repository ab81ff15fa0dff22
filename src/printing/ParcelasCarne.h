#pragma once

#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <span>
#include <stdexcept>

// The arithmetic of a payment booklet: installment values in whole cents rounded to five
// centavos, the last one taking what is left so that they add up to the total, and the due dates.

// Five-centavo rounding of whole cents: a last digit of 1 or 6 goes down, 2-4 and 7-9 go up
// (12,31 -> 12,30; 12,32 -> 12,35). Zero and negative amounts come back unchanged.
Dinheiro Round_05(Dinheiro valor);
// Round_05 of total / parcelas, from the whole cents of the exact quotient (100,00 / 3 -> 33,35).
Dinheiro Round_05(Dinheiro total, int parcelas);

// The intervals of the booklet window, in the order of its radio group.
struct IntervaloCarne {
    const char* nome;
    int meses;
    int dias;
};
std::span<const IntervaloCarne> intervalosCarne();
inline constexpr int IntervaloMensal = 4;

// Due date of installment `numero` (from 1): the first date plus (numero - 1) steps, counted from
// the first date so that a month end stays one (monthly from 31/01: 29/02 or 28/02, then 31/03).
QDate vencimentoParcela(const QDate& primeiro, int intervalo, int numero);

struct ParcelaCarne {
    int numero = 0;
    QString rotulo;  // "2/3"
    QDate vencimento;
    Dinheiro valor;
};

// A booklet that cannot be made as asked; the message is ready for the user.
class CarneInvalido : public std::invalid_argument {
public:
    explicit CarneInvalido(const QString& mensagem)
        : std::invalid_argument(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The installments of `total` in `parcelas`: each Round_05(total / parcelas) but the last, which
// takes the difference (100,00 in 3: 33,35 + 33,35 + 33,30). Throws CarneInvalido when the total
// or the count is not positive, the interval is unknown, or the last installment would be zero
// or less.
QList<ParcelaCarne> planoParcelas(Dinheiro total, int parcelas, const QDate& primeiro, int intervalo);
