#pragma once

#include <QString>

// Money text in both directions and the amount in words, with the Brazilian conventions
// (decimal comma, no thousands separator in the text): R$ 4567,50.

// "R$ " + the value rounded to cents (half away from zero, on the value's shortest decimal text).
// Throws ConversionError for a value that is not finite.
QString funcaoMoeda(double valor);

// Reads a money text: "R$ 12,50", "12.50" and "12,50" all give 12.5; an empty text is 0.
// A text with thousands separators ("4.567,89") or anything else that is not a number
// throws ConversionError.
double funcaoMoedaValor(const QString& texto);

// The amount in words for receipts and booklets ("um mil, quinhentos reais e cinquenta centavos").
// From 10^15 on the result is the error text "Erro: valor superior a 999 trilhões.".
QString funcaoMoedaExtenso(double valor);
