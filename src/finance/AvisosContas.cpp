/*
 * Builds the one WHERE condition and its bound values that the notice counter and its report
 * share, then wraps it in the sum query or the row query of a side's table.
 */
#include "AvisosContas.h"

#include "RegrasContas.h"

namespace AvisosContas {

Filtro filtro(const LadoConta& lado, Periodo periodo, const QDate& hoje)
{
    const QString vencimento = lado.coluna("DT_VENCIMENTO");
    Filtro f;
    f.condicao = RegrasContas::sqlAberta(lado.colunaQuitado, lado.coluna("VR_TOTAL")) + QStringLiteral(" AND ");
    if (periodo == Periodo::Hoje) {
        f.condicao += vencimento + QStringLiteral(" = :hoje");
        f.parametros.insert(QStringLiteral("hoje"), hoje);
        return f;
    }
    // A range of dates instead of the date as text: the same month of another year stays out.
    f.condicao += vencimento + QStringLiteral(" BETWEEN :inicio AND :fim");
    // For a day in a 31-day month, inicio is the 1st and fim is the 1st of the next month minus
    // one day, the 31st; BETWEEN includes both ends.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    f.parametros.insert(QStringLiteral("inicio"), inicio);
    f.parametros.insert(QStringLiteral("fim"), inicio.addMonths(1).addDays(-1));
    return f;
}

QString sqlSoma(const LadoConta& lado, const Filtro& filtro)
{
    return QStringLiteral("SELECT SUM(%1) AS RESULTADO FROM %2 WHERE ").arg(lado.coluna("VR_TOTAL"), lado.tabela) + filtro.condicao;
}

QString sqlRelatorio(const LadoConta& lado, const Filtro& filtro)
{
    return QStringLiteral("SELECT * FROM %1 WHERE ").arg(lado.tabela) + filtro.condicao
           + QStringLiteral(" ORDER BY %1 DESC").arg(lado.coluna("DT_EMISSAO"));
}

}  // namespace AvisosContas
