#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

// What went wrong, as far as a caller needs to tell: another workstation holds or changed the
// row, a unique or foreign key refused the write, or the connection is gone.
enum class DatabaseErrorKind {
    Other,
    UpdateConflict,   // the row was changed and committed by another transaction meanwhile
    LockTimeout,      // another workstation holds the row longer than the lock timeout
    Deadlock,
    UniqueViolation,
    ForeignKey,
    ConnectionLost,
    RowDeleted,       // the row was deleted by another workstation meanwhile
};

// A database failure or a refused value; carries a Portuguese text fit for the user and,
// where the engine gave one, its own text for the "Dados técnicos" line.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, DatabaseErrorKind kind = DatabaseErrorKind::Other,
                           const QString& technical = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind), m_technical(technical) {}

    // The error a driver reported: lock conflicts, deadlocks and lost connections get a
    // Portuguese text; anything else keeps the engine's text.
    static DatabaseError fromSql(const QSqlError& error);
    // The kind of the engine codes a driver put in QSqlError::nativeErrorCode() (comma-separated).
    static DatabaseErrorKind kindOfCodes(const QString& nativeCodes);
    // Listed with the codes of a commit whose answer the lost connection took with it: the
    // work may or may not be stored.
    static constexpr const char* CommitUncertainCode = "incerto";

    // The connection dropped while the commit was on its way: the work may be stored or not,
    // and is to be looked for before it is written again.
    bool commitUncertain() const { return m_commitUncertain; }
    // The text of a lost connection to `server` ("127.0.0.1/3050"; empty when embedded).
    static QString connectionLostText(const QString& server);

    QString message() const { return m_message; }
    DatabaseErrorKind kind() const { return m_kind; }
    QString technical() const { return m_technical.isEmpty() ? m_message : m_technical; }
    // Another workstation was in the way; the same work may succeed when tried again.
    bool isConcurrency() const
    {
        return m_kind == DatabaseErrorKind::UpdateConflict || m_kind == DatabaseErrorKind::LockTimeout
               || m_kind == DatabaseErrorKind::Deadlock;
    }

private:
    QString m_message;
    DatabaseErrorKind m_kind;
    QString m_technical;
    bool m_commitUncertain = false;
};
