/*
 * Holds the pure receivables and payables rules, with every amount in integer cents. These cover
 * an account's state and colour, SQL filters for open and overdue accounts, late interest from a
 * typed monthly rate, splitting and validating installment plans, due dates by interval, and
 * spreading a payment over open items. Rounding goes through two integer division helpers, so no
 * floating point ever touches money.
 */
#include "RegrasContas.h"

#include "ContaAberta.h"

#include <cstdlib>

namespace RegrasContas {

namespace {

// a / b rounded half away from zero (b > 0).
qint64 dividirArredondado(__int128 a, __int128 b)
{
    // Rounds the magnitude and then restores the sign. For -7 / 2: m is 7, q is 3 and the
    // remainder is 1, and since 2 ≥ 2, q becomes 4, giving -4.
    const bool negativo = a < 0;
    const __int128 m = negativo ? -a : a;
    // The 128-bit operands hold cents × rate × days, a product that can exceed 64 bits.
    __int128 q = m / b;
    if (2 * (m % b) >= b)
        ++q;
    return qint64(negativo ? -q : q);
}

// a / b rounded half to even (b > 0).
qint64 dividirParaPar(qint64 a, qint64 b)
{
    const bool negativo = a < 0;
    const qint64 m = std::llabs(a);
    qint64 q = m / b;
    const qint64 r = m % b;
    // An exact half goes to the even quotient. With b = 10, 25 gives 2 because q is already even,
    // while 35 gives 4.
    if (2 * r > b || (2 * r == b && q % 2 == 1))
        ++q;
    return negativo ? -q : q;
}

}  // namespace

Estado estado(Dinheiro total, Dinheiro quitado, const QDate& vencimento, const QDate& hoje)
{
    // Paying at least the total settles the account whatever its date, so a zero total counts as
    // Quitada.
    if (quitado >= total)
        return Estado::Quitada;
    // An account with no due date is always treated as in time.
    if (!vencimento.isValid() || vencimento > hoje)
        return Estado::EmDia;
    return vencimento == hoje ? Estado::VenceHoje : Estado::Atrasada;
}

QString sqlAberta(const QString& quitado, const QString& total)
{
    return ContaAberta::sql(quitado, total);
}

QString sqlAtrasada(const QString& quitado, const QString& total, const QString& vencimento, const QString& dia)
{
    // The comparison is strict, so an account due on the day itself is not overdue, matching
    // VenceHoje in estado.
    return sqlAberta(quitado, total) + QStringLiteral(" AND %1 < %2").arg(vencimento, dia);
}

QColor cor(Estado estado)
{
    switch (estado) {
    case Estado::Quitada:
        return QColor(0xD5, 0xFF, 0xD5);
    case Estado::Atrasada:
        return QColor(0xFF, 0xBF, 0xBF);
    case Estado::VenceHoje:
    case Estado::EmDia:
        break;
    }
    // VenceHoje and EmDia share this colour.
    return QColor(0xFF, 0xE7, 0xB9);
}

// Scales the typed rate by one million. For "2,5", inteiro is "2" and fracao becomes "500000",
// giving 2500000. Decimals past the sixth are cut rather than rounded. A negative, empty,
// non-digit or lone "." input yields 0.
qint64 taxaMensalMilionesimos(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.startsWith(QLatin1Char('-')))
        return 0;
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    const QString inteiro = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    // Nine integer digits at most keeps inteiro × 1000000 inside qint64.
    if (inteiro.size() > 9 || (inteiro.isEmpty() && fracao.isEmpty()))
        return 0;
    for (const QString& parte : {inteiro, fracao})
        for (QChar c : parte)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
    // Past the sixth decimal a monthly rate moves no interest by a cent.
    fracao = fracao.left(6).leftJustified(6, QLatin1Char('0'));
    return inteiro.toLongLong() * 1000000 + fracao.toLongLong();
}

// The result is zero unless the account is past due with a positive rate and a positive debt; a
// due date of today gives zero. For example, 10000 cents at 3000000 for 30 days is 9e11 / 3.05e9 =
// 295.08, which rounds to 295 cents.
Dinheiro jurosAtraso(Dinheiro devido, qint64 taxaMilionesimos, const QDate& vencimento, const QDate& hoje)
{
    if (!vencimento.isValid() || vencimento >= hoje || taxaMilionesimos <= 0 || !devido.positivo())
        return {};
    const qint64 dias = vencimento.daysTo(hoje);
    const __int128 numerador = __int128(devido.centavos()) * taxaMilionesimos * dias;
    return Dinheiro::deCentavos(dividirArredondado(numerador, __int128(3050) * 1000000));
}

