/*
 * Sums overdue receivables per due month in one grouped query, turns the rows into chart data, and
 * hands the chart window a loader that reruns the query for any range. The receivables table and
 * columns come from LadosConta::receber. Whether an account is overdue is left to
 * RegrasContas::sqlAtrasada, checked against the :hoje parameter.
 */
#include "GraficoInadimplencia.h"

#include "LadoConta.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformGrafico.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace GraficoInadimplencia {

QList<LinhaInadimplencia> porMes(const QString& conexao, const QDate& inicial, const QDate& final, const QDate& hoje)
{
    const LadoConta& r = LadosConta::receber();
    const QString total = r.coluna("VR_TOTAL");
    const QString vencimento = r.coluna("DT_VENCIMENTO");
    // The query groups by year and month of the due date, and each group becomes the first of its
    // month. Months with no overdue account return no row and so get no category in the chart.
    const QString sql =
        QStringLiteral("SELECT EXTRACT(YEAR FROM %1), EXTRACT(MONTH FROM %1), SUM(%2 - COALESCE(%3, 0)), COUNT(*) "
                       "FROM %4 WHERE %1 >= :inicio AND %1 <= :fim AND ")
            .arg(vencimento, total, r.colunaQuitado, r.tabela)
        + RegrasContas::sqlAtrasada(r.colunaQuitado, total, vencimento, QStringLiteral(":hoje"))
        + QStringLiteral(" GROUP BY 1, 2 ORDER BY 1, 2");
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql,
                                     {{QStringLiteral("inicio"), inicial},
                                      {QStringLiteral("fim"), final},
                                      {QStringLiteral("hoje"), hoje}});
    // High precision keeps the summed NUMERIC amounts exact until Dinheiro reads them.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QList<LinhaInadimplencia> linhas;
    while (q.next())
        linhas << LinhaInadimplencia{QDate(q.value(0).toInt(), q.value(1).toInt(), 1), Dinheiro::deVariant(q.value(2)),
                                     q.value(3).toInt()};
    return linhas;
}

DadosGrafico grafico(const QList<LinhaInadimplencia>& linhas)
{
    DadosGrafico dados;
    dados.eixoDireito = QStringLiteral("Contas");
    // The two series are filled side by side, so each category has one value and one label in each
    // series, with amounts shown as "R$" plus thousands formatting.
    SerieGrafico devido{QStringLiteral("Valor em atraso"), {}, SerieGrafico::Tipo::Barras, false, QColor(0xC6, 0x28, 0x28)};
    SerieGrafico contas{QStringLiteral("Contas em atraso"), {}, SerieGrafico::Tipo::Linha, true, QColor(0x6B, 0x2D, 0x5C)};
    for (const LinhaInadimplencia& l : linhas) {
        // Categories read like "03/2024": two-digit month, then four-digit year.
        dados.categorias << l.mes.toString(QStringLiteral("MM/yyyy"));
        devido.valores << l.devido.toDouble();
        devido.textos << QStringLiteral("R$ ") + l.devido.textoMilhares();
        contas.valores << double(l.contas);
        contas.textos << QString::number(l.contas);
    }
    dados.series = {devido, contas};
    return dados;
}

std::unique_ptr<TformGrafico> janela(const QDate& hoje, QWidget* pai)
{
    // The loader captures hoje by value, so the overdue test always uses the date the window was
    // built with, whatever range is picked. If hoje falls in month 6, the first range starts on
    // the 1st of month 7 two years earlier: 24 months, the current one included.
    return std::make_unique<TformGrafico>(
        QStringLiteral("Inadimplência"),
        [hoje](const QDate& i, const QDate& f) { return grafico(porMes(ConnectionNames::Banco, i, f, hoje)); },
        QDate(hoje.year(), hoje.month(), 1).addMonths(-23), hoje, pai);
}

}  // namespace GraficoInadimplencia
