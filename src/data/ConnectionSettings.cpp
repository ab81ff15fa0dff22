#include "ConnectionSettings.h"

#include "AppFolder.h"
#include "DatabaseError.h"
#include "FirebirdDriver.h"
#include "IniFile.h"

#include <QSqlError>

bool ConnectionSettings::isEmbedded() const
{
    return protocol.compare(QLatin1String(EmbeddedProtocol), Qt::CaseInsensitive) == 0;
}

int ConnectionSettings::portNumber() const
{
    bool ok = false;
    const int value = port.trimmed().toInt(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' não é um valor inteiro válido").arg(port));
    return value;
}

QString ConnectionSettings::defaultPassword()
{
    return IniFile(AppFolder::filePath(QStringLiteral("config-padrao.ini")))
        .readString(QLatin1String(Section), QStringLiteral("Password"));
}

ConnectionSettings ConnectionSettings::read(const IniFile& ini, const QString& defaultDatabase, const QString& defaultHost)
{
    ConnectionSettings s;
    s.hostName = defaultHost;
    const auto take = [&ini](const char* key, QString& target) {
        const QString value = ini.readString(QLatin1String(Section), QLatin1String(key));
        if (!value.isEmpty())
            target = value;
    };
    s.database = defaultDatabase;
    s.password = defaultPassword();
    take("Database", s.database);
    take("HostName", s.hostName);
    take("Password", s.password);
    take("Port", s.port);
    take("Protocol", s.protocol);
    take("User", s.user);
    return s;
}

namespace Connections {

QSqlDatabase addFirebird(const QString& connectionName, const ConnectionSettings& settings)
{
    FirebirdDriver::registrar();
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(FirebirdDriver::Name), connectionName);
    if (settings.isEmbedded()) {
        db.setDatabaseName(settings.database);
    } else {
        db.setHostName(settings.hostName);
        const int port = settings.portNumber();
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(settings.database);
    }
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    return db;
}

QSqlDatabase addSqlite(const QString& connectionName, const QString& fileName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(fileName);
    return db;
}

void open(QSqlDatabase& db)
{
    if (db.isOpen())
        return;
    if (!db.open())
        throw DatabaseError::fromSql(db.lastError());
}

bool isFirebird(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String(FirebirdDriver::Name);
}

}  // namespace Connections
