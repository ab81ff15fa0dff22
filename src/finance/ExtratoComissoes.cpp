/*
 * Builds the SQL of the commission statement and runs it on a named connection, turning the rows
 * into Linha, Pagamento and Pendente lists and a Totais summary. Every query binds the map from
 * parametros, which comes from PagamentoFuncionario, so the three selects and the sums share
 * :funcionario, :inicio and :fim. Small helpers hold the SQL fragments the selects share: the
 * numeric document, the attendance join, the item list and the payment-coverage test. totais calls
 * pagamentos and pendentes itself, so one call of it runs several queries in turn.
 */
#include "ExtratoComissoes.h"

#include "PagamentoFuncionario.h"
#include "RegrasContas.h"
#include "SqlRunner.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace ExtratoComissoes {

namespace {

QSqlQuery consultar(const QString& conexao, const QString& sql, const QVariantMap& parametros)
{
    // The connection is looked up with open set to false, so it is used as already set up. High
    // precision keeps NUMERIC columns at full precision instead of rounding them to double before
    // Dinheiro reads them.
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, parametros);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Forward-only suits every caller, since each one walks the rows once from the start.
    q.setForwardOnly(true);
    SqlRunner::exec(q);
    return q;
}

QSqlQuery consultar(const QString& conexao, const QString& sql, int funcionario, const QDate& inicial, const QDate& final)
{
    // The overload the list readers use: it binds the same three parameters the selects expect.
    return consultar(conexao, sql, parametros(funcionario, inicial, final));
}

Dinheiro soma(const QString& conexao, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = consultar(conexao, sql, parametros);
    // Gives the first column of the first row, or a zero Dinheiro when there is no row. A SUM with
    // no matching rows still returns one row with null, and that value goes to Dinheiro::deVariant
    // as it is.
    return q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

// A document that is a number; null otherwise.
QString documentoNumerico(const QString& documento)
{
    // SIMILAR TO must match the whole trimmed text, and only 1 to 9 digits pass, so the cast stays
    // within INTEGER. "123" becomes 123, while "12A" or a ten-digit document becomes null and
    // joins no attendance.
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]{1,9}' THEN CAST(TRIM(%1) AS INTEGER) END").arg(documento);
}

// The attendance of a row of the account `conta` ('ATENDIMENTO' for attendances) whose code is
// `numero`, with its client and the names of its services and products (S.NOMES, P.NOMES).
QString juncaoAtendimento(const QString& conta, const QString& numero)
{
    // The first join matches only rows whose account column is 'ATENDIMENTO'. The two derived
    // tables collapse each attendance's service and product names into one comma-separated text
    // each, so an attendance with several services still yields a single outer row.
    return QStringLiteral("LEFT JOIN ATENDIMENTOS ON %1 = 'ATENDIMENTO' AND ATE_CODIGO = %2 ").arg(conta, numero)
           + QStringLiteral(
               "LEFT JOIN (SELECT ASER_ATENDIMENTO AS ATENDIMENTO, CAST(LIST(ASER_NOME, ', ') AS VARCHAR(2000)) AS NOMES "
               "FROM ATENDIMENTOS_SERVICOS GROUP BY ASER_ATENDIMENTO) S ON S.ATENDIMENTO = ATE_CODIGO "
               "LEFT JOIN (SELECT APROD_ATENDIMENTO AS ATENDIMENTO, CAST(LIST(APROD_NOME, ', ') AS VARCHAR(2000)) AS NOMES "
               "FROM ATENDIMENTOS_PRODUTOS GROUP BY APROD_ATENDIMENTO) P ON P.ATENDIMENTO = ATE_CODIGO ");
}

// The services and products of the attendance, or `senao` when the row is not one.
QString itens(const QString& senao)
{
    // Concatenating with null gives null, so COALESCE takes both lists joined when both exist,
    // otherwise whichever one exists, otherwise the fallback column. Services "CORTE" with no
    // products gives "CORTE". The width fits two 2000-character lists plus the separator.
    return QStringLiteral("CAST(COALESCE(S.NOMES || ', ' || P.NOMES, S.NOMES, P.NOMES, %1) AS VARCHAR(4010)) AS ITENS").arg(senao);
}

