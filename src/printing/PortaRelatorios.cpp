/*
 * Builds an invisible report holder that owns its Relatorio and registers report datasets by name.
 * The datasets come from either data module through member pointers, which DatasetsDoPrograma
 * turns into the program's datasets when oferecer runs.
 */
#include "PortaRelatorios.h"

#include "DatasetsDoPrograma.h"

PortaRelatorios::PortaRelatorios(const QString& nome, const QString& titulo, QWidget* parent)
    : QWidget(parent), FastProjeto(new Relatorio(this))
{
    setObjectName(nome);
    setWindowTitle(titulo);
    FastProjeto->setObjectName(QStringLiteral("FastProjeto"));
}

void PortaRelatorios::oferecer(std::initializer_list<std::pair<const char*, Dataset* TformBanco::*>> datasets)
{
    for (const auto& [nome, dataset] : datasets)
        FastProjeto->registrarDataset(QLatin1String(nome), DatasetsDoPrograma::doBanco(dataset));
}

void PortaRelatorios::oferecer(std::initializer_list<std::pair<const char*, Dataset* TformBancoExclusivo::*>> datasets)
{
    for (const auto& [nome, dataset] : datasets)
        FastProjeto->registrarDataset(QLatin1String(nome), DatasetsDoPrograma::doSalao(dataset));
}
