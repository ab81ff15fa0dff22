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
    void commit();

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
};
