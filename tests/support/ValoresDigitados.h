#pragma once

#include "Dinheiro.h"

#include <QString>
#include <QTest>

// The amounts the money-box window tests type, as people in Brazil type them, and what the
// box must store: exact decimal text ("1500.00"), or nothing and the refusal of more than two
// decimals.
namespace ValoresDigitados {

// Columns "digitado" and "guardado" (empty: refused).
inline void linhas()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("1.500 mil e quinhentos") << QStringLiteral("1.500") << QStringLiteral("1500.00");
    QTest::newRow("1.234,56") << QStringLiteral("1.234,56") << QStringLiteral("1234.56");
    QTest::newRow("12.5 ponto do teclado") << QStringLiteral("12.5") << QStringLiteral("12.50");
    QTest::newRow("12,345 três casas") << QStringLiteral("12,345") << QString();
}

// The refusal a box shows for more than two decimals.
inline QString recusa()
{
    return Dinheiro::mensagemCasasDecimais();
}

}  // namespace ValoresDigitados
