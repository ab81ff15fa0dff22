#pragma once

#include <QString>

#include <functional>

class JanelaPesquisa;

// What the registry search benches share: one search path of a window, measured and explained.

// Chooses the field captioned `campo` and the order captioned `ordem` (empty: the order chooser
// as it is) as the user does, types `texto` and clicks Pesquisar; the first rows are painted.
void pesquisarNaJanela(JanelaPesquisa& janela, const QString& campo, const QString& texto, const QString& ordem = {});

// One path of `janela`: `acao` run three times (its best wall and CPU time until the first rows
// are painted), then the engine alone reading the first packet of the SQL it left, the plain
// loop over every row of it, and the engine's plan. Where the engine's first rows grow with the
// table, the engine reads past rows that do not match before the first packet is full.
void medirCaminho(JanelaPesquisa& janela, const QString& nome, const std::function<void()>& acao);

// medirCaminho of a search: field `campo`, text `texto`, order `ordem` (see pesquisarNaJanela).
void medirPesquisa(JanelaPesquisa& janela, const QString& nome, const QString& campo, const QString& texto,
                   const QString& ordem = {});
