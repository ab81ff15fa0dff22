/*
 * Builds a throwaway installation for the tests inside the temporary directory `dir`. The app
 * folder is redirected there, an empty embedded Firebird database is restored, and a
 * config-local.ini naming it is written. Then the database form is connected. Each failing step
 * leaves its reason in `erro` and skips the rest; the destructor removes the redirect.
 */
#include "ProgramaInstalado.h"

#include "AppFolder.h"
#include "TestDatabase.h"
#include "TformBanco.h"

#include <QFile>

ProgramaInstalado::ProgramaInstalado()
{
    AppFolder::redirect(dir.path());
    const QString origem = qEnvironmentVariable("VELORA_APP_DIR");
    // temp.db comes from the folder named by VELORA_APP_DIR.
    QFile::copy(origem + QStringLiteral("/temp.db"), dir.filePath(QStringLiteral("temp.db")));
    banco = dir.filePath(QStringLiteral("SALAO_DADOS.FDB"));

    if (!TestDatabase::restoreEmptyDatabase(TestDatabase::Engine::Embedded, banco, &erro))
        return;
    QFile ini(dir.filePath(QStringLiteral("config-local.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("config-local.ini");
        return;
    }
    ini.write(QStringLiteral("[Banco_Dados]\nDatabase=%1\nProtocol=firebird-embedded\n").arg(banco).toUtf8());
    ini.close();
    try {
        formBanco = new TformBanco(banco);
        formBanco->conectar();
        formBanco->qConfiguracoes->open();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
}

ProgramaInstalado::~ProgramaInstalado()
{
    delete formBanco;
    formBanco = nullptr;
    AppFolder::redirect({});
}