// A staff payment of the employee's commissions whose range holds the cash entry's date.
QString pagamentoCobre()
{
    // The test refers to CAIXA columns of the enclosing query, so it only works inside a select
    // over CAIXA. Payments with no positive commission never count as covering.
    return QStringLiteral("EXISTS (SELECT 1 FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_FUNCIONARIO = CAIXA_FUNCIONARIO "
                          "AND FPAG_COMISSAO > 0 AND CAIXA_DATA >= FPAG_DT_INICIAL AND CAIXA_DATA <= FPAG_DT_FINAL)");
}

}  // namespace

// TAXA is the commission as a percentage of the entry with two decimals, and it is null when the
// entry is not positive. An entry of 150,00 with a commission of 15,00 gives 10.00. The column
// order must match the indexes linhas reads.
QString sqlLinhas()
{
    // An attendance's own payments carry its code in CAIXA_VPAGAMENTO; the settlement of one of
    // its receivables leaves that empty and carries the code as the document.
    return QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_DATA, ATE_CODIGO AS ATENDIMENTO, "
                          "CAST(COALESCE(ATE_NOME, CLI_NOME, '') AS VARCHAR(100)) AS CLIENTE, ")
           + itens(QStringLiteral("CAIXA_CONTA"))
           + QStringLiteral(", CAIXA_ENTRADA, "
                            "CASE WHEN CAIXA_ENTRADA > 0 THEN CAST(CAIXA_VCOMISSAO * 100 / CAIXA_ENTRADA AS NUMERIC(9, 2)) END AS TAXA, "
                            "CAIXA_VCOMISSAO FROM CAIXA LEFT JOIN CLIENTES ON CLI_CODIGO = CAIXA_CLIENTE ")
           + juncaoAtendimento(QStringLiteral("CAIXA_CONTA"),
                               QStringLiteral("COALESCE(CAIXA_VPAGAMENTO, %1)").arg(documentoNumerico(QStringLiteral("CAIXA_DOCUMENTO"))))
           + QStringLiteral("WHERE ") + PagamentoFuncionario::condicaoComissoes()
           + QStringLiteral(" AND CAIXA_VCOMISSAO <> 0 ORDER BY CAIXA_DATA, CAIXA_CODIGO");
}

QString sqlPagamentos()
{
    // DO_PERIODO counts only entries inside both the statement range and the payment's own range.
    // A payment covering days 1–15 in a statement of days 10–31 counts only days 10–15. Which
    // payments are listed depends on PagamentoFuncionario::condicaoPagamentosComissao.
    return QStringLiteral("SELECT FPAG_CODIGO, FPAG_DATA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_COMISSAO, "
                          "(SELECT COALESCE(SUM(CAIXA_VCOMISSAO), 0) FROM CAIXA WHERE CAIXA_FUNCIONARIO = FPAG_FUNCIONARIO "
                          "AND CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim AND CAIXA_DATA >= FPAG_DT_INICIAL "
                          "AND CAIXA_DATA <= FPAG_DT_FINAL) AS DO_PERIODO "
                          "FROM FUNCIONARIOS_PAGAMENTOS WHERE ")
           + PagamentoFuncionario::condicaoPagamentosComissao() + QStringLiteral(" ORDER BY FPAG_DATA_PAG, FPAG_CODIGO");
}

