#include "CentavosCaixa.h"

#include "FuncoesMoeda.h"

#include <cmath>

namespace CentavosCaixa {

namespace {

qint64 deTextoExato(const QString& texto)
{
    const QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    const QString inteiro = QString(ponto < 0 ? t : t.left(ponto)).remove(QLatin1Char('-'));
    const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1).leftJustified(2, QLatin1Char('0')).left(2);
    const qint64 centavos = inteiro.toLongLong() * 100 + fracao.toLongLong();
    return negativo ? -centavos : centavos;
}

// Digits of |centavos| as "1234,50", with `separador` between thousands when not null.
QString formatar(qint64 centavos, QChar separador)
{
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
    if (valor.isNull() || !valor.isValid())
        return 0;
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray)
        return deTextoExato(valor.toString());
    return std::llround(valor.toDouble() * 100.0);
}

qint64 deTexto(const QString& texto)
{
    return std::llround(funcaoMoedaValor(texto) * 100.0);
}

double paraDataset(qint64 centavos)
{
    return double(centavos) / 100.0;
}

QString decimal(qint64 centavos)
{
    return formatar(centavos, QChar()).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString moeda(qint64 centavos)
{
    return funcaoMoeda(paraDataset(centavos));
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
