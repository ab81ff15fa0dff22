#pragma once

#include <QSqlDatabase>
#include <QVariant>
#include <QVariantMap>

// One transaction around a multi-statement operation: rolled back on destruction unless
// committed, so an exception half-way leaves nothing behind. Every dataset and statement on
// the same connection joins it while it lives.
class TransactionGuard {
public:
    explicit TransactionGuard(const QString& connectionName);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Throws DatabaseError when the server refuses the commit (the work is then rolled back).
    // When the connection drops while the commit is on its way, the work is looked for with
    // the statement given to verifyWith: found, the commit returns; not found, it throws a
    // lost connection (nothing stored, the same work can run again). Without one, or while
    // the server cannot be reached to look, the error says the work may be stored.
    void commit();

    // A SELECT that gives a row exactly when this transaction's work is stored (the code of a
    // row it inserted, a status it set); the last one given counts.
    void verifyWith(const QString& sql, const QVariantMap& params = {});

    // Runs one statement in this transaction and gives the first column of its row (RETURNING),
    // or null. When another workstation changed the same row meanwhile, the statement is tried
    // again on the row it committed, up to `attempts` times and a few seconds in all: for
    // atomic moves such as "SET SALDO = SALDO + :v" on rows several workstations write. Each
    // conflict means another workstation committed, so a busy row is retried many times rather
    // than given up; a row held past the lock timeout is not retried. Other failures throw.
    QVariant executeRetrying(const QString& sql, const QVariantMap& params = {}, int attempts = 50);

    QSqlDatabase database() const { return m_db; }

    // True while a guard is open on the connection.
    static bool isActive(const QString& connectionName);

private:
    QSqlDatabase m_db;
    QString m_connectionName;
    bool m_open = false;
    QString m_verifySql;
    QVariantMap m_verifyParams;
};
