#pragma once

#include <QString>
#include <QStringList>

// The distinct non-empty values of a column, in ascending order, for the filter combo boxes
// (an empty first line when linhaVazia). Runs on the main connection `Banco`.
// campo and tabela are names from the caller's own list; anything that is not a plain SQL
// name is refused with a DatabaseError, as are database errors.
QStringList funcaoDBComboBoxToStringList(const QString& campo, const QString& tabela, bool linhaVazia);
