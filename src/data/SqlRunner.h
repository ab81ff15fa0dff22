#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Runs SQL with bound parameters; every failure becomes a DatabaseError.
namespace SqlRunner {

// Prepares `sql` on `db` and binds `params` (":name" placeholders; keys with or without ':').
// Text values are checked against WIN1252 first on Firebird connections.
QSqlQuery prepare(const QSqlDatabase& db, const QString& sql, const QVariantMap& params);
void exec(QSqlQuery& query);

// Executes a statement without result set; finishes it so the driver commits.
void execute(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// First column of the first row; null when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Value as text: memo blobs decoded as UTF-8, numbers without exponent.
QString toText(const QVariant& value);

}  // namespace SqlRunner
