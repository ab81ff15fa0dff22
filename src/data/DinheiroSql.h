#pragma once

#include "Dinheiro.h"

#include <QVariant>

// Money at the driver's edge, the one place it turns into what a query binds and back: a DECIMAL
// parameter gets the exact decimal text ("-1234.50", no double on the way) and a DECIMAL column,
// read with QSql::HighPrecision (text) or as the double SQLite keeps, comes back exact.
namespace DinheiroSql {

QVariant parametro(Dinheiro valor);

// NULL is 0. Throws ConversionError for what is not an amount.
Dinheiro ler(const QVariant& coluna);

}  // namespace DinheiroSql
