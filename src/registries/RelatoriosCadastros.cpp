#include "RelatoriosCadastros.h"

#include "Relatorio.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"

#include <stdexcept>

void mostrarRelatorioCadastro(const QString& modelo, const QList<std::pair<QString, Dataset*>>& extras)
{
    if (!formModuloRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    Relatorio& relatorio = *formModuloRelatorios->FastProjeto;
    for (const auto& [nome, dataset] : extras)
        relatorio.registrarDataset(nome, dataset);
    mostrarRelatorio(relatorio, modelo);
}

void mostrarRelatorioSalao(const QString& modelo)
{
    if (!formRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    mostrarRelatorio(*formRelatorios->FastProjeto, modelo);
}
