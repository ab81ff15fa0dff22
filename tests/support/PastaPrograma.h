#pragma once

#include "TestDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary app folder for one test, AppFolder pointing at it while alive: `arquivos` copied
// from the built app folder ($VELORA_APP_DIR) and config-local.ini with the given text (none
// when it is null).
class PastaPrograma {
public:
    // config-padrao.ini, temp.db, logo.jpg and the Tahoma files.
    static QStringList arquivosDoPrograma();
    // config-local.ini of the embedded engine on the default database.
    static QString configEmbutido();
    // config-local.ini naming `banco` on `engine` (through the private test server for Server).
    static QString configDoBanco(TestDatabase::Engine engine, const QString& banco);

    explicit PastaPrograma(const QString& configLocal = configEmbutido(),
                           const QStringList& arquivos = arquivosDoPrograma());
    ~PastaPrograma();
    PastaPrograma(const PastaPrograma&) = delete;
    PastaPrograma& operator=(const PastaPrograma&) = delete;

    QString caminho(const QString& arquivo = {}) const;
    // False when the file could not be written.
    bool escrever(const QString& arquivo, const QByteArray& conteudo) const;
    QString ler(const QString& arquivo) const;

    // SALAO_DADOS_VAZIO.fbk of the build restored with gbak as SALAO_DADOS.FDB (through the
    // private test server for Engine::Server).
    Resultado restaurarBancoVazio(TestDatabase::Engine engine = TestDatabase::Engine::Embedded) const;
    // The same, with config-local.ini naming that database on that engine.
    Resultado instalarBancoVazio(TestDatabase::Engine engine);

    // The built app folder.
    static QString pastaConstruida();

private:
    QTemporaryDir m_dir;
};
