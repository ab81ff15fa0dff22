#pragma once

#include "SchemaUpkeep.h"

// The start-up upkeep of the framework tables as the user sees it: the work of SchemaUpkeep,
// each warning of a failed step shown as a plain message.

// Creates every framework table that is missing.
void funcaoVerificarTabelasFrameWork();

// Runs the table check, then adds the columns that older databases lack.
void funcaoCorrigirBancoFramework();
