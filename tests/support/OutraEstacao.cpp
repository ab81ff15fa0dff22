#include "OutraEstacao.h"

#include "QueryFunctions.h"
#include "RetratoBanco.h"

#include <QSqlError>

// Clones the main connection under its own name, so statements run in a separate session. exec
// forwards them to RetratoBanco::executar.
OutraEstacao::OutraEstacao(const QString& nome) : m_nome(nome)
{
    db = QSqlDatabase::cloneDatabase(QSqlDatabase::database(ConnectionNames::Banco), m_nome);
    if (!db.open())
        preparo = Resultado::falha(QStringLiteral("outra estação: ") + db.lastError().text());
}

OutraEstacao::~OutraEstacao()
{
    // Every handle must be released before removeDatabase, or the connection is still in use when
    // it is removed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nome);
}

Resultado OutraEstacao::exec(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::executar(db, sql, params);
}
