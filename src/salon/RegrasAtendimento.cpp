/*
 * Parses and formats quantities kept as thousandths, and computes line totals, attendance totals
 * and commissions in whole cents. The commission is summed in 1/10000 of a cent with
 * overflow-checked arithmetic and rounded once. It is then spread over the payments so the parts
 * add back to it exactly. Overflow throws std::overflow_error, and a database quantity that is not
 * a decimal throws std::invalid_argument.
 */
#include "RegrasAtendimento.h"

#include <QVariant>
#include <QtNumeric>

#include <stdexcept>

namespace RegrasAtendimento {

namespace {

[[noreturn]] void grandeDemais()
{
    throw std::overflow_error("Valores grandes demais para o cálculo do atendimento.");
}

// Multiplies with an overflow check and throws instead of wrapping around; mais does the same for
// addition.
qint64 vezes(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (qMulOverflow(a, b, &r))
        grandeDemais();
    return r;
}

qint64 mais(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (qAddOverflow(a, b, &r))
        grandeDemais();
    return r;
}

// numerador ÷ denominador (> 0), half away from zero.
qint64 dividirArredondando(qint64 numerador, qint64 denominador)
{
    // C++ division truncates and the remainder takes the numerator's sign. For example, 25 ÷ 10
    // gives q 2 and r 5; since 5 >= 5 the result is 3. For −25 ÷ 10, q is −2 and r is 5, so the
    // result is −3.
    const qint64 q = numerador / denominador;
    const qint64 resto = numerador % denominador;
    const qint64 r = resto < 0 ? -resto : resto;
    if (r >= denominador - r)  // 2r >= d without overflow
        return numerador < 0 ? q - 1 : q + 1;
    return q;
}

// Digits with an optional sign and at most `casas` decimals after '.' or ','.
std::optional<qint64> escalado(QString texto, int casas)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool negativo = false;
    // Only one leading sign is taken; in "--1" the second '-' fails later as a non-digit.
    if (texto.front() == u'-' || texto.front() == u'+') {
        negativo = texto.front() == u'-';
        texto.remove(0, 1);
    }
    // Either separator is accepted. Thousand marks are refused: "1.000,5" splits into three parts.
    texto.replace(u',', u'.');
    const QStringList partes = texto.split(u'.');
    if (partes.size() > 2 || (partes.size() == 2 && partes[1].size() > casas))
        return std::nullopt;
    const QString inteira = partes[0];
    QString fracao = partes.size() == 2 ? partes[1] : QString();
    // A lone "." or "," is refused, while ",5" and "5," pass as 0.5 and 5.
    if (inteira.isEmpty() && fracao.isEmpty())
        return std::nullopt;
    for (const QString& p : {inteira, fracao})
        for (QChar c : p)
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
    // Pads the decimals to `casas` places. With 3, "1,5" gets the fraction "500" and the value
    // 1500.
    fracao = fracao.leftJustified(casas, u'0');
    qint64 escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    bool ok = true;
    const qint64 parteInteira = inteira.isEmpty() ? 0 : inteira.toLongLong(&ok);
    // At most 15 integer digits keeps the integer part times 1000 plus the fraction below the
    // qint64 limit.
    if (!ok || inteira.size() > 15)
        return std::nullopt;
    const qint64 valor = parteInteira * escala + (casas > 0 ? fracao.toLongLong() : 0);
    return negativo ? -valor : valor;
}

}  // namespace

std::optional<qint64> quantidade(const QString& texto)
{
    return escalado(texto, 3);
}

QString decimalQuantidade(qint64 milesimos)
{
    const QString sinal = milesimos < 0 ? QStringLiteral("-") : QString();
    const qint64 m = milesimos < 0 ? -milesimos : milesimos;
    // For example, −1500 gives "-1.500" and 7 gives "0.007".
    return sinal + QString::number(m / 1000) + QLatin1Char('.') + QString::number(m % 1000).rightJustified(3, u'0');
}

QString textoQuantidade(qint64 milesimos)
{
    QString texto = decimalQuantidade(milesimos);
    // Trailing zeros are removed, then a bare point: "1.500" becomes "1,5", and "0.000" becomes
    // "0".
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto.replace(u'.', u',');
}

qint64 quantidadeDoBanco(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return 0;
    // A double is first written with three decimals, so 2.5 reaches the parser as "2.500". Other
    // types go through their string form.
    const QString texto = valor.typeId() == QMetaType::Double ? QString::number(valor.toDouble(), 'f', 3) : valor.toString();
    const std::optional<qint64> q = escalado(texto, 3);
    if (!q)
        throw std::invalid_argument(QStringLiteral("Quantidade inválida: %1").arg(texto).toStdString());
    return *q;
}

Dinheiro totalLinha(qint64 quantidadeMilesimos, Dinheiro unitario)
{
    // The quantity is a fraction of 1000 of the unit value; the scaling and the rounding are done
    // by Dinheiro::fracao.
    return unitario.fracao(quantidadeMilesimos, 1000);
}

Totais totais(Dinheiro servicos, Dinheiro produtos, Dinheiro acrescimo, Dinheiro desconto, Dinheiro recebido)
{
    Totais t;
    t.subtotal = servicos + produtos;
    t.total = acrescimo + t.subtotal - desconto;
    t.recebido = recebido;
    t.restante = t.total - recebido;
    return t;
}

Dinheiro comissao(const QList<LinhaComissao>& linhas)
{
    // Cents × hundredths of a per cent: the sum is in 1/10000 of a cent.
    qint64 soma = 0;
    for (const LinhaComissao& l : linhas)
        soma = mais(soma, vezes(l.total.centavos(), l.percentualCentesimos));
    // For example, R$ 50,00 at 12,5 % is 5000 × 1250 = 6250000, and ÷ 10000 gives 625 cents.
    return Dinheiro::deCentavos(dividirArredondando(soma, 10000));
}

QList<Dinheiro> comissoesDosPagamentos(Dinheiro comissao, Dinheiro total, const QList<Dinheiro>& pagamentos)
{
    QList<Dinheiro> partes;
    // A total that is zero or less gives one default part per payment, so the result always has as
    // many parts as there are payments.
    if (!total.positivo()) {
        partes.fill(Dinheiro(), pagamentos.size());
        return partes;
    }
    Dinheiro distribuida;
    for (int i = 0; i < pagamentos.size(); ++i) {
        Dinheiro parte;
        // The last payment takes what is left, so rounding in the earlier parts never makes the
        // sum differ from the commission.
        if (i == pagamentos.size() - 1)
            parte = comissao - distribuida;
        else
            parte = pagamentos[i].proporcao(comissao, total);
        distribuida += parte;
        partes << parte;
    }
    return partes;
}

}  // namespace RegrasAtendimento
