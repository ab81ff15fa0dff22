/*
 * Sends the registry previews to one of two report holders and throws runtime_error when the
 * needed holder has not been created, rather than dereferencing it.
 */
#include "RelatoriosCadastros.h"

#include "Relatorio.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"

#include <stdexcept>

namespace {

Relatorio& relatorioCadastro()
{
    // The catalogue and document previews both go through this check on formModuloRelatorios.
    if (!formModuloRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    return *formModuloRelatorios->FastProjeto;
}

}  // namespace

void mostrarRelatorioCadastro(const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    mostrarRelatorio(relatorioCadastro(), modelo, proprios);
}

void mostrarDocumentoCadastro(const QString& modelo, double valor, const DatasetsDoRelatorio& proprios)
{
    mostrarDocumento(relatorioCadastro(), modelo, valor, proprios);
}

void mostrarRelatorioSalao(const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    // The salon list checks its own holder, formRelatorios, in the same way.
    if (!formRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    mostrarRelatorio(*formRelatorios->FastProjeto, modelo, proprios);
}
