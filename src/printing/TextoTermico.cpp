/*
 * Width-based text helpers for thermal receipts: wrapping, centring and repeating text, splitting
 * a text into lines and padding each line with blank margins. Widths and lengths count QString
 * characters.
 */
#include "TextoTermico.h"

#include "FuncoesTexto.h"

#include <QRegularExpression>

QString QuebrarColunas(int largura, const QString& texto)
{
    return funcaoQuebraLinha(largura, texto, 0);
}

QString Centralizar(int largura, const QString& texto, const QString& preenchimento)
{
    if (texto.size() >= largura)
        return texto;
    // Integer halving: a width of 10 and a 3-character text give 3 fills on each side, a
    // 9-character result.
    const QString lado = RepetirTexto(int((largura - texto.size()) / 2), preenchimento);
    return lado + texto + lado;
}

QString RepetirTexto(int vezes, const QString& texto)
{
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

QStringList linhasDoTexto(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // Only one trailing empty piece is dropped. "a\n\n" gives "a" and "", and "\n" gives a single
    // empty line.
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

QStringList linhasComMargens(const QStringList& linhas, int margem)
{
    // A negative margin counts as zero.
    const QString brancos(qMax(margem, 0), QLatin1Char(' '));
    QStringList resultado;
    resultado.reserve(linhas.size());
    for (const QString& linha : linhas)
        resultado << brancos + linha + brancos;
    return resultado;
}
