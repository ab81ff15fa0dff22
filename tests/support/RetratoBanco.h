#pragma once

#include "Resultado.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// What a test reads back from a database, exactly, and the failure it injects into a write.
namespace RetratoBanco {

// A statement of the test's own fixture.
Resultado executar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// First column of the first row, decimals as exact text; null when there is no row.
QVariant valor(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});
// The same as text ("350.00"); "sem linha" when there is no row.
QString exato(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Every row of `tabelas`, in code order, as text: equal before and after a write that must
// leave nothing behind.
QString retrato(const QSqlDatabase& db, const QStringList& tabelas);

// A fixture trigger (never part of the program) that fails the write `quando` (a condition on
// NEW) of `tabela` at `evento` ("BEFORE INSERT"...); retirarFalha takes it away again.
Resultado falharEm(const QSqlDatabase& db, const QString& tabela, const QString& evento, const QString& quando);
Resultado retirarFalha(const QSqlDatabase& db);

}  // namespace RetratoBanco
