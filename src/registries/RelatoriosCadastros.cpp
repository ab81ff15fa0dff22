#include "RelatoriosCadastros.h"

#include "Relatorio.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"

#include <stdexcept>

namespace {

// Binds a window's datasets while one report is shown and the holder's bindings back after it,
// errors included.
class VinculosDeUmRelatorio {
public:
    VinculosDeUmRelatorio(Relatorio& relatorio, const DatasetsDoRelatorio& proprios) : m_relatorio(relatorio)
    {
        for (const auto& [nome, dataset] : proprios) {
            m_antes.append({nome, relatorio.resolvedor(nome)});
            relatorio.registrarDataset(nome, dataset);
        }
    }
    ~VinculosDeUmRelatorio()
    {
        for (const auto& [nome, resolvedor] : m_antes)
            m_relatorio.registrarDataset(nome, resolvedor);
    }
    VinculosDeUmRelatorio(const VinculosDeUmRelatorio&) = delete;
    VinculosDeUmRelatorio& operator=(const VinculosDeUmRelatorio&) = delete;

private:
    Relatorio& m_relatorio;
    QList<std::pair<QString, Relatorio::Resolvedor>> m_antes;
};

void mostrarCom(Relatorio& relatorio, const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    const VinculosDeUmRelatorio vinculos(relatorio, proprios);
    mostrarRelatorio(relatorio, modelo);
}

Relatorio& relatorioCadastro()
{
    if (!formModuloRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    return *formModuloRelatorios->FastProjeto;
}

}  // namespace

void mostrarRelatorioCadastro(const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    mostrarCom(relatorioCadastro(), modelo, proprios);
}

void mostrarDocumentoCadastro(const QString& modelo, double valor, const DatasetsDoRelatorio& proprios)
{
    Relatorio& relatorio = relatorioCadastro();
    const VinculosDeUmRelatorio vinculos(relatorio, proprios);
    mostrarDocumento(relatorio, modelo, valor);
}

void mostrarRelatorioSalao(const QString& modelo, const DatasetsDoRelatorio& proprios)
{
    if (!formRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    mostrarCom(*formRelatorios->FastProjeto, modelo, proprios);
}
