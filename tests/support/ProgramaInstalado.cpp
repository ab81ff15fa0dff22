/*
 * Sets up a folder holding only temp.db and no config, installs the empty database, then creates
 * and connects formBanco and opens its settings; any failure text goes to erro.
 */
#include "ProgramaInstalado.h"

#include "TformBanco.h"

// banco reads pasta.caminho in the initializer list, which depends on pasta being declared before
// banco.
ProgramaInstalado::ProgramaInstalado(TestDatabase::Engine engine)
    : pasta(QString(), {QStringLiteral("temp.db")}), banco(pasta.caminho(QStringLiteral("SALAO_DADOS.FDB")))
{
    if (const Resultado r = pasta.instalarBancoVazio(engine); !r.ok()) {
        erro = r.erro();
        return;
    }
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
}