// A receivable with a total of 200,00, 50,00 received and a commission of 20,00 gives 150,00 open
// and 20 × 150 / 200 = 15,00 still to come. The REC_VR_TOTAL > 0 condition keeps the divisor off
// zero. Only receivables with a positive commission, issued in the range and open under
// RegrasContas::sqlAberta are listed.
QString sqlPendentes()
{
    // The settlement books the commission in proportion to the amount received, so what is still
    // to come is the commission's share of what is open.
    return QStringLiteral("SELECT REC_CODIGO, REC_DT_EMISSAO, REC_DT_VENCIMENTO, ATE_CODIGO AS ATENDIMENTO, "
                          "CAST(COALESCE(ATE_NOME, CLI_NOME, '') AS VARCHAR(100)) AS CLIENTE, ")
           + itens(QStringLiteral("REC_CONTA"))
           + QStringLiteral(", REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0) AS EM_ABERTO, "
                            "CAST(REC_COMISSAO * (REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)) / REC_VR_TOTAL AS NUMERIC(15, 2)) "
                            "AS COMISSAO FROM RECEBER LEFT JOIN CLIENTES ON CLI_CODIGO = REC_CLIENTE ")
           + juncaoAtendimento(QStringLiteral("REC_CONTA"), documentoNumerico(QStringLiteral("REC_DOCUMENTO")))
           + QStringLiteral("WHERE REC_FUNCIONARIO = :funcionario AND REC_DT_EMISSAO >= :inicio AND REC_DT_EMISSAO <= :fim "
                            "AND REC_COMISSAO > 0 AND REC_VR_TOTAL > 0 AND ")
           + RegrasContas::sqlAberta(QStringLiteral("REC_VR_RECEBIDO"), QStringLiteral("REC_VR_TOTAL"))
           + QStringLiteral(" ORDER BY REC_DT_EMISSAO, REC_CODIGO");
}

QVariantMap parametros(int funcionario, const QDate& inicial, const QDate& final)
{
    // Every query and sum here binds this one map, so the parameter names are defined in a single
    // place.
    return PagamentoFuncionario::parametrosComissao(funcionario, inicial, final);
}

QString nomeFuncionario(const QString& conexao, int funcionario)
{
    // A single-value query on the employee code. Its result is converted to text as it comes,
    // without trimming.
    return SqlRunner::scalar(QSqlDatabase::database(conexao, false),
                             QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = :f"),
                             {{QStringLiteral("f"), funcionario}})
        .toString();
}

QString textoTaxa(const QVariant& taxa)
{
    // A null rate, meaning an entry that is not positive, shows as blank.
    if (taxa.isNull())
        return {};
    const Dinheiro centesimos = Dinheiro::deVariant(taxa);
    // The value is read through Dinheiro and printed with two decimals in the Brazilian locale,
    // giving a comma decimal separator and a " %" suffix, as in "10,00 %".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(centesimos.toDouble(), 'f', 2) + QStringLiteral(" %");
}

QString avisoPagoAMais(Dinheiro pagoAMais)
{
    // Zero or a negative amount means nothing was overpaid, so there is no warning line.
    if (pagoAMais <= Dinheiro())
        return {};
    return QStringLiteral("Pago a mais do que o ganho: os pagamentos que cobrem o período pagaram R$ %1 além das "
                          "comissões dos dias que cobrem.")
        .arg(pagoAMais.textoMilhares());
}

QList<Linha> linhas(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    // Columns are read by position in sqlLinhas order. A null attendance becomes 0 through toInt,
    // and the client name is trimmed because the select pads it to its width.
    QSqlQuery q = consultar(conexao, sqlLinhas(), funcionario, inicial, final);
    QList<Linha> lista;
    while (q.next())
        lista << Linha{q.value(0).toInt(),
                       q.value(1).toDate(),
                       q.value(2).toInt(),
                       q.value(3).toString().trimmed(),
                       q.value(4).toString(),
                       Dinheiro::deVariant(q.value(5)),
                       textoTaxa(q.value(6)),
                       Dinheiro::deVariant(q.value(7))};
    return lista;
}

QList<Pagamento> pagamentos(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    // Positions follow sqlPagamentos: code, payment date, range start, range end, commission and
    // DO_PERIODO.
    QSqlQuery q = consultar(conexao, sqlPagamentos(), funcionario, inicial, final);
    QList<Pagamento> lista;
    while (q.next())
        lista << Pagamento{q.value(0).toInt(), q.value(1).toDate(), q.value(2).toDate(), q.value(3).toDate(),
                           Dinheiro::deVariant(q.value(4)), Dinheiro::deVariant(q.value(5))};
    return lista;
}

