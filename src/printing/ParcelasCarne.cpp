/*
 * Computes the installments of a booklet: a value per installment rounded to five centavos, a last
 * installment that takes the remainder, and due dates stepped from the first date by an interval
 * picked by its index in a fixed table. planoParcelas checks its inputs, gets the common value
 * from Round_05, and calls vencimentoParcela once for each installment.
 */
#include "ParcelasCarne.h"

namespace {

// The index is the radio position, so the order matters: Mensal sits at 4, matching
// IntervaloMensal. Month steps use meses, and the two day steps use dias with meses 0.
constexpr IntervaloCarne intervalos[] = {
    {"Anual", 12, 0},  {"Semestral", 6, 0}, {"Trimestral", 3, 0}, {"Bimestral", 2, 0},
    {"Mensal", 1, 0},  {"Quinzenal", 0, 14}, {"Semanal", 0, 7},
};

}  // namespace

Dinheiro Round_05(Dinheiro valor)
{
    const qint64 c = valor.centavos();
    if (c <= 0)
        return valor;
    // r is the last digit modulo 5: 1234 cents gives r 4 and becomes 1235, while 1236 gives r 1
    // and becomes 1235.
    const qint64 r = c % 5;
    return Dinheiro::deCentavos(r <= 1 ? c - r : c - r + 5);
}

Dinheiro Round_05(Dinheiro total, int parcelas)
{
    if (parcelas <= 0)
        throw CarneInvalido(QStringLiteral("Informe a quantidade de parcelas!"));
    // Integer division truncates toward zero, as the whole cents of the quotient do.
    return Round_05(Dinheiro::deCentavos(total.centavos() / parcelas));
}

std::span<const IntervaloCarne> intervalosCarne()
{
    return intervalos;
}

QDate vencimentoParcela(const QDate& primeiro, int intervalo, int numero)
{
    if (intervalo < 0 || intervalo >= int(std::size(intervalos)))
        throw CarneInvalido(QStringLiteral("Selecione um intervalo de geração das parcelas."));
    const IntervaloCarne& passo = intervalos[intervalo];
    const int passos = numero - 1;
    // The step is multiplied from the first date rather than added to the previous due date; days
    // are widened to qint64 before multiplying.
    return passo.meses ? primeiro.addMonths(passo.meses * passos) : primeiro.addDays(qint64(passo.dias) * passos);
}

QList<ParcelaCarne> planoParcelas(Dinheiro total, int parcelas, const QDate& primeiro, int intervalo)
{
    if (parcelas <= 0)
        throw CarneInvalido(QStringLiteral("Informe a quantidade de parcelas!"));
    if (!total.positivo())
        throw CarneInvalido(QStringLiteral("Informe o valor total!"));
    if (!primeiro.isValid())
        throw CarneInvalido(QStringLiteral("Informe a data do 1° vencimento."));
    // 10,00 in 3 gives 1000 / 3 = 333 cents, rounded to 335, so the last installment is 1000 - 670
    // = 330.
    const Dinheiro valor = Round_05(total, parcelas);
    const Dinheiro ultima = total - valor * (parcelas - 1);
    // An installment of nothing would print a payment code the payer fills with any amount.
    if (!valor.positivo())
        throw CarneInvalido(QStringLiteral("Não é possível dividir %1 em %2 parcelas: cada parcela ficaria com %3, "
                                           "e nenhuma parcela pode ser menor que R$ 0,01.\r\r"
                                           "Diminua a quantidade de parcelas ou aumente o valor total.")
                                .arg(total.texto())
                                .arg(parcelas)
                                .arg(valor.texto()));
    // 0,10 in 3 gives 10 / 3 = 3 cents rounded up to 5, leaving 10 - 10 = 0 for the last one.
    if (!ultima.positivo())
        throw CarneInvalido(QStringLiteral("Não é possível dividir %1 em %2 parcelas de %3: a última ficaria com %4.\r\r"
                                           "Diminua a quantidade de parcelas ou aumente o valor total.")
                                .arg(total.texto())
                                .arg(parcelas)
                                .arg(valor.texto(), ultima.texto()));
    QList<ParcelaCarne> plano;
    plano.reserve(parcelas);
    // An unknown interval throws from vencimentoParcela on the first pass, before anything is
    // returned.
    for (int i = 1; i <= parcelas; ++i)
        plano.append({i, QStringLiteral("%1/%2").arg(i).arg(parcelas), vencimentoParcela(primeiro, intervalo, i),
                      i == parcelas ? ultima : valor});
    return plano;
}
