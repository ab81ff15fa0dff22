#pragma once

#include "ConnectionSettings.h"
#include "HandOver.h"
#include "HandOverScript.h"

#include <QString>

#include <functional>

class IniFile;

// Asks the program to end once control is back in its event loop.
void solicitarTerminoPrograma();

// The program's end: the data modules go (closing their datasets), then every database
// connection still registered is closed and removed.
void fecharConexoes();

// The six keys of config-local.ini [Banco_Dados] as the creation offer and the connection
// settings window show them: empty keys take CaminhoBancoPadrao, 127.0.0.1, the default password,
// port 0, firebird-2.5 and SYSDBA.
ConnectionSettings chavesConexao(const IniFile& configLocal);

// First-run creation: the empty database backup restored with gbak into the configured
// database, by the hand-over script that stops this program and starts it again.
struct CriacaoBanco {
    QString usuario;
    QString senha;
    QString servidor;
    QString porta;
    QString banco;   // database file (on the server when not embedded)
    QString backup;  // the empty backup beside the executable
    bool embutido = false;

    // From Banco_Dados of config-local.ini (see chavesConexao).
    static CriacaoBanco daConfiguracao(const IniFile& configLocal);
    // The database a connection reaches (backup, restore and status name it by destino()).
    static CriacaoBanco daConexao(const ConnectionSettings& conexao);

    // Embedded: the file itself; server: HOST:DATABASE, or HOST/PORT:DATABASE for a port above 0.
    QString destino() const;

    // Embedded: where gbak restores, and the name that file takes once gbak has finished.
    QString restaurando() const;
    QString restaurado() const;

    // gbak creates the database from the backup; user and password travel in the environment.
    // Embedded, it restores into restaurando() and renames that to restaurado() on success.
    HandOverScript script() const;

    // Before the script runs: removes what an interrupted creation left and an empty
    // (zero-byte) embedded database file.
    void prepararArquivos() const;

    // The operation the script's outcome names, and the reason a creation's outcome gives for
    // its failure (empty when `resultado` is no failed creation).
    static constexpr const char* Operacao = "criacao-banco";
    static QString falhaEm(const HandOver::Outcome& resultado);
};

// CaminhoBancoPadrao's empty backup: its ".FDB" ending replaced by "_VAZIO.fbk".
QString caminhoBackupVazio(const QString& caminhoBanco);

// The start-up connection check: refuses an app folder it cannot write and a config-local.ini
// that is no ini file; puts a finished first-run restore in place after checking it; creates
// formBanco and connects it. On failure it explains the cause, opens the connection settings
// or offers the first-run creation, requests the program's end through `terminar` and stops
// the start-up with a silent abort. `falhaAnterior` is what the hand-over just before this
// start reported as its failure (empty: none): with no database it is the reason the creation
// failed, said in place of offering the creation again.
void chamarConexaoBanco(const std::function<void()>& terminar = solicitarTerminoPrograma,
                        const QString& falhaAnterior = {});
