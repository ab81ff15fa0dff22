#include "TransactionGuard.h"

#include "DatabaseError.h"

#include <QSqlError>

TransactionGuard::TransactionGuard(const QString& connectionName)
    : m_db(QSqlDatabase::database(connectionName, false))
{
    if (!m_db.isOpen())
        throw DatabaseError(QStringLiteral("Sem conexão com o banco de dados."));
    if (!m_db.transaction())
        throw DatabaseError(m_db.lastError().text());
    m_open = true;
}

TransactionGuard::~TransactionGuard()
{
    if (m_open)
        m_db.rollback();
}

void TransactionGuard::commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (!m_db.commit()) {
        const QString error = m_db.lastError().text();
        m_db.rollback();
        throw DatabaseError(error);
    }
}
