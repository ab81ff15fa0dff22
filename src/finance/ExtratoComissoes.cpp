#include "ExtratoComissoes.h"

#include "PagamentoFuncionario.h"
#include "SqlRunner.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace ExtratoComissoes {

namespace {

QSqlQuery consultar(const QString& conexao, const QString& sql, int funcionario, const QDate& inicial, const QDate& final)
{
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, parametros(funcionario, inicial, final));
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    return q;
}

}  // namespace

QString sqlLinhas()
{
    // Only attendance entries carry the attendance's code in CAIXA_VPAGAMENTO.
    return QStringLiteral(
               "SELECT CAIXA_CODIGO, CAIXA_DATA, "
               "CASE WHEN CAIXA_CONTA = 'ATENDIMENTO' THEN CAIXA_VPAGAMENTO END AS ATENDIMENTO, "
               "CAST(COALESCE(ATE_NOME, CLI_NOME, '') AS VARCHAR(100)) AS CLIENTE, "
               "CAST(COALESCE(S.NOMES || ', ' || P.NOMES, S.NOMES, P.NOMES, CAIXA_CONTA) AS VARCHAR(4010)) AS ITENS, "
               "CAIXA_ENTRADA, "
               "CASE WHEN CAIXA_ENTRADA > 0 THEN CAST(CAIXA_VCOMISSAO * 100 / CAIXA_ENTRADA AS NUMERIC(9, 2)) END AS TAXA, "
               "CAIXA_VCOMISSAO "
               "FROM CAIXA LEFT JOIN ATENDIMENTOS ON CAIXA_CONTA = 'ATENDIMENTO' AND ATE_CODIGO = CAIXA_VPAGAMENTO "
               "LEFT JOIN CLIENTES ON CLI_CODIGO = CAIXA_CLIENTE "
               "LEFT JOIN (SELECT ASER_ATENDIMENTO AS ATENDIMENTO, CAST(LIST(ASER_NOME, ', ') AS VARCHAR(2000)) AS NOMES "
               "FROM ATENDIMENTOS_SERVICOS GROUP BY ASER_ATENDIMENTO) S ON S.ATENDIMENTO = ATE_CODIGO "
               "LEFT JOIN (SELECT APROD_ATENDIMENTO AS ATENDIMENTO, CAST(LIST(APROD_NOME, ', ') AS VARCHAR(2000)) AS NOMES "
               "FROM ATENDIMENTOS_PRODUTOS GROUP BY APROD_ATENDIMENTO) P ON P.ATENDIMENTO = ATE_CODIGO WHERE ")
           + PagamentoFuncionario::condicaoComissoes()
           + QStringLiteral(" AND CAIXA_VCOMISSAO <> 0 ORDER BY CAIXA_DATA, CAIXA_CODIGO");
}

QString sqlPagamentos()
{
    return QStringLiteral("SELECT FPAG_CODIGO, FPAG_DATA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_COMISSAO "
                          "FROM FUNCIONARIOS_PAGAMENTOS WHERE ")
           + PagamentoFuncionario::condicaoPagamentosComissao() + QStringLiteral(" ORDER BY FPAG_DATA_PAG, FPAG_CODIGO");
}

QVariantMap parametros(int funcionario, const QDate& inicial, const QDate& final)
{
    return PagamentoFuncionario::parametrosComissao(funcionario, inicial, final);
}

QString nomeFuncionario(const QString& conexao, int funcionario)
{
    return SqlRunner::scalar(QSqlDatabase::database(conexao, false),
                             QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = :f"),
                             {{QStringLiteral("f"), funcionario}})
        .toString();
}

QString textoTaxa(const QVariant& taxa)
{
    if (taxa.isNull())
        return {};
    const Dinheiro centesimos = Dinheiro::deVariant(taxa);
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(centesimos.toDouble(), 'f', 2) + QStringLiteral(" %");
}

QList<Linha> linhas(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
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
    QSqlQuery q = consultar(conexao, sqlPagamentos(), funcionario, inicial, final);
    QList<Pagamento> lista;
    while (q.next())
        lista << Pagamento{q.value(0).toInt(), q.value(1).toDate(), q.value(2).toDate(), q.value(3).toDate(),
                           Dinheiro::deVariant(q.value(4))};
    return lista;
}

Totais totais(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    Totais t;
    t.comissao = PagamentoFuncionario::comissaoNoPeriodo(conexao, funcionario, inicial, final);
    QSqlQuery q = consultar(conexao,
                            QStringLiteral("SELECT SUM(FPAG_COMISSAO) FROM FUNCIONARIOS_PAGAMENTOS WHERE ")
                                + PagamentoFuncionario::condicaoPagamentosComissao(),
                            funcionario, inicial, final);
    if (q.next())
        t.pago = Dinheiro::deVariant(q.value(0));
    return t;
}

}  // namespace ExtratoComissoes
