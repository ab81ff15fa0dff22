#include "TransactionGuard.h"

#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>

namespace {
QSet<QString>& openGuards()
{
    // Connections belong to one thread each.
    thread_local QSet<QString> names;
    return names;
}
}  // namespace

bool TransactionGuard::isActive(const QString& connectionName)
{
    return openGuards().contains(connectionName);
}

TransactionGuard::TransactionGuard(const QString& connectionName)
    : m_db(QSqlDatabase::database(connectionName, false)), m_connectionName(connectionName)
{
    if (!m_db.isOpen())
        throw DatabaseError(QStringLiteral("Sem conexão com o banco de dados."));
    if (!m_db.transaction())
        throw DatabaseError::fromSql(m_db.lastError());
    m_open = true;
    openGuards().insert(connectionName);
}

TransactionGuard::~TransactionGuard()
{
    if (m_open) {
        openGuards().remove(m_connectionName);
        m_db.rollback();
    }
}

void TransactionGuard::commit()
{
    if (!m_open)
        return;
    m_open = false;
    openGuards().remove(m_connectionName);
    if (!m_db.commit()) {
        const DatabaseError error = DatabaseError::fromSql(m_db.lastError());
        m_db.rollback();
        if (!error.commitUncertain() || m_verifySql.isEmpty())
            throw error;
        // The server was asked to commit but its answer was lost: look, on a connection taken again.
        bool stored = false;
        try {
            stored = !SqlRunner::scalar(m_db, m_verifySql, m_verifyParams).isNull();
        } catch (const DatabaseError& e) {
            if (e.kind() != DatabaseErrorKind::ConnectionLost)
                throw;
            throw error;
        }
        if (!stored)
            throw DatabaseError(QStringLiteral("A conexão com o banco de dados caiu durante a gravação, e nada foi gravado. "
                                               "A conexão já voltou: tente novamente."),
                                DatabaseErrorKind::ConnectionLost, error.technical());
    }
}

void TransactionGuard::verifyWith(const QString& sql, const QVariantMap& params)
{
    m_verifySql = sql;
    m_verifyParams = params;
}

QVariant TransactionGuard::executeRetrying(const QString& sql, const QVariantMap& params, int attempts)
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("A transação já foi encerrada."));
    // A row held past the lock timeout reads as a conflict too: stop before the user waits long.
    constexpr qint64 RetryBudgetMs = 8000;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int attempt = 1;; ++attempt) {
        try {
            return SqlRunner::scalar(m_db, sql, params);
        } catch (const DatabaseError& e) {
            // Read committed: the failed statement left the transaction usable, and trying it
            // again reads the row the other workstation committed.
            if (attempt >= attempts || e.kind() != DatabaseErrorKind::UpdateConflict || elapsed.elapsed() > RetryBudgetMs)
                throw;
        }
    }
}
