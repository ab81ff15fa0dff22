/*
 * Walks the rows of a section's dataset one step at a time, calling the open, row and close
 * callbacks around each group break. For each row it finds the outermost group whose key changed,
 * closes that group and every inner one with the dataset set on the previous row, then reopens
 * them and scans ahead to give each new group its row range. m_chaves holds the current key per
 * group and m_faixas its current range; one extra call after the last row closes every group.
 */
#include "RelatorioPercurso.h"

// m_linhas reads *m_fonte, which is declared, and so initialised, before it.
RelatorioPercurso::RelatorioPercurso(RelatorioAvaliador& avaliador, const RelatorioSecao& secao, bool navegar)
    : m_avaliador(&avaliador), m_secao(&secao), m_fonte(&avaliador.fonte(secao.dataset)), m_navegar(navegar),
      m_linhas(RelatorioAvaliador::quantidade(*m_fonte)), m_chaves(secao.grupos.size()), m_faixas(secao.grupos.size())
{
}

// Counts down from the innermost group to `desde`, so inner groups close before outer ones.
void RelatorioPercurso::fecharDesde(std::size_t desde, const Grupo& fechar)
{
    for (std::size_t g = m_secao->grupos.size(); g-- > desde;)
        fechar(g, m_faixas[g]);
}

// m_proxima is the row this call handles; rows 0 to n - 1 draw, row n closes every group with
// f.linha on the last row, and any later call only returns false. With no rows nothing opens or
// closes.
bool RelatorioPercurso::passo(const Grupo& abrir, const Linha& linha, const Grupo& fechar)
{
    RelatorioAvaliador::Fonte& f = *m_fonte;
    const int n = m_linhas;
    const int r = m_proxima;
    if (r >= n) {
        if (n > 0 && r == n) {
            f.linha = n - 1;
            fecharDesde(0, fechar);
            ++m_proxima;
        }
        return false;
    }
    ++m_proxima;
    const auto& grupos = m_secao->grupos;
    f.linha = r;
    // Only the current row moves the dataset; the look-ahead below sets f.linha alone.
    if (m_navegar)
        m_avaliador->mover(f, r);
    std::size_t mudou = grupos.size();
    // Row 0 always opens from the outermost group; otherwise the first group whose key differs
    // from the stored one decides where reopening starts.
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        if (r == 0 || m_avaliador->chave(grupos[g]) != m_chaves[g]) {
            mudou = g;
            break;
        }
    }
    // Groups close with f.linha on the previous row, their last, so closing callbacks see it.
    if (mudou < grupos.size() && r > 0) {
        f.linha = r - 1;
        fecharDesde(mudou, fechar);
        f.linha = r;
    }
    for (std::size_t g = mudou; g < grupos.size(); ++g) {
        m_chaves[g] = m_avaliador->chave(grupos[g]);
        // The group runs while this key and every outer key stay the same.
        int fim = r + 1;
        // Example: keys A, A, B for one group give the range [0, 2) on row 0; row 2 closes it on
        // row 1 and opens [2, 3).
        for (; fim < n; ++fim) {
            f.linha = fim;
            bool igual = true;
            for (std::size_t k = 0; k <= g && igual; ++k)
                igual = m_avaliador->chave(grupos[k]) == m_chaves[k];
            if (!igual)
                break;
        }
        f.linha = r;
        // The range keeps a pointer to the dataset and the end row is exclusive.
        m_faixas[g] = {&f, r, fim};
        abrir(g, m_faixas[g]);
    }
    // Every group has been opened or kept before the row's callback runs.
    linha(r);
    return true;
}

void RelatorioPercurso::tudo(const Grupo& abrir, const Linha& linha, const Grupo& fechar)
{
    while (passo(abrir, linha, fechar)) {
    }
}
