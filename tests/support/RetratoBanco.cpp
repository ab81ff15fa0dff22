/*
 * Fixture helpers over SqlRunner. executar turns a DatabaseError into a failure prefixed with the
 * statement. valor and exato read one value at high precision. retrato dumps tables as text.
 * falharEm and retirarFalha add and drop a failing trigger.
 */
#include "RetratoBanco.h"

#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace RetratoBanco {

namespace {
}  // namespace

Resultado executar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    try {
        SqlRunner::execute(db, sql, params);
    } catch (const DatabaseError& e) {
        return Resultado::falha(sql + QStringLiteral(": ") + e.message());
    }
    return {};
}

QVariant valor(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = SqlRunner::prepare(db, sql, params);
    // High precision keeps NUMERIC values as exact text rather than doubles, so a value like
    // 350.00 compares exactly.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    return q.next() ? q.value(0) : QVariant();
}

QString exato(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    const QVariant v = valor(db, sql, params);
    return v.isValid() ? v.toString() : QStringLiteral("sem linha");
}

QString retrato(const QSqlDatabase& db, const QStringList& tabelas)
{
    QString texto;
    for (const QString& tabela : tabelas) {
        // The table name goes straight into the statement text. ORDER BY 1 sorts by the first
        // column, so two snapshots list their rows in the same order.
        QSqlQuery q = SqlRunner::prepare(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabela), {});
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        SqlRunner::exec(q);
        texto += tabela + QLatin1Char('\n');
        while (q.next()) {
            const QSqlRecord r = q.record();
            // Each column is followed by '|' and each row by a newline, so any added, removed or
            // changed row changes the text.
            for (int i = 0; i < r.count(); ++i)
                texto += SqlRunner::toText(r.value(i)) + QLatin1Char('|');
            texto += QLatin1Char('\n');
        }
    }
    return texto;
}

Resultado falharEm(const QSqlDatabase& db, const QString& tabela, const QString& evento, const QString& quando)
{
    // The exception is created first because the trigger body raises it. If either statement
    // fails, its reason is returned.
    REPASSAR_FALHA(executar(db, QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha injetada'")));
    return executar(db, QStringLiteral("CREATE TRIGGER FALHA_TESTE_GATILHO FOR %1 %2 POSITION 100 AS BEGIN IF (%3) THEN EXCEPTION "
                                       "FALHA_TESTE; END")
                            .arg(tabela, evento, quando));
}

Resultado retirarFalha(const QSqlDatabase& db)
{
    // The trigger is dropped before the exception it references.
    REPASSAR_FALHA(executar(db, QStringLiteral("DROP TRIGGER FALHA_TESTE_GATILHO")));
    return executar(db, QStringLiteral("DROP EXCEPTION FALHA_TESTE"));
}

}  // namespace RetratoBanco
