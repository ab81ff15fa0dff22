#pragma once

#include "RelatorioAvaliador.h"

#include <functional>
#include <vector>

// Goes through the rows of a data loop as printed, one row a step: `abrir` before the first row
// of each group (outermost first), `linha` for the row, `fechar` after the last row of each group
// (innermost first), with the loop's dataset on the row concerned. `navegar` moves the dataset
// itself too (its details follow it).
class RelatorioPercurso {
public:
    using Grupo = std::function<void(std::size_t grupo, const RelatorioAvaliador::Faixa& faixa)>;
    using Linha = std::function<void(int linha)>;

    RelatorioPercurso(RelatorioAvaliador& avaliador, const RelatorioSecao& secao, bool navegar);

    // The next row; false once every row is done (the last groups closed).
    bool passo(const Grupo& abrir, const Linha& linha, const Grupo& fechar);
    void tudo(const Grupo& abrir, const Linha& linha, const Grupo& fechar);

    RelatorioAvaliador::Fonte& fonte() { return *m_fonte; }
    int linhas() const { return m_linhas; }

private:
    void fecharDesde(std::size_t desde, const Grupo& fechar);

    RelatorioAvaliador* m_avaliador;
    const RelatorioSecao* m_secao;
    RelatorioAvaliador::Fonte* m_fonte;
    bool m_navegar;
    int m_linhas = 0;
    int m_proxima = 0;
    std::vector<QString> m_chaves;
    std::vector<RelatorioAvaliador::Faixa> m_faixas;
};
