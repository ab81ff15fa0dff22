#include "RetratoBanco.h"

#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace RetratoBanco {

namespace {
void executar(const QSqlDatabase& db, const QString& sql)
{
    try {
        SqlRunner::execute(db, sql);
    } catch (const DatabaseError& e) {
        QFAIL(qPrintable(sql + QStringLiteral(": ") + e.message()));
    }
}
}  // namespace

QVariant valor(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = SqlRunner::prepare(db, sql, params);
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
        QSqlQuery q = SqlRunner::prepare(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabela), {});
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        SqlRunner::exec(q);
        texto += tabela + QLatin1Char('\n');
        while (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                texto += SqlRunner::toText(r.value(i)) + QLatin1Char('|');
            texto += QLatin1Char('\n');
        }
    }
    return texto;
}

void falharEm(const QSqlDatabase& db, const QString& tabela, const QString& evento, const QString& quando)
{
    executar(db, QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha injetada'"));
    executar(db, QStringLiteral("CREATE TRIGGER FALHA_TESTE_GATILHO FOR %1 %2 POSITION 100 AS BEGIN IF (%3) THEN EXCEPTION "
                                "FALHA_TESTE; END")
                     .arg(tabela, evento, quando));
}

void retirarFalha(const QSqlDatabase& db)
{
    executar(db, QStringLiteral("DROP TRIGGER FALHA_TESTE_GATILHO"));
    executar(db, QStringLiteral("DROP EXCEPTION FALHA_TESTE"));
}

}  // namespace RetratoBanco
