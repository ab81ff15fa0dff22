/*
 * Reads a booking together with the later occurrences of its series, marks the ones that can no
 * longer change, and then updates or deletes them as a group. Each write is guarded the same way:
 * its WHERE clause repeats every value as it was read, and also requires that no attendance was
 * started from the occurrence. If a write affects any number of rows other than one, it throws
 * UpdateConflict. `destinos` turns a change into the slots it would occupy, so `ocupantes` can
 * look for other bookings there. One prepared statement is reused and rebound for each occurrence.
 */
#include "SerieAgendamento.h"

#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace SerieAgendamento {

namespace {

// A null or invalid value becomes a null of integer type; any other value is passed on unchanged.
QVariant inteiroOuNulo(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QVariant(QMetaType(QMetaType::Int)) : v;
}

// The occurrence as it was read, and still open to change: no attendance begun from it.
const QString comoFoiLida = QStringLiteral(
    "HAGE_CODIGO = :c AND HAGE_DATA = :od AND HAGE_INICIO = :oi AND HAGE_FIM = :of "
    "AND HAGE_CLIENTE IS NOT DISTINCT FROM :oc AND HAGE_DESCRICAO = :on AND HAGE_STATUS IS NOT DISTINCT FROM :os "
    "AND COALESCE(HAGE_STATUS, 0) < 3 "
    "AND NOT EXISTS (SELECT 1 FROM ATENDIMENTOS T WHERE T.ATE_HORARIO = HORARIOS_AGENDADOS.HAGE_CODIGO)");

// Client and status are bound through inteiroOuNulo because comoFoiLida compares them with IS NOT
// DISTINCT FROM, where a null read must match a null stored.
void ligarLida(QSqlQuery& q, const Ocorrencia& o)
{
    q.bindValue(QStringLiteral(":c"), o.codigo);
    q.bindValue(QStringLiteral(":od"), o.data);
    q.bindValue(QStringLiteral(":oi"), o.inicio);
    q.bindValue(QStringLiteral(":of"), o.fim);
    q.bindValue(QStringLiteral(":oc"), inteiroOuNulo(o.cliente));
    q.bindValue(QStringLiteral(":on"), o.descricao);
    q.bindValue(QStringLiteral(":os"), inteiroOuNulo(o.status));
}

// Zero rows means the occurrence was changed, removed or attended after it was read, so its WHERE
// no longer matched.
void conferir(const QSqlQuery& q)
{
    if (q.numRowsAffected() != 1)
        throw DatabaseError(QStringLiteral("Um agendamento desta série foi alterado em outra estação."),
                            DatabaseErrorKind::UpdateConflict);
}

}  // namespace

// E is the booking asked for. A is either E itself or a booking of the same series on a later day.
// For a series on 03/02, 10/02 and 17/02, asking for 10/02 gives 10/02 and 17/02. With no
// HAGE_SERIE the equality fails, so only E comes back. The last column is 1 when the status is 3
// or more, or when an attendance refers to the booking.
QList<Ocorrencia> desta(const QString& conexao, int codigo)
{
    QSqlQuery q = SqlRunner::prepare(
        QSqlDatabase::database(conexao, false),
        QStringLiteral("SELECT A.HAGE_CODIGO, A.HAG_PROFISSIONAL, A.HAGE_DATA, A.HAGE_INICIO, A.HAGE_FIM, A.HAGE_CLIENTE, "
                       "A.HAGE_DESCRICAO, A.HAGE_STATUS, "
                       "IIF(COALESCE(A.HAGE_STATUS, 0) >= 3 OR EXISTS (SELECT 1 FROM ATENDIMENTOS T "
                       "WHERE T.ATE_HORARIO = A.HAGE_CODIGO), 1, 0) "
                       "FROM HORARIOS_AGENDADOS E JOIN HORARIOS_AGENDADOS A ON A.HAGE_CODIGO = E.HAGE_CODIGO "
                       "OR (A.HAGE_SERIE = E.HAGE_SERIE AND A.HAGE_DATA > E.HAGE_DATA) "
                       "WHERE E.HAGE_CODIGO = :c ORDER BY A.HAGE_DATA, A.HAGE_INICIO"),
        {{QStringLiteral("c"), codigo}});
    // The rows are read once, from first to last.
    q.setForwardOnly(true);
    SqlRunner::exec(q);
    QList<Ocorrencia> lista;
    while (q.next()) {
        Ocorrencia o;
        o.codigo = q.value(0).toInt();
        o.profissional = q.value(1).toInt();
        o.data = q.value(2).toDate();
        o.inicio = q.value(3).toTime();
        o.fim = q.value(4).toTime();
        o.cliente = q.value(5);
        o.descricao = q.value(6).toString();
        o.status = q.value(7);
        o.atendida = q.value(8).toInt() == 1;
        lista << o;
    }
    return lista;
}

