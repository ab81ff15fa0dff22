/*
 * Chooses how an account list filtered by due date is read in issue-date order, using probe
 * queries on the database. escolher first asks densa whether walking that order and testing each
 * account finds enough matches. If not, inicioCaminhada looks for the issue date at which the
 * accounts of the due-date range begin. That bound is added with the ":inicioCaminhada" parameter,
 * and the density probe runs again. FiltroContas::sql writes one due-date filter two ways: one the
 * due-date index can serve and one it cannot.
 */
#include "LeituraVencimento.h"

#include "LadoConta.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringList>

namespace {

const QString nomeInicio = QStringLiteral("inicioCaminhada");

bool limiteInferior(const ComparacaoVencimento& c)
{
    return c.operador.startsWith(QLatin1Char('>'));
}

// Joins "coluna operador valor" with AND, keeping only "<" and "<=" under soSuperiores: {">=",
// ":a"} and {"<", ":b"} then give "C < :b". When nothing is kept, the result is empty.
QString comparacoes(const QString& coluna, const QList<ComparacaoVencimento>& lista, bool soSuperiores)
{
    QStringList partes;
    for (const ComparacaoVencimento& c : lista)
        if (!soSuperiores || !limiteInferior(c))
            partes << QStringLiteral("%1 %2 %3").arg(coluna, c.operador, c.valor);
    return partes.join(QStringLiteral(" AND "));
}

// The values `sql` names: the driver refuses a value for a name the statement lacks.
QVariantMap usados(const QString& sql, const QVariantMap& params)
{
    QVariantMap r;
    // Keys may come with or without a leading colon, and the result uses the bare name. The \b
    // keeps ":inicio" from counting as used when the statement only has ":inicioCaminhada".
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString nome = it.key().startsWith(QLatin1Char(':')) ? it.key().mid(1) : it.key();
        if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(nome)))))
            r.insert(nome, it.value());
    }
    return r;
}

QSqlDatabase banco()
{
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

}  // namespace

// With condicao "A = 1", colunaVencimento "V" and {"<", "CURRENT_DATE"}, this gives "A = 1 AND V <
// CURRENT_DATE", or "A = 1 AND V + 0 < CURRENT_DATE" unindexed. With no condition and no
// comparisons it gives an empty string.
QString FiltroContas::sql(bool indexavel) const
{
    QStringList partes;
    if (!condicao.isEmpty())
        partes << condicao;
    // "+ 0" keeps the value and hides the column from the index.
    const QString coluna = indexavel ? colunaVencimento : colunaVencimento + QStringLiteral(" + 0");
    if (!vencimento.isEmpty())
        partes << comparacoes(coluna, vencimento, false);
    return partes.join(QStringLiteral(" AND "));
}

LeituraVencimento::LeituraVencimento(const LadoConta& lado) : LeituraVencimento(lado, Limites{}) {}

LeituraVencimento::LeituraVencimento(const LadoConta& lado, Limites limites)
    : m_tabela(lado.tabela), m_emissao(lado.coluna("DT_EMISSAO")), m_vencimento(lado.coluna("DT_VENCIMENTO")),
      m_limites(limites)
{
}

bool LeituraVencimento::percorre(const QString& colunaOrdem) const
{
    return colunaOrdem == m_emissao;
}

