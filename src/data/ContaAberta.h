#pragma once

#include <QString>

// When an account (receivable or payable) is open, as a condition of a select on its table: while
// the paid amount (empty is 0) is below the total. Kept here so the account windows, their totals
// and the client's summary count the same accounts as open.
namespace ContaAberta {

QString sql(const QString& quitado, const QString& total);

}  // namespace ContaAberta
