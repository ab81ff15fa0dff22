#pragma once

#include "Globais.h"
#include "ProgramVersion.h"

#include <QString>

// What the program says about itself in captions and messages.
namespace Programa {

// The maker's web address that ends the main window's caption.
inline QString enderecoWeb()
{
    return QStringLiteral("www.velorasistemas.com.br");
}

// Where users write for help.
inline QString emailSuporte()
{
    return QStringLiteral("suporte@velorasistemas.com.br");
}

// The program's page in the maker's site ("Página Inicial do Programa...").
inline QString paginaInicial()
{
    return QStringLiteral("https://") + enderecoWeb() + QStringLiteral("/softwares/?pagina=velora_salao");
}

// NomePrograma + " " + the executable's version + " - Mensagem".
inline QString tituloMensagem()
{
    return Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" - Mensagem");
}

}  // namespace Programa