QList<Pendente> pendentes(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    // Positions follow sqlPendentes. As in linhas, a missing attendance reads as 0 and the client
    // name is trimmed.
    QSqlQuery q = consultar(conexao, sqlPendentes(), funcionario, inicial, final);
    QList<Pendente> lista;
    while (q.next())
        lista << Pendente{q.value(0).toInt(),
                          q.value(1).toDate(),
                          q.value(2).toDate(),
                          q.value(3).toInt(),
                          q.value(4).toString().trimmed(),
                          q.value(5).toString(),
                          Dinheiro::deVariant(q.value(6)),
                          Dinheiro::deVariant(q.value(7))};
    return lista;
}

Totais totais(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    // The same parameter map serves the pago sum and seeds the map of the overpayment check below.
    const QVariantMap p = parametros(funcionario, inicial, final);
    Totais t;
    // The earned figure is PagamentoFuncionario's own, the one the staff payment uses, so
    // restante() agrees with what a payment would take.
    t.comissao = PagamentoFuncionario::comissaoNoPeriodo(conexao, funcionario, inicial, final);
    // A payment pays the days of its range: only the range's days inside the period count here,
    // whatever the rest of the payment paid.
    t.pago = soma(conexao,
                  QStringLiteral("SELECT SUM(CAIXA_VCOMISSAO) FROM CAIXA WHERE ") + PagamentoFuncionario::condicaoComissoes()
                      + QStringLiteral(" AND ") + pagamentoCobre(),
                  p);
    // The payments covering the period against the commission of all the days they cover: more
    // paid than earned there is money the professional already has.
    const QList<Pagamento> cobrem = pagamentos(conexao, funcionario, inicial, final);
    // With no covering payments nothing can be overpaid, and pagoAMais stays zero.
    if (!cobrem.isEmpty()) {
        Dinheiro pagos;
        // The span runs from the earliest start to the latest end of the covering payments.
        // Payments over days 1–15 and 16–31 give a span of days 1–31, whatever the statement's
        // range.
        QDate de = cobrem.first().inicial;
        QDate ate = cobrem.first().final;
        for (const Pagamento& pg : cobrem) {
            pagos += pg.comissao;
            de = qMin(de, pg.inicial);
            ate = qMax(ate, pg.final);
        }
        // dias keeps the statement's parameters and adds :de and :ate. The EXISTS clause counts
        // only days inside some commission payment's range, so gaps between payments add nothing
        // to ganho.
        QVariantMap dias = p;
        dias.insert(QStringLiteral("de"), de);
        dias.insert(QStringLiteral("ate"), ate);
        const Dinheiro ganho = soma(
            conexao,
            QStringLiteral("SELECT SUM(CAIXA_VCOMISSAO) FROM CAIXA WHERE CAIXA_FUNCIONARIO = :funcionario AND CAIXA_DATA >= :de "
                           "AND CAIXA_DATA <= :ate AND EXISTS (SELECT 1 FROM FUNCIONARIOS_PAGAMENTOS WHERE ")
                + PagamentoFuncionario::condicaoPagamentosComissao()
                + QStringLiteral(" AND CAIXA_DATA >= FPAG_DT_INICIAL AND CAIXA_DATA <= FPAG_DT_FINAL)"),
            dias);
        // Payments of 300 and 250 against 500 earned give pagoAMais = 50. Paying less leaves it at
        // zero, because the shortfall already shows in restante through comissao − pago.
        if (pagos > ganho)
            t.pagoAMais = pagos - ganho;
    }
    // aReceber sums the proportional commission of the open receivables. restante() leaves it out.
    for (const Pendente& pendente : pendentes(conexao, funcionario, inicial, final))
        t.aReceber += pendente.comissao;
    return t;
}

}  // namespace ExtratoComissoes
