#pragma once

#include <QString>
#include <QVariantMap>

// Names of the two connections of the main data module.
namespace ConnectionNames {
inline const QString Banco = QStringLiteral("Banco");              // the Firebird database
inline const QString ConexaoTemp = QStringLiteral("ConexaoTemp");  // temp.db (scratch tables)
}

// Runs one statement (no result set) on `Banco`. Errors are swallowed: false.
// Values typed by users go in `params` (":name" placeholders), never into the text.
bool funcaoExecutaQuery(const QString& sql, const QVariantMap& params = {});

// First column of the first row as text on `Banco`; no row or any error gives "".
QString funcaoValorQuery(const QString& sql, const QVariantMap& params = {});

// The same two routines on a named connection.
bool executaQueryEm(const QString& connectionName, const QString& sql, const QVariantMap& params = {});
QString valorQueryEm(const QString& connectionName, const QString& sql, const QVariantMap& params = {});
