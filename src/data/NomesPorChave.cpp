/*
 * Answers a key with one column of one table: from the cache first, then by a one-row query, and
 * past 256 cached keys by reading the whole key and result columns at once.
 */
#include "NomesPorChave.h"

#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Checked only on a cache miss, so the full read happens at the 257th different key.
constexpr int chavesAntesDeLerTudo = 256;

}  // namespace

NomesPorChave::NomesPorChave(QString conexao, QString tabela, QString chave, QString resultado)
    : m_conexao(std::move(conexao)), m_tabela(std::move(tabela)), m_chave(std::move(chave)), m_resultado(std::move(resultado))
{
}

QVariant NomesPorChave::valor(const QVariant& chave)
{
    if (chave.isNull() || !chave.isValid())
        return {};
    const QString texto = chave.toString();
    const auto lido = m_lidos.constFind(texto);
    if (lido != m_lidos.constEnd())
        return *lido;
    // After a full read every existing key is cached, so a miss means no such row.
    if (m_tudoLido)
        return {};
    // If the full read fails, this miss returns null and the next miss tries the full read again.
    if (m_lidos.size() >= chavesAntesDeLerTudo) {
        lerTudo();
        return m_lidos.value(texto);
    }
    try {
        QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(m_conexao, false),
                                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :chave").arg(m_resultado, m_tabela, m_chave),
                                         {{QStringLiteral("chave"), chave}});
        SqlRunner::exec(q);
        const QVariant v = q.next() ? q.value(0) : QVariant();
        // A key with no row is cached as null too, so it is asked only once; a failed query caches
        // nothing.
        m_lidos.insert(texto, v);
        return v;
    } catch (const DatabaseError&) {
        return {};
    }
}

void NomesPorChave::esquecer()
{
    m_lidos.clear();
    m_tudoLido = false;
}

void NomesPorChave::lerTudo()
{
    try {
        QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(m_conexao, false),
                                         QStringLiteral("SELECT %1, %2 FROM %3").arg(m_chave, m_resultado, m_tabela), {});
        SqlRunner::exec(q);
        m_lidos.clear();
        while (q.next())
            m_lidos.insert(q.value(0).toString(), q.value(1));
        m_tudoLido = true;
    } catch (const DatabaseError&) {
    }
}
