/*
 * Builds the open-account condition: sql("PAGO", "TOTAL") gives "COALESCE(PAGO, 0) < TOTAL".
 */
#include "ContaAberta.h"

namespace ContaAberta {

QString sql(const QString& quitado, const QString& total)
{
    return QStringLiteral("COALESCE(%1, 0) < %2").arg(quitado, total);
}

}  // namespace ContaAberta