QString LeituraVencimento::ordem(bool descendente) const
{
    return QStringLiteral(" ORDER BY ") + m_emissao + (descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

LeituraVencimento::Consulta LeituraVencimento::escolher(const QString& indexavel, const QString& caminhada,
                                                        const QList<ComparacaoVencimento>& vencimento,
                                                        const QVariantMap& params, bool descendente) const
{
    if (densa(caminhada, {}, params, descendente))
        return {caminhada, params, Forma::Caminhada, false};
    const std::optional<QDate> inicio = inicioCaminhada(vencimento, params, descendente);
    // With no start date (no due date in range, more dates than datasMaximas, or no result row),
    // the indexed condition goes back unchanged.
    if (!inicio)
        return {indexavel, params, Forma::Indice, false};
    // A descending walk goes down from the start date, so its bound is "<="; an ascending walk
    // uses ">=".
    const QString desde = QStringLiteral(" AND %1 %2 :%3")
                              .arg(m_emissao, descendente ? QStringLiteral("<=") : QStringLiteral(">="), nomeInicio);
    QVariantMap comInicio = params;
    comInicio.insert(nomeInicio, *inicio);
    if (densa(caminhada, desde, comInicio, descendente))
        return {caminhada + desde, comInicio, Forma::Caminhada, true};
    return {indexavel + desde, comInicio, Forma::Indice, true};
}

bool LeituraVencimento::densa(const QString& condicao, const QString& inicio, const QVariantMap& params,
                              bool descendente) const
{
    // The first accounts of the walk, each tested: as many matches as a walk would meet.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 IIF(%2, 1, 0) AS ACHADA FROM %3 WHERE 1 = 1%4%5) "
                                       "WHERE ACHADA = 1")
                            .arg(m_limites.linhasSondadas)
                            .arg(condicao, m_tabela, inicio, ordem(descendente));
    // WHERE 1 = 1 lets the optional start bound begin with AND. With the defaults, the walk is
    // chosen when at least 125 of the first 500 accounts in walk order match.
    return SqlRunner::scalar(banco(), sql, usados(sql, params)).toInt() >= m_limites.achadasMinimas;
}

std::optional<QDate> LeituraVencimento::inicioCaminhada(const QList<ComparacaoVencimento>& vencimento,
                                                        const QVariantMap& params, bool descendente) const
{
    // Each due date in the range, the next one found from the last (">= D + 1": a strict
    // bound would read the whole last date again); of each, the first issue date in the
    // walk's direction through the due-and-issue index of that direction.
    const QString x = QStringLiteral("X.") + m_vencimento;
    // Only upper bounds go into the recursive step. Each next date is above the last one, so lower
    // bounds already met by the first date need no new test.
    const QString superiores = comparacoes(x, vencimento, true);
    const QString direcao = descendente ? QStringLiteral(" DESC") : QString();
    const QString sql =
        QStringLiteral(
            "WITH RECURSIVE DATAS (D, N) AS (SELECT MIN(%1), 1 FROM %2 X WHERE %3 UNION ALL "
            "SELECT (SELECT MIN(%1) FROM %2 X WHERE %1 >= DATAS.D + 1%4), DATAS.N + 1 FROM DATAS "
            "WHERE DATAS.D IS NOT NULL AND DATAS.N <= %5) "
            "SELECT %6((SELECT FIRST 1 X.%7 FROM %2 X WHERE %1 = DATAS.D ORDER BY %1%8, X.%7%8)), COUNT(DATAS.D) FROM DATAS")
            .arg(x, m_tabela, comparacoes(x, vencimento, false),
                 superiores.isEmpty() ? QString() : QStringLiteral(" AND ") + superiores)
            .arg(m_limites.datasMaximas)
            .arg(descendente ? QStringLiteral("MAX") : QStringLiteral("MIN"), m_emissao, direcao);
    QSqlQuery q = SqlRunner::prepare(banco(), sql, usados(sql, params));
    SqlRunner::exec(q);
    if (!q.next())
        return std::nullopt;
    // No due date at all lists nothing in any form; past the limit the walk may start anywhere.
    const int datas = q.value(1).toInt();
    // COUNT skips the NULL that ends the recursion. The step runs while N <= datasMaximas, so up
    // to datasMaximas + 1 dates are read; 367 with the default 366 means the range exceeds the
    // limit.
    if (datas == 0 || datas > m_limites.datasMaximas)
        return std::nullopt;
    // Ascending, this is the earliest first issue date over the range's due dates; descending, it
    // is the latest last issue date.
    return q.value(0).toDate();
}
