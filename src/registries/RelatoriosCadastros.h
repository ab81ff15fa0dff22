#pragma once

#include <QList>
#include <QString>

#include <utility>

class Dataset;

// Previews a catalogue template of the framework report holder formModuloRelatorios
// ("relatorios\modulo\ClientesLista.fr3") over the datasets as they are now; `extras` are the
// window's own report datasets ("fastClientesReceber" -> qClientesReceber). Errors of the
// engine (a missing template...) are thrown.
void mostrarRelatorioCadastro(const QString& modelo, const QList<std::pair<QString, Dataset*>>& extras = {});

// The same through the salon report holder formRelatorios ("relatorios\\ServicosLista.fr3").
void mostrarRelatorioSalao(const QString& modelo);
