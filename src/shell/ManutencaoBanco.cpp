/*
 * Runs the SchemaUpkeep steps and shows each returned warning as its own plain message; an empty
 * list shows nothing.
 */
#include "ManutencaoBanco.h"

#include "MessageService.h"

namespace {

void mostrar(const QStringList& avisos)
{
    for (const QString& aviso : avisos)
        MessageService::showPlain(aviso);
}

}  // namespace

void funcaoVerificarTabelasFrameWork()
{
    mostrar(criarTabelasFrameworkFaltando());
}

void funcaoCorrigirBancoFramework()
{
    mostrar(repararBancoFramework());
}
