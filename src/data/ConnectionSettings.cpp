/*
 * Reads the connection keys of config-local.ini and configures, then opens, Firebird or SQLite
 * connections. read layers defaults, the ini keys and the secret store. Connections::open turns a
 * driver failure into a DatabaseError. An attach that fails on the network is probed with a raw
 * TCP connection so the message can say why.
 */
#include "ConnectionSettings.h"

#include "AppFolder.h"
#include "DatabaseError.h"
#include "FirebirdDriver.h"
#include "IniFile.h"
#include "SenhaGuardada.h"

#include <QSqlError>
#include <QTcpSocket>

bool ConnectionSettings::isEmbedded() const
{
    return protocol.compare(QLatin1String(EmbeddedProtocol), Qt::CaseInsensitive) == 0;
}

bool ConnectionSettings::usuarioAdministrador() const
{
    // Surrounding spaces and case are ignored.
    return user.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
}

int ConnectionSettings::portNumber() const
{
    bool ok = false;
    // Spaces are trimmed; the default "0" gives 0, and addFirebird then leaves the port unset.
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
    // Only a non-empty ini value overrides, so an empty key keeps the default set before it.
    const auto take = [&ini](const char* key, QString& target) {
        const QString value = ini.readString(QLatin1String(Section), QLatin1String(key));
        if (!value.isEmpty())
            target = value;
    };
    s.database = defaultDatabase;
    // Read from config-padrao.ini on every call.
    s.password = defaultPassword();
    take("Database", s.database);
    take("HostName", s.hostName);
    take("Password", s.password);
    take("Port", s.port);
    take("Protocol", s.protocol);
    take("User", s.user);
    take("ChaveSenha", s.chaveSenha);
    // A ChaveSenha overrides any Password key. A store lacking that key yields an empty password.
    if (!s.chaveSenha.isEmpty())
        s.password = SenhaGuardada::ler(s.chaveSenha).value_or(QString());
    return s;
}

namespace {

constexpr int FirebirdDefaultPort = 3050;

// The client library says only that the network request failed; asking the port ourselves
// tells the user why.
QString causeOfNetworkFailure(const QString& host, int port)
{
    // Waits at most three seconds. A completed TCP connection means something listens on the port,
    // but the attach itself still failed.
    QTcpSocket probe;
    probe.connectToHost(host, quint16(port));
    if (probe.waitForConnected(3000))
        return QStringLiteral("o servidor recebeu a conexão mas não respondeu como servidor Firebird");
    switch (probe.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("conexão recusada");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("servidor não encontrado na rede");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("o servidor não respondeu a tempo");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("o servidor encerrou a conexão");
    default:
        // Every other socket error gets this generic cause.
        return QStringLiteral("a rede não alcança o servidor");
    }
}

}  // namespace

namespace Connections {

QSqlDatabase addFirebird(const QString& connectionName, const ConnectionSettings& settings)
{
    // The driver is registered before addDatabase asks for it by name.
    FirebirdDriver::registrar();
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(FirebirdDriver::Name), connectionName);
    if (settings.isEmbedded()) {
        // Embedded connections use only the file path; host and port are ignored.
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
    // An already open connection is left as is, so open is cheap to call repeatedly.
    if (db.isOpen())
        return;
    if (db.open())
        return;
    const DatabaseError erro = DatabaseError::fromSql(db.lastError());
    // A network failure while attaching is a server that was never reached, not a lost connection.
    if (erro.kind() == DatabaseErrorKind::ConnectionLost && !db.hostName().isEmpty()) {
        // A port of 0 means the server's default, which is also the port shown and probed.
        const int port = db.port() > 0 ? db.port() : FirebirdDefaultPort;
        // The message is rewritten but keeps the error's kind and technical text.
        throw DatabaseError(QStringLiteral("Não foi possível conectar ao servidor %1:%2: %3.")
                                .arg(db.hostName())
                                .arg(port)
                                .arg(causeOfNetworkFailure(db.hostName(), port)),
                            erro.kind(), erro.technical());
    }
    throw erro;
}

bool isFirebird(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String(FirebirdDriver::Name);
}

}  // namespace Connections
