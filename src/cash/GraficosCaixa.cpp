/*
 * Sums the cash book per year, month or day in the database, then lays the sums over every period
 * of the chosen range to make the chart series. porPeriodo returns only periods that have rows.
 * grafico fills the gaps by looking each start from periodos up in a hash keyed by inicio, so both
 * must produce the same first-day dates. janela hands the chart window a closure that reruns both
 * on whatever range the user picks.
 */
#include "GraficosCaixa.h"

#include "DinheiroSql.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformGrafico.h"

#include <QSqlDatabase>
#include <QHash>
#include <QSqlQuery>

namespace GraficosCaixa {

namespace {

// How many date parts make up the period: year; year and month; year, month and day.
int partes(Periodo periodo)
{
    switch (periodo) {
    case Periodo::Anual:
        return 1;
    case Periodo::Mensal:
        return 2;
    case Periodo::Diario:
        return 3;
    }
    // This is reached only for a value outside the enum, and it falls back to yearly grouping.
    return 1;
}

}  // namespace

QList<LinhaCaixa> porPeriodo(const QString& conexao, Periodo periodo, const QDate& inicial, const QDate& final)
{
    static const QStringList extracoes{QStringLiteral("EXTRACT(YEAR FROM CAIXA_DATA)"),
                                       QStringLiteral("EXTRACT(MONTH FROM CAIXA_DATA)"),
                                       QStringLiteral("EXTRACT(DAY FROM CAIXA_DATA)")};
    // Takes the first one, two or three EXTRACT expressions. GROUP BY and ORDER BY refer to them
    // by position ("1, 2") instead of repeating them.
    const QStringList colunas = extracoes.mid(0, partes(periodo));
    QStringList posicoes;
    for (int i = 1; i <= colunas.size(); ++i)
        posicoes << QString::number(i);
    // Interest is added to its own side and nulls count as zero. Rows whose CAIXA_SAIDA is
    // negative are left out of both sums.
    const QString sql =
        QStringLiteral("SELECT %1, SUM(COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0)), "
                       "SUM(COALESCE(CAIXA_SAIDA, 0) + COALESCE(CAIXA_PJUROS, 0)) FROM CAIXA "
                       "WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim AND COALESCE(CAIXA_SAIDA, 0) >= 0 "
                       "GROUP BY %2 ORDER BY %2")
            .arg(colunas.join(QStringLiteral(", ")), posicoes.join(QStringLiteral(", ")));
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql,
                                     {{QStringLiteral("inicio"), inicial}, {QStringLiteral("fim"), final}});
    // HighPrecision lets the numeric sums reach DinheiroSql::ler without being rounded through
    // double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QList<LinhaCaixa> linhas;
    const int n = int(colunas.size());
    while (q.next()) {
        LinhaCaixa l;
        // Date parts that are not selected default to 1, so a monthly row starts on the 1st of its
        // month, matching periodos. The two sums follow the n date columns.
        l.inicio = QDate(q.value(0).toInt(), n > 1 ? q.value(1).toInt() : 1, n > 2 ? q.value(2).toInt() : 1);
        l.entradas = DinheiroSql::ler(q.value(n));
        l.saidas = DinheiroSql::ler(q.value(n + 1));
        linhas << l;
    }
    return linhas;
}

QString titulo(Periodo periodo)
{
    switch (periodo) {
    case Periodo::Anual:
        return QStringLiteral("Caixa Anual");
    case Periodo::Mensal:
        return QStringLiteral("Caixa Mensal");
    case Periodo::Diario:
        return QStringLiteral("Caixa Diário");
    }
    return {};
}

QString rotulo(Periodo periodo, const QDate& inicio)
{
    switch (periodo) {
    case Periodo::Anual:
        return inicio.toString(QStringLiteral("yyyy"));
    case Periodo::Mensal:
        return inicio.toString(QStringLiteral("MM/yyyy"));
    case Periodo::Diario:
        return inicio.toString(QStringLiteral("dd/MM"));
    }
    return {};
}

std::pair<QDate, QDate> intervaloInicial(Periodo periodo, const QDate& hoje)
{
    switch (periodo) {
    case Periodo::Anual:
        return {QDate(hoje.year() - 4, 1, 1), hoje};
    case Periodo::Mensal:
        // Goes back eleven months from the first of the current month. If today is in March, the
        // range starts on 1 April of the previous year, which makes twelve months including the
        // current one.
        return {QDate(hoje.year(), hoje.month(), 1).addMonths(-11), hoje};
    case Periodo::Diario:
        return {QDate(hoje.year(), hoje.month(), 1), hoje};
    }
    return {hoje, hoje};
}

QList<QDate> periodos(Periodo periodo, const QDate& inicial, const QDate& final)
{
    QList<QDate> inicios;
    if (!inicial.isValid() || !final.isValid() || final < inicial)
        return inicios;
    QDate d;
    switch (periodo) {
    case Periodo::Anual:
        // Yearly and monthly starts snap back to the first day, so a start date in the middle of a
        // period still yields that period.
        for (d = QDate(inicial.year(), 1, 1); d <= final; d = d.addYears(1))
            inicios << d;
        break;
    case Periodo::Mensal:
        for (d = QDate(inicial.year(), inicial.month(), 1); d <= final; d = d.addMonths(1))
            inicios << d;
        break;
    case Periodo::Diario:
        for (d = inicial; d <= final; d = d.addDays(1))
            inicios << d;
        break;
    }
    return inicios;
}

DadosGrafico grafico(Periodo periodo, const QDate& inicial, const QDate& final, const QList<LinhaCaixa>& linhas)
{
    DadosGrafico dados;
    // With no rows at all, the window gets no categories rather than an axis of zeros.
    if (linhas.isEmpty())
        return dados;
    QHash<QDate, LinhaCaixa> porInicio;
    for (const LinhaCaixa& l : linhas)
        porInicio.insert(l.inicio, l);
    SerieGrafico entradas{QStringLiteral("Entradas"), {}, SerieGrafico::Tipo::Barras, false, QColor(0x2E, 0x7D, 0x32)};
    SerieGrafico saidas{QStringLiteral("Saídas"), {}, SerieGrafico::Tipo::Barras, false, QColor(0xC6, 0x28, 0x28)};
    SerieGrafico saldo{QStringLiteral("Saldo do período"), {}, SerieGrafico::Tipo::Linha, false, QColor(0x6B, 0x2D, 0x5C)};
    const auto valor = [](SerieGrafico& serie, Dinheiro d) {
        serie.valores << d.toDouble();
        serie.textos << QStringLiteral("R$ ") + d.textoMilhares();
    };
    for (const QDate& inicio : periodos(periodo, inicial, final)) {
        // Periods without a row get a row with the right start and empty Dinheiro values.
        const LinhaCaixa l = porInicio.value(inicio, LinhaCaixa{inicio, {}, {}});
        dados.categorias << rotulo(periodo, inicio);
        valor(entradas, l.entradas);
        valor(saidas, l.saidas);
        valor(saldo, l.saldo());
    }
    dados.series = {entradas, saidas, saldo};
    return dados;
}

std::unique_ptr<TformGrafico> janela(Periodo periodo, const QDate& inicial, const QDate& final, QWidget* pai)
{
    // The closure captures only periodo and queries ConnectionNames::Banco on each call, so every
    // range change rereads the database.
    return std::make_unique<TformGrafico>(
        titulo(periodo),
        [periodo](const QDate& i, const QDate& f) { return grafico(periodo, i, f, porPeriodo(ConnectionNames::Banco, periodo, i, f)); },
        inicial, final, pai);
}

}  // namespace GraficosCaixa
