#pragma once

#include "RelatorioBandas.h"
#include "RelatorioPercurso.h"

#include <QPageLayout>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// Places the bands of a template on pages, a step at a time so that a caller can show the first
// pages before the last are laid out: the report title, then each data loop one row (with its
// details) a step, then the summary. A page goes to the receiver as soon as it is complete, with
// its page footer; pages with page numbers get them when painted.
class RelatorioPaginacao {
public:
    using Receptor = std::function<void(RelatorioPagina&& pagina)>;

    enum class Modo {
        Documento,  // pages kept by the receiver
        Direto,     // pages painted and let go: texts keep their shaped glyphs for the painter
        Contagem,   // pages only counted: only what stretches a band is worked out, pages come empty
    };

    RelatorioPaginacao(RelatorioAvaliador& avaliador, const QPageLayout& pagina, Receptor receber, Modo modo = Modo::Documento);

    // One step; false once the last page has gone to the receiver.
    bool passo();
    void tudo();
    int paginasProntas() const { return m_prontas; }

    // Texts with page numbers of page `indice` of `total`, measured with their numbers.
    void numerar(const RelatorioPagina& pagina, int indice, int total);
    // Texts cut by their boxes, one entry per template object, in the order met.
    const std::vector<RelatorioCorte>& cortes() const { return m_cortes; }

private:
    struct Repetido {
        const RelatorioBanda* banda;
        std::optional<RelatorioAvaliador::Faixa> faixa;
    };

    // A data loop under way.
    struct Secao {
        const RelatorioSecao* secao = nullptr;
        std::optional<RelatorioPercurso> percurso;
        int numeroGuardado = 0;
        std::size_t repetidosAntes = 0;
    };

    void colocar(const RelatorioBanda& b, qreal seguinte = 0, bool zebra = false);
    void colocarSemQuebra(const RelatorioBanda& b);
    qreal medirBanda(const RelatorioBanda& b, bool zebra);
    void assentar(qreal y);
    void registrarCorte(const RelatorioItem& item, int pagina);
    void novaPagina();
    void fecharPagina();

    // false when the loop has no rows (its empty band, if any, is placed).
    bool iniciar(const RelatorioSecao& s, Secao& em);
    bool avancar(Secao& em);
    void terminar(Secao& em);
    void executar(const RelatorioSecao& s);

    enum class Fase { Inicio, Secoes, Fim, Pronto };

    RelatorioAvaliador& m_avaliador;
    const RelatorioModelo& m_modelo;
    Receptor m_receber;
    bool m_soContar;
    qreal m_esquerda = 0;
    qreal m_topo = 0;
    qreal m_largura = 0;
    qreal m_limite = 0;
    qreal m_baseRodape = 0;
    RelatorioBandas m_bandas;

    Fase m_fase = Fase::Inicio;
    std::size_t m_proximaSecao = 0;
    std::optional<Secao> m_secao;  // the top-level loop under way
    RelatorioPagina m_pagina;
    bool m_paginaAberta = false;
    int m_prontas = 0;
    std::vector<RelatorioItem> m_itens;
    std::vector<Repetido> m_repetidos;
    qreal m_y = 0;
    bool m_temConteudo = false;
    std::vector<RelatorioCorte> m_cortes;
    std::unordered_map<const RelatorioObjeto*, std::size_t> m_indiceCortes;  // in m_cortes
};
