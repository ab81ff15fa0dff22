/*
 * Wraps a data-module member in a resolver that reads it only when called, returning null while
 * that module does not exist.
 */
#include "DatasetsDoPrograma.h"

#include "TformBanco.h"
#include "TformBancoExclusivo.h"

namespace DatasetsDoPrograma {

Relatorio::Resolvedor doBanco(Dataset* TformBanco::*dataset)
{
    return [dataset]() -> Dataset* { return formBanco ? formBanco->*dataset : nullptr; };
}

Relatorio::Resolvedor doSalao(Dataset* TformBancoExclusivo::*dataset)
{
    return [dataset]() -> Dataset* { return formBancoExclusivo ? formBancoExclusivo->*dataset : nullptr; };
}

}  // namespace DatasetsDoPrograma
