/*
 * Computes a client summary with three aggregate queries: finished attendances, the top services
 * and open receivables. Each query fills its own part of one ResumoCliente. The derived figures
 * (ticket, interval, absence) are worked out from those fields when asked. hoje is a parameter of
 * the receivables query, so calcular sets it before running the queries.
 */
#include "ResumoCliente.h"

#include "ContaAberta.h"
#include "SqlRunner.h"

#include <QSqlQuery>

namespace {

// The rows of one aggregate query, money as exact decimal text.
QSqlQuery consultar(const QString& conexao, const QString& sql, const QVariantMap& params)
{
    // Passing false makes QSqlDatabase::database not open the connection. HighPrecision returns
    // numeric columns as strings instead of doubles, so Dinheiro::deVariant gets the exact
    // decimal.
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, params);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    return q;
}

QDate data(const QVariant& v)
{
    // A NULL value, such as MIN or MAX over no rows, gives an invalid date.
    return v.isNull() ? QDate() : v.toDateTime().date();
}

void lerAtendimentos(ResumoCliente& r, int cliente, const QString& conexao)
{
    QSqlQuery q = consultar(conexao,
                            QStringLiteral("SELECT COUNT(*), SUM(ATE_TOTAL), MIN(ATE_INICIO), MAX(ATE_INICIO), "
                                           "COUNT(DISTINCT CAST(ATE_INICIO AS DATE)) FROM ATENDIMENTOS "
                                           "WHERE ATE_CLIENTE = :cliente AND ATE_STATUS = 1"),
                            {{QStringLiteral("cliente"), cliente}});
    // An aggregate without GROUP BY returns one row even with no attendances: COUNT is 0 and SUM,
    // MIN and MAX are NULL, so the dates stay invalid.
    if (!q.next())
        return;
    r.atendimentos = q.value(0).toInt();
    r.totalGasto = Dinheiro::deVariant(q.value(1));
    r.primeiraVisita = data(q.value(2));
    r.ultimaVisita = data(q.value(3));
    // Calendar days are counted once each, so two attendances on the same day make one visit.
    r.diasComVisita = q.value(4).toInt();
}

void lerServicos(ResumoCliente& r, int cliente, const QString& conexao)
{
    // The service's present name; a service deleted since keeps the name it was sold under.
    // "+ 0" keeps the engine from reading every service line and looking up its attendance: it
    // starts from the client's attendances (by IDX_ATE_CLIENTE) and finds their lines.
    QSqlQuery q = consultar(
        conexao,
        QStringLiteral("SELECT FIRST 3 COALESCE(MAX(SV.SER_NOME), MAX(S.ASER_NOME)) AS NOME, SUM(S.ASER_QUANTIDADE) "
                       "FROM ATENDIMENTOS A JOIN ATENDIMENTOS_SERVICOS S ON S.ASER_ATENDIMENTO = A.ATE_CODIGO + 0 "
                       "LEFT JOIN SERVICOS SV ON SV.SER_CODIGO = S.ASER_SERVICO "
                       "WHERE A.ATE_CLIENTE = :cliente AND A.ATE_STATUS = 1 "
                       "GROUP BY S.ASER_SERVICO ORDER BY 2 DESC, 1"),
        {{QStringLiteral("cliente"), cliente}});
    while (q.next())
        r.servicosMaisComprados.append({q.value(0).toString(), q.value(1).toString().toDouble()});
}

void lerReceber(ResumoCliente& r, int cliente, const QString& conexao)
{
    QSqlQuery q = consultar(
        conexao,
        QStringLiteral("SELECT COUNT(*), SUM(REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)), "
                       "SUM(CASE WHEN REC_DT_VENCIMENTO < :hoje THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN REC_DT_VENCIMENTO < :hoje THEN REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0) "
                       "ELSE 0 END) "
                       "FROM RECEBER WHERE REC_CLIENTE = :cliente AND ")
            + ContaAberta::sql(QStringLiteral("REC_VR_RECEBIDO"), QStringLiteral("REC_VR_TOTAL")),
        {{QStringLiteral("cliente"), cliente}, {QStringLiteral("hoje"), r.hoje}});
    if (!q.next())
        return;
    r.contasEmAberto = q.value(0).toInt();
    r.receberEmAberto = Dinheiro::deVariant(q.value(1));
    r.contasVencidas = q.value(2).toInt();
    r.receberVencido = Dinheiro::deVariant(q.value(3));
}

}  // namespace

ResumoCliente ResumoCliente::calcular(int cliente, const QDate& hoje, const QString& conexao)
{
    ResumoCliente r;
    r.hoje = hoje;
    lerAtendimentos(r, cliente, conexao);
    lerServicos(r, cliente, conexao);
    lerReceber(r, cliente, conexao);
    return r;
}

Dinheiro ResumoCliente::ticketMedio() const
{
    if (atendimentos <= 0)
        return {};
    // For example, 250,00 over 3 attendances gives 83,33.
    return totalGasto.fracao(1, atendimentos);
}

std::optional<double> ResumoCliente::mediaDiasEntreVisitas() const
{
    if (diasComVisita < 2 || !primeiraVisita.isValid() || !ultimaVisita.isValid())
        return std::nullopt;
    // First and last visit 30 days apart with 4 visit days give 30 / 3 = 10.0 days.
    return double(primeiraVisita.daysTo(ultimaVisita)) / (diasComVisita - 1);
}

std::optional<int> ResumoCliente::diasDesdeUltimaVisita() const
{
    if (!ultimaVisita.isValid() || !hoje.isValid())
        return std::nullopt;
    // The result is positive when the last visit is before hoje and zero on the same day.
    return int(ultimaVisita.daysTo(hoje));
}

bool ResumoCliente::sumido() const
{
    const auto media = mediaDiasEntreVisitas();
    const auto dias = diasDesdeUltimaVisita();
    // With a mean of 10 days, 21 days away counts as sumido; exactly 20 does not.
    return media && dias && *dias > 2 * *media;
}
