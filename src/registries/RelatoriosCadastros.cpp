#include "RelatoriosCadastros.h"

#include "Relatorio.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"

#include <stdexcept>

void mostrarRelatorioCadastro(const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    if (!formModuloRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    mostrarRelatorio(*formModuloRelatorios->FastProjeto, modelo, proprios);
}

void mostrarRelatorioSalao(const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    if (!formRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    mostrarRelatorio(*formRelatorios->FastProjeto, modelo, proprios);
}
