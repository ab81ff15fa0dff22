#include "DatabaseError.h"

#include <QSqlError>
#include <QStringList>

namespace {
// Firebird status codes (gds numbers) that callers act on.
constexpr long long GdsDeadlock = 335544336;
constexpr long long GdsLockConflict = 335544345;
constexpr long long GdsUpdateConflict = 335544451;
constexpr long long GdsLockTimeout = 335544510;
constexpr long long GdsNoDup = 335544349;
constexpr long long GdsUniqueKeyViolation = 335544665;
constexpr long long GdsForeignKey = 335544466;
constexpr long long GdsNetworkError = 335544721;
constexpr long long GdsNetReadError = 335544726;
constexpr long long GdsNetWriteError = 335544727;
constexpr long long GdsLostDbConnection = 335544741;
constexpr long long GdsShutdown = 335544528;
constexpr long long GdsAttachmentShutdown = 335544856;
}  // namespace

DatabaseErrorKind DatabaseError::kindOfCodes(const QString& nativeCodes)
{
    bool deadlock = false;
    for (const QString& part : nativeCodes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        switch (part.trimmed().toLongLong()) {
        case GdsUpdateConflict:
            return DatabaseErrorKind::UpdateConflict;
        case GdsLockTimeout:
        case GdsLockConflict:
            return DatabaseErrorKind::LockTimeout;
        case GdsUniqueKeyViolation:
        case GdsNoDup:
            return DatabaseErrorKind::UniqueViolation;
        case GdsForeignKey:
            return DatabaseErrorKind::ForeignKey;
        case GdsNetworkError:
        case GdsNetReadError:
        case GdsNetWriteError:
        case GdsLostDbConnection:
        case GdsShutdown:
        case GdsAttachmentShutdown:
            return DatabaseErrorKind::ConnectionLost;
        case GdsDeadlock:
            deadlock = true;  // the secondary code says which kind of conflict
            break;
        default:
            break;
        }
    }
    return deadlock ? DatabaseErrorKind::Deadlock : DatabaseErrorKind::Other;
}

DatabaseError DatabaseError::fromSql(const QSqlError& error)
{
    QString technical = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (technical.isEmpty())
        technical = driver;
    else if (!driver.isEmpty() && !technical.contains(driver))
        technical += QLatin1Char(' ') + driver;

    const DatabaseErrorKind kind = kindOfCodes(error.nativeErrorCode());
    switch (kind) {
    case DatabaseErrorKind::UpdateConflict:
    case DatabaseErrorKind::Deadlock:
        return DatabaseError(QStringLiteral("Este registro foi alterado em outra estação ao mesmo tempo. "
                                            "Nada foi gravado; tente novamente."),
                             kind, technical);
    case DatabaseErrorKind::LockTimeout:
        return DatabaseError(QStringLiteral("Este registro está sendo alterado em outra estação. "
                                            "Aguarde alguns instantes e tente novamente."),
                             kind, technical);
    case DatabaseErrorKind::ConnectionLost:
        return DatabaseError(QStringLiteral("A conexão com o banco de dados foi perdida. "
                                            "Verifique a rede e o servidor e abra o programa novamente."),
                             kind, technical);
    default:
        return DatabaseError(technical, kind, technical);
    }
}
