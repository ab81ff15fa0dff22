#pragma once

#include "RelatorioAvaliador.h"
#include "RelatorioMontagem.h"

#include <vector>

// The list of a template as a table for spreadsheets and CSV: the first data loop with a column
// header, walked as the pages print it, each text as a cell under its column.
class RelatorioListaTabela {
public:
    explicit RelatorioListaTabela(RelatorioAvaliador& avaliador) : m_avaliador(avaliador) {}

    RelatorioTabela montar();
    // Every list of the template, top to bottom; the report's summary goes with the first.
    QList<RelatorioTabela> todas();

private:
    RelatorioTabela montar(const RelatorioSecao& s, bool comResumo);
    RelatorioTabela porColunasDaLinha(const RelatorioSecao& s);
    RelatorioCelula valorDoTexto(const RelatorioObjeto& o);
    RelatorioCelula celula(const RelatorioObjeto& o);
    RelatorioCelula celula(const RelatorioExpressao& expressao, QString formato);
    QList<RelatorioCelula> textosDaBanda(const RelatorioBanda& b);
    QList<RelatorioCelula> titulosDoCabecalho(const RelatorioBanda& b);
    QList<QList<RelatorioCelula>> totaisDaBanda(const RelatorioBanda& b, const std::vector<const RelatorioObjeto*>& colunas);
    QList<RelatorioCelula> linhaDeTotais(const std::vector<const RelatorioObjeto*>& linha, const std::vector<const RelatorioObjeto*>& colunas);

    RelatorioAvaliador& m_avaliador;
};