QList<Ocorrencia> atendidas(const QList<Ocorrencia>& ocorrencias)
{
    QList<Ocorrencia> lista;
    std::copy_if(ocorrencias.cbegin(), ocorrencias.cend(), std::back_inserter(lista),
                 [](const Ocorrencia& o) { return o.atendida; });
    return lista;
}

// The end time is not part of the slot. Example: dias 7 and inicio 14:00 move an occurrence on
// 10/02 at 09:00 to 17/02 at 14:00.
QList<QPair<QDate, QTime>> destinos(const QList<Ocorrencia>& ocorrencias, const Alteracao& alteracao)
{
    QList<QPair<QDate, QTime>> lista;
    for (const Ocorrencia& o : ocorrencias)
        lista << qMakePair(o.data.addDays(alteracao.dias), alteracao.inicio);
    return lista;
}

// One prepared select is rebound for each slot. Bookings whose code is in `exceto` are skipped, so
// the occurrences being moved do not count as in their own way. An empty list returns without
// touching the database.
QList<Ocupante> ocupantes(const QString& conexao, int profissional, const QList<QPair<QDate, QTime>>& horarios,
                          const QSet<int>& exceto)
{
    QList<Ocupante> lista;
    if (horarios.isEmpty())
        return lista;
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false),
                                     QStringLiteral("SELECT HAGE_CODIGO, HAGE_DESCRICAO FROM HORARIOS_AGENDADOS "
                                                    "WHERE HAG_PROFISSIONAL = :p AND HAGE_DATA = :d AND HAGE_INICIO = :i"),
                                     {{QStringLiteral("p"), profissional},
                                      {QStringLiteral("d"), horarios.first().first},
                                      {QStringLiteral("i"), horarios.first().second}});
    for (const auto& [dia, hora] : horarios) {
        q.bindValue(QStringLiteral(":d"), dia);
        q.bindValue(QStringLiteral(":i"), hora);
        SqlRunner::exec(q);
        while (q.next())
            if (!exceto.contains(q.value(0).toInt()))
                lista << Ocupante{dia, hora, q.value(1).toString()};
    }
    return lista;
}

// Every occurrence is shifted by the same number of days and gets the same new times, client and
// description. The first occurrence that fails conferir throws, and the remaining ones are not
// written.
void alterar(const QString& conexao, const QList<Ocorrencia>& ocorrencias, const Alteracao& alteracao)
{
    if (ocorrencias.isEmpty())
        return;
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false),
                                     QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_DATA = :nd, HAGE_INICIO = :ni, "
                                                    "HAGE_FIM = :nf, HAGE_CLIENTE = :nc, HAGE_DESCRICAO = :nn WHERE ")
                                         + comoFoiLida,
                                     {});
    // Moved later, the last goes first (and earlier, the first), so no occurrence lands on a
    // day another one of the series still holds.
    QList<Ocorrencia> ordem = ocorrencias;
    // With dias 7 and occurrences on 03, 10 and 17, the order is 17→24, 10→17, 03→10. Starting
    // with 03 would land it on 10 while 10 is still held. When dias is zero or negative the order
    // is ascending.
    std::sort(ordem.begin(), ordem.end(), [&alteracao](const Ocorrencia& a, const Ocorrencia& b) {
        return alteracao.dias > 0 ? a.data > b.data : a.data < b.data;
    });
    for (const Ocorrencia& o : ordem) {
        q.bindValue(QStringLiteral(":nd"), o.data.addDays(alteracao.dias));
        q.bindValue(QStringLiteral(":ni"), alteracao.inicio);
        q.bindValue(QStringLiteral(":nf"), alteracao.fim);
        q.bindValue(QStringLiteral(":nc"), inteiroOuNulo(alteracao.cliente));
        q.bindValue(QStringLiteral(":nn"), alteracao.descricao);
        ligarLida(q, o);
        SqlRunner::exec(q);
        conferir(q);
    }
}

// Deleting only frees slots, so the order of the list does not matter here. Each delete is still
// checked against the values as read.
void remover(const QString& conexao, const QList<Ocorrencia>& ocorrencias)
{
    if (ocorrencias.isEmpty())
        return;
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false),
                                     QStringLiteral("DELETE FROM HORARIOS_AGENDADOS WHERE ") + comoFoiLida, {});
    for (const Ocorrencia& o : ocorrencias) {
        ligarLida(q, o);
        SqlRunner::exec(q);
        conferir(q);
    }
}

}  // namespace SerieAgendamento
