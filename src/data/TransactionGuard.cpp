#include "TransactionGuard.h"

#include "DatabaseError.h"
#include "SqlRunner.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlError>

namespace {
QSet<QString>& openGuards()
{
    // Connections belong to one thread each.
    thread_local QSet<QString> names;
    return names;
}

// The check of a commit whose answer was lost while the server could not be reached to look:
// run before the next work on the connection, so that work is not a blind repeat of it.
struct Pending {
    QString sql;
    QVariantMap params;
};
QHash<QString, Pending>& pendingChecks()
{
    thread_local QHash<QString, Pending> checks;
    return checks;
}

QString mensagemGravacaoAnteriorGuardada()
{
    return QStringLiteral("A gravação anterior, interrompida pela queda da conexão, chegou ao servidor e está guardada. "
                          "Confira antes de gravar de novo: nada mais foi gravado agora.");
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
    // A commit whose outcome is still unknown is looked for first (throws while the server is
    // away): found, this work is refused as the likely repeat of it.
    if (pendingChecks().contains(connectionName)) {
        const Pending pending = pendingChecks().value(connectionName);
        bool stored = false;
        try {
            stored = !SqlRunner::scalar(m_db, pending.sql, pending.params).isNull();
        } catch (const DatabaseError& e) {
            if (e.kind() == DatabaseErrorKind::ConnectionLost)
                throw;
        }
        pendingChecks().remove(connectionName);
        if (stored)
            throw DatabaseError(mensagemGravacaoAnteriorGuardada());
    }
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
            pendingChecks().insert(m_connectionName, {m_verifySql, m_verifyParams});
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
