/*
 * Keeps a scratch list in a table of the temp connection through one owned Dataset, ordered by the
 * line-number column. esvaziar deletes every row with formBanco's TempoQuery and reopens the list.
 * adicionar numbers each line past the highest number present, and removerAtual deletes the
 * current line. total and linhas read all loaded rows by index. Each change emits mudou so that
 * views can refresh.
 */
#include "ListaDeLinhas.h"

#include "Dataset.h"
#include "QueryFunctions.h"
#include "TformBanco.h"

ListaDeLinhas::ListaDeLinhas(const QString& nome, const QString& tabela, const QString& campoNumero,
                             const QString& campoTotal, QObject* parent)
    : QObject(parent), m_tabela(tabela), m_campoNumero(campoNumero), m_campoTotal(campoTotal)
{
    m_dados = new Dataset(nome, this);
    m_dados->setConnectionName(ConnectionNames::ConexaoTemp);
    m_dados->setSchemaDatabase(SchemaDatabase::Temp);
    // Ordering by the number column returns the rows in the order they were added.
    m_dados->setDesignSql(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" ORDER BY ") + campoNumero);
    m_dados->restoreDesignSql();
}

void ListaDeLinhas::esvaziar()
{
    // The list is closed during the delete and reopened afterwards, so it shows the now-empty
    // table.
    m_dados->close();
    Dataset& limpar = *formBanco->TempoQuery;
    limpar.close();
    limpar.setSql(QStringLiteral("DELETE FROM ") + m_tabela + QLatin1Char(';'));
    limpar.clearParams();
    limpar.execSql();
    m_dados->open();
    emit mudou();
}

void ListaDeLinhas::adicionar(const QVariantMap& valores)
{
    if (!m_dados->isActive())
        m_dados->open();
    qlonglong numero = 0;
    const int campo = m_dados->fieldIndex(m_campoNumero);
    for (int linha = 0; linha < m_dados->recordCount(); ++linha)
        numero = qMax(numero, m_dados->valueAt(linha, campo).toLongLong());
    m_dados->append();
    // The number is set before the caller's values, so an entry for the same column in `valores`
    // replaces it.
    m_dados->setValue(m_campoNumero, numero + 1);
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        m_dados->setValue(v.key(), v.value());
    m_dados->post();
    m_dados->refresh();
    emit mudou();
}

void ListaDeLinhas::removerAtual()
{
    if (vazia())
        return;
    m_dados->remove();
    emit mudou();
}

bool ListaDeLinhas::vazia() const
{
    return !m_dados->isActive() || m_dados->isEmpty();
}

Dinheiro ListaDeLinhas::total() const
{
    // A closed list totals zero.
    if (!m_dados->isActive())
        return {};
    // Each line holds whole cents; adding them as Dinheiro keeps the sum exact.
    Dinheiro total;
    const int campo = m_dados->fieldIndex(m_campoTotal);
    for (int linha = 0; linha < m_dados->recordCount(); ++linha)
        total += Dinheiro::deDouble(m_dados->valueAt(linha, campo).toDouble());
    return total;
}

QList<QVariantMap> ListaDeLinhas::linhas() const
{
    QList<QVariantMap> todas;
    if (!m_dados->isActive())
        return todas;
    for (int linha = 0; linha < m_dados->recordCount(); ++linha) {
        QVariantMap valores;
        // Keys are field names, and every field is included, lookups as well.
        for (int campo = 0; campo < m_dados->fields().size(); ++campo)
            valores.insert(m_dados->fieldAt(campo).name, m_dados->valueAt(linha, campo));
        todas << valores;
    }
    return todas;
}
