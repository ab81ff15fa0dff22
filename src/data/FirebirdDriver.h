#pragma once

#include <QSqlDriver>

#include <memory>

struct FirebirdAttachment;
class QSqlQuery;

// Our Qt SQL driver for Firebird, on the client library's C API; embedded and server alike.
//
// Transactions, chosen per statement:
// - inside beginTransaction()/commit (TransactionGuard): one read-write READ COMMITTED
//   record-version transaction that waits for locks up to the lock timeout;
// - otherwise a SELECT reads in the attachment's shared READ ONLY READ COMMITTED transaction
//   (renewed every few seconds, ended once its last cursor closes), so it costs no start and
//   commit of its own; such a transaction never holds back garbage collection, so a partly
//   read cursor may stay open;
// - any other statement runs and commits in a read-write transaction of its own, with its
//   RETURNING values read before that commit.
// Scaled NUMERIC/DECIMAL values travel as exact scaled integers: bound from text, integers or
// doubles (rounded to the column's scale), returned as double or, under
// QSql::HighPrecision, as exact decimal text. Errors carry the engine's status codes,
// comma-separated, in QSqlError::nativeErrorCode().
class FirebirdDriver : public QSqlDriver {
    Q_OBJECT
public:
    static constexpr const char* Name = "VELORA_FB";
    // Registers the driver under Name with QSqlDatabase (once per process).
    static void registrar();

    explicit FirebirdDriver(QObject* parent = nullptr);
    ~FirebirdDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    // Options: "LOCK_TIMEOUT=<seconds>" (default 5).
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QVariant handle() const override;

    // The engine's plan of a prepared statement ("PLAN (CLIENTES ORDER IDX_CLI_NOME)"); empty when
    // the query is not prepared on this driver.
    static QString plan(const QSqlQuery& prepared);

private:
    std::shared_ptr<FirebirdAttachment> m_attachment;
};
