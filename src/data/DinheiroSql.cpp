#include "DinheiroSql.h"

namespace DinheiroSql {

QVariant parametro(Dinheiro valor)
{
    // Both drivers bind a type they do not know by its text: Dinheiro's is the decimal one.
    return QVariant::fromValue(valor);
}

Dinheiro ler(const QVariant& coluna)
{
    return Dinheiro::deVariant(coluna);
}

}  // namespace DinheiroSql
