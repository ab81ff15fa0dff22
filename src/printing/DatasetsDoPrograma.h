#pragma once

#include "Relatorio.h"

class TformBanco;
class TformBancoExclusivo;

// Report datasets bound to the shared datasets of the data modules, found when a report is
// prepared (the holders exist before the data modules).
namespace DatasetsDoPrograma {

Relatorio::Resolvedor doBanco(Dataset* TformBanco::*dataset);
Relatorio::Resolvedor doSalao(Dataset* TformBancoExclusivo::*dataset);

}  // namespace DatasetsDoPrograma
