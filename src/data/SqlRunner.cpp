#include "SqlRunner.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Win1252.h"

#include <QLocale>
#include <QSqlError>

namespace SqlRunner {

QSqlQuery prepare(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("Conexão com o banco de dados não configurada."));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError::fromSql(query.lastError());
    const bool firebird = Connections::isFirebird(db);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (firebird)
            Win1252::check(it.value());
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        query.bindValue(name, it.value());
    }
    return query;
}

void exec(QSqlQuery& query)
{
    if (!query.exec())
        throw DatabaseError::fromSql(query.lastError());
}

void execute(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = prepare(db, sql, params);
    exec(query);
    query.finish();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = prepare(db, sql, params);
    exec(query);
    QVariant value;
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

QString toText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return value.toString();
    }
}

}  // namespace SqlRunner
