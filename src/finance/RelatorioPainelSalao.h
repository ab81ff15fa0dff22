#pragma once

#include "PainelSalao.h"

#include <QString>

#include <memory>

class Dataset;
class QObject;
class Relatorio;

// The dashboard as a report ("relatorios\PainelSalao.fr3"), to preview, print and export like
// every list: the summary against a year before, the professionals, the services and the heat
// map, exactly the figures the window shows. They are written into a private in-memory
// database whose tables the report's datasets read.
class RelatorioPainelSalao {
public:
    RelatorioPainelSalao();
    ~RelatorioPainelSalao();

    // The template loaded with these figures, ready for showReport() or an export.
    Relatorio& preparar(const PainelSalao::Figuras& atual, const PainelSalao::Figuras& anterior);

private:
    void gravar(const PainelSalao::Figuras& atual, const PainelSalao::Figuras& anterior);

    QString m_conexao;
    std::unique_ptr<QObject> m_dono;  // the datasets
    std::unique_ptr<Relatorio> m_relatorio;
};
