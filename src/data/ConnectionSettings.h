#pragma once

#include <QSqlDatabase>
#include <QString>

class IniFile;

// The [Banco_Dados] keys of config-local.ini.
struct ConnectionSettings {
    static constexpr const char* Section = "Banco_Dados";
    // Selects the embedded engine: no host, the database file opened in process.
    static constexpr const char* EmbeddedProtocol = "firebird-embedded";

    QString database;
    QString hostName = QStringLiteral("localhost");
    QString password;
    QString port = QStringLiteral("0");
    QString protocol = QStringLiteral("firebird-2.5");
    QString user = QStringLiteral("SYSDBA");
    // Key name of the password in the secret store (SenhaGuardada); empty: an older installation
    // that keeps `Password` in config-local.ini itself.
    QString chaveSenha;

    // The server's administrator: the connection of an installation not yet given a user of its own.
    bool usuarioAdministrador() const;

    bool isEmbedded() const;
    // Throws DatabaseError when Port is not a number.
    int portNumber() const;

    // Missing or empty keys take their defaults; with `ChaveSenha` the password comes from the
    // secret store (SenhaGuardada) and `Password` is not read; the default password comes from
    // config-padrao.ini in the app folder, never from the code. Connecting takes an empty
    // HostName as "localhost"; the settings window and the start-up failure path as "127.0.0.1".
    static ConnectionSettings read(const IniFile& localConfig, const QString& defaultDatabase,
                                   const QString& defaultHost = QStringLiteral("localhost"));
    static QString defaultPassword();
};

namespace Connections {

// Configures (does not open) a Firebird connection with the given settings.
QSqlDatabase addFirebird(const QString& connectionName, const ConnectionSettings& settings);

// Configures (does not open) a SQLite connection on the given file.
QSqlDatabase addSqlite(const QString& connectionName, const QString& fileName);

// Opens the connection; throws DatabaseError with the driver's text on failure.
void open(QSqlDatabase& db);

bool isFirebird(const QSqlDatabase& db);

}  // namespace Connections
