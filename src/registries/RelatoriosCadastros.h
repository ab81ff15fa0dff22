#pragma once

#include "Relatorio.h"

#include <QString>

// Previews a catalogue template of the framework report holder formModuloRelatorios
// ("relatorios\modulo\ClientesLista.fr3") over the datasets as they are now, with `proprios`
// in place of the holder's datasets of the same names ("Clientes") or besides them
// ("fastClientesReceber"). Errors of the engine (a missing template...) are thrown.
void mostrarRelatorioCadastro(const QString& modelo, const DatasetsDoRelatorio& proprios = {});

// A document of formModuloRelatorios the same way, with "valorporextenso" the amount in words of `valor`.
void mostrarDocumentoCadastro(const QString& modelo, double valor, const DatasetsDoRelatorio& proprios = {});

// The same through the salon report holder formRelatorios ("relatorios\ServicosLista.fr3").
void mostrarRelatorioSalao(const QString& modelo, const DatasetsDoRelatorio& proprios = {});
