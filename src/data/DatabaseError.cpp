/*
 * Turns a driver's QSqlError into a DatabaseError. kindOfCodes classifies the comma-separated
 * native codes against the Firebird status constants. fromSql then picks a Portuguese message by
 * kind and keeps the engine's text as the technical detail. Lost connections get their own text,
 * naming the server from the driver text. An extra CommitUncertainCode item among the codes marks
 * a commit whose outcome is unknown. When the codes give Other or UpdateConflict, the engine text
 * is also checked for a deleted row.
 */
#include "DatabaseError.h"

#include <QSqlError>
#include <QList>
#include <QStringList>

#include <ibase.h>  // the Firebird status codes callers act on, by name

namespace {
// The engine's texts of a write that met a row another transaction deleted and committed.
bool textOfDeletedRow(const QString& technical)
{
    // A case-insensitive substring test, consulted only when the codes gave Other or
    // UpdateConflict.
    return technical.contains(QLatin1String("cannot update erased record"), Qt::CaseInsensitive)
           || technical.contains(QLatin1String("record disappeared"), Qt::CaseInsensitive);
}
}  // namespace

DatabaseErrorKind DatabaseError::kindOfCodes(const QString& nativeCodes)
{
    QList<long long> codes;
    // An item that is not a number becomes 0 through toLongLong; the "incerto" marker, for
    // example, is read as 0.
    for (const QString& part : nativeCodes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes << part.trimmed().toLongLong();
    // True when any of the wanted codes appears in the list.
    const auto has = [&codes](std::initializer_list<long long> wanted) {
        for (long long w : wanted)
            if (codes.contains(w))
                return true;
        return false;
    };
    // A lock wait that timed out also lists the update conflict it would have been.
    if (has({isc_lock_timeout, isc_lock_conflict}))
        return DatabaseErrorKind::LockTimeout;
    // The checks run in this order, so the first matching group decides. Codes listing both a
    // unique violation and a lost connection count as UniqueViolation.
    if (has({isc_update_conflict}))
        return DatabaseErrorKind::UpdateConflict;
    if (has({isc_unique_key_violation, isc_no_dup}))
        return DatabaseErrorKind::UniqueViolation;
    if (has({isc_foreign_key}))
        return DatabaseErrorKind::ForeignKey;
    if (has({isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_shutdown, isc_att_shutdown}))
        return DatabaseErrorKind::ConnectionLost;
    if (has({isc_deadlock}))
        return DatabaseErrorKind::Deadlock;
    return DatabaseErrorKind::Other;
}

QString DatabaseError::connectionLostText(const QString& server)
{
    // An empty server, as for an embedded database, gets the text without a server name.
    const QString onde = server.isEmpty() ? QStringLiteral("Sem conexão com o banco de dados.")
                                          : QStringLiteral("Sem conexão com o servidor do banco de dados (%1).").arg(server);
    return onde + QStringLiteral(" Verifique a rede e se o servidor está ligado. O que foi digitado continua na janela: "
                                 "o programa conecta de novo sozinho, e a mesma ação funciona quando o servidor voltar.");
}

DatabaseError DatabaseError::fromSql(const QSqlError& error)
{
    const DatabaseErrorKind codeKind = kindOfCodes(error.nativeErrorCode());
    // A lost connection is handled before the text merge; its technical detail is the database
    // text alone, since the driver text carries the server name.
    if (codeKind == DatabaseErrorKind::ConnectionLost) {
        // Our driver names the server of a lost connection in the driver text.
        const QString server = error.driverText().trimmed();
        const QString technical = error.databaseText().trimmed();
        // The marker must appear as a whole comma-separated item, compared without trimming.
        if (!error.nativeErrorCode().split(QLatin1Char(',')).contains(QLatin1String(CommitUncertainCode)))
            return DatabaseError(connectionLostText(server), codeKind, technical);
        DatabaseError uncertain(
            (server.isEmpty() ? QStringLiteral("A conexão com o banco de dados caiu durante a gravação")
                              : QStringLiteral("A conexão com o servidor do banco de dados (%1) caiu durante a gravação").arg(server))
                + QStringLiteral(", e não foi possível saber se ela chegou a ser gravada. Confira o registro antes de gravar de novo."),
            codeKind, technical);
        // This is the only place the uncertain-commit flag is set.
        uncertain.m_commitUncertain = true;
        return uncertain;
    }
    QString technical = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // The driver text is used when the database text is empty, and is appended only when it is not
    // already contained. If both are empty, technical() falls back to the message.
    if (technical.isEmpty())
        technical = driver;
    else if (!driver.isEmpty() && !technical.contains(driver))
        technical += QLatin1Char(' ') + driver;

    DatabaseErrorKind kind = codeKind;
    // A deleted-row text turns Other or UpdateConflict into RowDeleted; all other kinds keep their
    // code.
    if ((kind == DatabaseErrorKind::Other || kind == DatabaseErrorKind::UpdateConflict) && textOfDeletedRow(technical))
        kind = DatabaseErrorKind::RowDeleted;
    switch (kind) {
    case DatabaseErrorKind::RowDeleted:
        return DatabaseError(QStringLiteral("Este registro foi excluído em outra estação. Nada foi gravado."), kind,
                             technical);
    case DatabaseErrorKind::UpdateConflict:
    // A deadlock is reported with the same concurrent-change text as an update conflict.
    case DatabaseErrorKind::Deadlock:
        return DatabaseError(QStringLiteral("Este registro foi alterado em outra estação ao mesmo tempo. "
                                            "Nada foi gravado; tente novamente."),
                             kind, technical);
    case DatabaseErrorKind::LockTimeout:
        return DatabaseError(QStringLiteral("Este registro está sendo alterado em outra estação. "
                                            "Aguarde alguns instantes e tente novamente."),
                             kind, technical);
    // UniqueViolation, ForeignKey, ConnectionLost without special text, and Other all show the
    // engine's own text as the message.
    default:
        return DatabaseError(technical, kind, technical);
    }
}
