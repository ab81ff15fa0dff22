/*
 * Expands a weekly repetition rule into the dates that follow a first booking. It checks which of
 * those dates the professional already has booked at the same start time, and it inserts the
 * repeated bookings. The calls go in this order: datas, then ocupadas, which uses dividir to set
 * the taken dates aside, then gravar with the free dates. The copies share a series number with
 * the original booking. Statements run on the named connection fetched without opening it, and
 * nothing here starts a transaction.
 */
#include "RepeticaoAgendamento.h"

#include "SqlRunner.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace RepeticaoAgendamento {

// The first date itself is never included, since i starts at 1. For example, day d every 2 weeks,
// 3 times, gives d+14, d+28 and d+42.
QList<QDate> datas(const QDate& primeiro, const Regra& regra)
{
    QList<QDate> dias;
    if (!primeiro.isValid() || regra.vazia() || regra.semanas < 1 || regra.semanas > MaximoSemanas)
        return dias;
    // With an end date the count is ignored and only MaximoRepeticoes caps the loop. Without one,
    // the cap is the smaller of vezes and MaximoRepeticoes.
    const int limite = regra.ate.isValid() ? MaximoRepeticoes : std::min(regra.vezes, MaximoRepeticoes);
    for (int i = 1; i <= limite; ++i) {
        // The day offset is computed in 64 bits before it is passed to addDays.
        const QDate dia = primeiro.addDays(qint64(7) * regra.semanas * i);
        if (regra.ate.isValid() && dia > regra.ate)
            break;
        dias << dia;
    }
    return dias;
}

QString descricao(const Regra& regra)
{
    if (regra.vazia())
        return {};
    // For example, semanas 2 with vezes 3 gives "a cada 2 semanas, 3 vezes".
    const QString frequencia = regra.semanas == 1 ? QStringLiteral("toda semana")
                                                  : QStringLiteral("a cada %1 semanas").arg(regra.semanas);
    if (regra.ate.isValid())
        return frequencia + QStringLiteral(", até ") + regra.ate.toString(QStringLiteral("dd/MM/yyyy"));
    return frequencia + (regra.vezes == 1 ? QStringLiteral(", 1 vez") : QStringLiteral(", %1 vezes").arg(regra.vezes));
}

Divisao dividir(const QList<QDate>& datas, const QList<QDate>& ocupadas)
{
    // Each candidate date is placed by membership alone, so duplicates in `datas` are kept in
    // whichever list they fall into.
    const QSet<QDate> tomadas(ocupadas.cbegin(), ocupadas.cend());
    Divisao d;
    for (const QDate& dia : datas)
        (tomadas.contains(dia) ? d.ocupadas : d.livres) << dia;
    return d;
}

QList<QDate> ocupadas(const QString& conexao, int profissional, const QTime& inicio, const QList<QDate>& datas)
{
    QList<QDate> dias;
    if (datas.isEmpty())
        return dias;
    // Only bookings with the same professional and the exact same start time count; an overlap
    // that starts at another time does not. `datas` must be ascending, as datas() returns it, for
    // first and last to bound the range.
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false),
                                     QStringLiteral("SELECT HAGE_DATA FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL = :p "
                                                    "AND HAGE_INICIO = :i AND HAGE_DATA BETWEEN :de AND :ate"),
                                     {{QStringLiteral("p"), profissional},
                                      {QStringLiteral("i"), inicio},
                                      {QStringLiteral("de"), datas.first()},
                                      {QStringLiteral("ate"), datas.last()}});
    q.setForwardOnly(true);
    SqlRunner::exec(q);
    // The range also holds the weeks in between, which the split leaves out.
    while (q.next())
        dias << q.value(0).toDate();
    return dividir(datas, dias).ocupadas;
}

void gravar(const QString& conexao, const Modelo& modelo, const QList<QDate>& datas)
{
    if (datas.isEmpty())
        return;
    const QSqlDatabase banco = QSqlDatabase::database(conexao, false);
    // When both origin and series are positive, the original booking is tagged with the series
    // before the copies are inserted.
    if (modelo.origem > 0 && modelo.serie > 0)
        SqlRunner::execute(banco, QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_SERIE = :s WHERE HAGE_CODIGO = :o"),
                           {{QStringLiteral("s"), modelo.serie}, {QStringLiteral("o"), modelo.origem}});
    // The statement is prepared once and run again for each date, rebinding only :d, with the
    // status fixed at 1. A null client or a series that is not positive is bound as a typed null
    // integer.
    QSqlQuery q = SqlRunner::prepare(banco,
                                     QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, "
                                                    "HAGE_FIM, HAGE_CLIENTE, HAGE_DESCRICAO, HAGE_STATUS, HAGE_SERIE) "
                                                    "VALUES (:p, :d, :i, :f, :c, :n, 1, :s)"),
                                     {{QStringLiteral("p"), modelo.profissional},
                                      {QStringLiteral("d"), datas.first()},
                                      {QStringLiteral("i"), modelo.inicio},
                                      {QStringLiteral("f"), modelo.fim},
                                      {QStringLiteral("c"), modelo.cliente.isNull() ? QVariant(QMetaType(QMetaType::Int))
                                                                                    : modelo.cliente},
                                      {QStringLiteral("n"), modelo.descricao},
                                      {QStringLiteral("s"), modelo.serie > 0 ? QVariant(modelo.serie)
                                                                             : QVariant(QMetaType(QMetaType::Int))}});
    for (const QDate& dia : datas) {
        q.bindValue(QStringLiteral(":d"), dia);
        SqlRunner::exec(q);
    }
}

}  // namespace RepeticaoAgendamento