// Every installment but the last gets cada, and the last takes the remainder, so the sum always
// equals valor. Exact mode splits 1000 cents in 3 as 333, 333, 334. Five-cent mode gives 1000 / 15
// = 67 by half-even, so 335, 335, 330. A count below 1 gives an empty plan.
QList<Dinheiro> parcelas(Dinheiro valor, int n, Arredondamento modo)
{
    QList<Dinheiro> plano;
    if (n < 1)
        return plano;
    const qint64 a = valor.centavos();
    const qint64 cada = modo == Arredondamento::CincoCentavos ? 5 * dividirParaPar(a, 5 * qint64(n)) : a / n;
    for (int j = 1; j < n; ++j)
        plano << Dinheiro::deCentavos(cada);
    plano << Dinheiro::deCentavos(a - cada * (n - 1));
    return plano;
}

QString mensagemQuantidadeParcelas()
{
    return QStringLiteral("Informe a quantidade de parcelas que queira dividir.");
}

QString mensagemParcelaMinima()
{
    return QStringLiteral("O valor de cada parcela não pode ser menor que R$ 0,01.");
}

// Every installment must be above zero. Splitting 10 cents in 3 at five cents gives 5, 5, 0, which
// fails here.
bool planoTotalValido(const QList<Dinheiro>& plano)
{
    if (plano.isEmpty())
        return false;
    for (Dinheiro d : plano)
        if (!d.positivo())
            return false;
    return true;
}

bool planoParteValido(const QList<Dinheiro>& plano)
{
    // A negative amount keeps its sign in every installment; a positive one never goes below zero.
    if (plano.isEmpty())
        return false;
    // The plan's sign is judged by its sum, and zero installments pass this check.
    Dinheiro soma;
    for (Dinheiro d : plano)
        soma += d;
    for (Dinheiro d : plano)
        if ((!soma.negativo() && d.negativo()) || (soma.negativo() && d.positivo()))
            return false;
    return true;
}

QStringList textosIntervalo()
{
    // intervaloDoTexto casts a position in this list straight to Intervalo, so the list order must
    // match the enum order.
    return {QStringLiteral("ANUAL"),  QStringLiteral("SEMESTRAL"), QStringLiteral("TRIMESTRAL"), QStringLiteral("BIMESTRAL"),
            QStringLiteral("MENSAL"), QStringLiteral("QUINZENAL"), QStringLiteral("SEMANAL")};
}

std::optional<Intervalo> intervaloDoTexto(const QString& texto)
{
    // Trimming and upper-casing let " mensal " match MENSAL.
    const qsizetype i = textosIntervalo().indexOf(texto.trimmed().toUpper());
    if (i < 0)
        return std::nullopt;
    return Intervalo(i);
}

namespace {

int meses(Intervalo intervalo)
{
    switch (intervalo) {
    case Intervalo::Anual:
        return 12;
    case Intervalo::Semestral:
        return 6;
    case Intervalo::Trimestral:
        return 3;
    case Intervalo::Bimestral:
        return 2;
    case Intervalo::Mensal:
        return 1;
    case Intervalo::Quinzenal:
    case Intervalo::Semanal:
        break;
    }
    // Quinzenal and Semanal count no months, which sends vencimento down the day path.
    return 0;
}

int dias(Intervalo intervalo)
{
    return intervalo == Intervalo::Quinzenal ? 14 : intervalo == Intervalo::Semanal ? 7 : 0;
}

}  // namespace

// j is counted from 1, and j = 1 returns primeiro itself.
QDate vencimento(const QDate& primeiro, Intervalo intervalo, int j)
{
    // Always from the first date, so 31/01 gives 28/02 and then 31/03 again.
    if (const int m = meses(intervalo))
        return primeiro.addMonths(m * (j - 1));
    // The cast to qint64 happens before the multiply.
    return primeiro.addDays(qint64(dias(intervalo)) * (j - 1));
}

QDate primeiroVencimento(const QDate& hoje, Intervalo intervalo)
{
    // j = 2 puts the first due date one interval after hoje, for example 7 days later for Semanal.
    return vencimento(hoje, intervalo, 2);
}

// Pays items in list order, skipping those with nothing owed and stopping once the value runs out.
// Items owing 50 and 30 with a value of 60 get 50 and 10, leaving 0. A non-positive value yields
// no parts, and sobra receives it unchanged.
QList<Alocacao> alocar(const QList<ItemAberto>& itens, Dinheiro valor, Dinheiro* sobra)
{
    QList<Alocacao> partes;
    Dinheiro resta = valor;
    for (const ItemAberto& item : itens) {
        if (!resta.positivo())
            break;
        if (!item.devido.positivo())
            continue;
        const Dinheiro parte = item.devido < resta ? item.devido : resta;
        partes << Alocacao{item.codigo, parte};
        resta -= parte;
    }
    if (sobra)
        *sobra = resta;
    return partes;
}

Dinheiro proporcao(Dinheiro parcial, Dinheiro parte, Dinheiro total)
{
    return parcial.proporcao(parte, total);
}

}  // namespace RegrasContas
