/*
 * Converts between integer cents and the values and texts of the cash windows. Reading values,
 * dataset doubles, DECIMAL texts and currency texts go through Dinheiro. The thousands-separated
 * summary text and the plain edit-box text are built here by formatar.
 */
#include "CentavosCaixa.h"

#include "Dinheiro.h"

namespace CentavosCaixa {

namespace {

// Digits of |centavos| as "1234,50", with `separador` between thousands when not null.
QString formatar(qint64 centavos, QChar separador)
{
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing. For
    // example, -123456 gives 123456, so inteiro is "1234" and the loop inserts at 1, making
    // "1.234". The result is "-1.234,56".
    const quint64 absoluto = centavos < 0 ? quint64(0) - quint64(centavos) : quint64(centavos);
    QString inteiro = QString::number(absoluto / 100);
    if (!separador.isNull())
        for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
            inteiro.insert(i, separador);
    return (centavos < 0 ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',')
           + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

qint64 deValor(const QVariant& valor)
{
    return Dinheiro::deVariant(valor).centavos();
}

qint64 deTexto(const QString& texto, const QString& rotulo)
{
    return Dinheiro::daCaixa(texto, rotulo).centavos();
}

double paraDataset(qint64 centavos)
{
    return double(centavos) / 100.0;
}

QString decimal(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos).toString();
}

QString moeda(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos).texto();
}

QString milhares(qint64 centavos)
{
    return formatar(centavos, QLatin1Char('.'));
}

QString edicao(qint64 centavos)
{
    return formatar(centavos, QChar());
}

}  // namespace CentavosCaixa
