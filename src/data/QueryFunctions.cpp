/*
 * Runs SQL through SqlRunner on a connection found by name without opening it, and turns any
 * exception into false or an empty string; the funcao forms fix the connection to Banco.
 */
#include "QueryFunctions.h"

#include "SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

bool executaQueryEm(const QString& connectionName, const QString& sql, const QVariantMap& params)
{
    try {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        SqlRunner::execute(db, sql, params);
        return true;
    } catch (...) {
        return false;
    }
}

QString valorQueryEm(const QString& connectionName, const QString& sql, const QVariantMap& params)
{
    try {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        const QVariant value = SqlRunner::scalar(db, sql, params);
        // A null first value gives an empty string rather than the runner's text form of null.
        return value.isNull() ? QString() : SqlRunner::toText(value);
    } catch (...) {
        return {};
    }
}

bool funcaoExecutaQuery(const QString& sql, const QVariantMap& params)
{
    return executaQueryEm(ConnectionNames::Banco, sql, params);
}

QString funcaoValorQuery(const QString& sql, const QVariantMap& params)
{
    return valorQueryEm(ConnectionNames::Banco, sql, params);
}
