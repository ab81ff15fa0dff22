/*
 * Places template bands on pages through a four-phase state machine (start, data loops, end,
 * done), one unit of work per passo() call. Each band is measured by RelatorioBandas into m_itens
 * relative to its own origin, then assentar() shifts those items to the current y and moves them
 * into the open page. novaPagina() and fecharPagina() frame every page with its page header, the
 * headers marked to repeat, and the page footer. Loops nest through iniciar/avancar/terminar
 * around a RelatorioPercurso, and texts cut by their boxes are recorded once per template object
 * and counted after that.
 */
#include "RelatorioPaginacao.h"

#include "Dataset.h"

#include <QLoggingCategory>

// Texts cut by their boxes, for whoever writes templates (QT_LOGGING_RULES="velora.relatorio.debug=true").
Q_LOGGING_CATEGORY(lcRelatorio, "velora.relatorio", QtWarningMsg)

namespace {

// A loop without a row band reserves no room after its headers.
qreal alturaLinha(const RelatorioSecao& s) { return s.linha ? s.linha->altura : 0; }

qreal largura(const QPageLayout& pagina)
{
    const QMarginsF margens = pagina.margins(QPageLayout::Millimeter);
    // The printable width in millimetres: paper width less the left and right margins.
    return pagina.fullRect(QPageLayout::Millimeter).width() - margens.left() - margens.right();
}

}  // namespace

RelatorioPaginacao::RelatorioPaginacao(RelatorioAvaliador& avaliador, const QPageLayout& pagina, Receptor receber, Modo modo)
    : m_avaliador(avaliador), m_modelo(avaliador.modelo()), m_receber(std::move(receber)), m_soContar(modo == Modo::Contagem),
      m_bandas(avaliador, largura(pagina), modo == Modo::Direto)
{
    const QRectF papel = pagina.fullRect(QPageLayout::Millimeter);
    const QMarginsF margens = pagina.margins(QPageLayout::Millimeter);
    m_esquerda = margens.left();
    m_topo = margens.top();
    m_largura = largura(pagina);
    // The footer is always laid at a fixed base; body bands may only reach m_limite above it. For
    // example, 297 mm paper, a 10 mm bottom margin and a 15 mm footer give a base of 287 and a
    // limit of 272.
    m_baseRodape = papel.height() - margens.bottom();
    m_limite = m_baseRodape - (m_modelo.rodapePagina ? m_modelo.rodapePagina->altura : 0);
}

bool RelatorioPaginacao::passo()
{
    switch (m_fase) {
    case Fase::Inicio:
        novaPagina();
        if (m_modelo.tituloRelatorio)
            colocar(*m_modelo.tituloRelatorio);
        m_fase = Fase::Secoes;
        return true;
    case Fase::Secoes:
        // A loop under way moves one row per call; when it has none left, its footer is placed and
        // the loop is dropped.
        if (m_secao) {
            if (!avancar(*m_secao)) {
                terminar(*m_secao);
                m_secao.reset();
            }
        } else if (m_proximaSecao < m_modelo.secoes.size()) {
            m_secao.emplace();
            // A loop with no rows has already placed its empty band inside iniciar, so it is
            // dropped at once; the index moves on either way.
            if (!iniciar(m_modelo.secoes[m_proximaSecao], *m_secao))
                m_secao.reset();
            ++m_proximaSecao;
        } else {
            m_fase = Fase::Fim;
        }
        return true;
    case Fase::Fim:
        // The summary goes after the last loop, then the final page is closed, which makes this
        // the only phase that returns false.
        if (m_modelo.resumo)
            colocar(*m_modelo.resumo);
        fecharPagina();
        m_fase = Fase::Pronto;
        return false;
    case Fase::Pronto:
        break;
    }
    return false;
}

void RelatorioPaginacao::tudo()
{
    while (passo()) {
    }
}

// --- bands on the page ----------------------------------------------------------------------

qreal RelatorioPaginacao::medirBanda(const RelatorioBanda& b, bool zebra)
{
    // In count mode only the height is worked out and no items are produced.
    return m_soContar ? m_bandas.altura(b) : m_bandas.preparar(b, m_itens, zebra);
}

// Places a band below the last one, on a new page when it does not fit (together with
// `seguinte` mm of what must follow it on the same page).
void RelatorioPaginacao::colocar(const RelatorioBanda& b, qreal seguinte, bool zebra)
{
    const qreal altura = medirBanda(b, zebra);
    // The 0.001 mm tolerance absorbs rounding. The m_temConteudo test keeps a band taller than the
    // page from breaking forever: on a page holding only its page header and repeated bands it is
    // placed anyway.
    if (m_y + altura + seguinte > m_limite + 0.001 && m_temConteudo) {
        novaPagina();
        medirBanda(b, zebra);  // page-dependent texts of the repeated bands are already placed
    }
    assentar(m_y);
    m_y += altura;
    m_temConteudo = true;
}

void RelatorioPaginacao::colocarSemQuebra(const RelatorioBanda& b)
{
    // Used for the page header and repeated bands: placed with no fit check, and without setting
    // m_temConteudo, so a page holding only these still counts as empty.
    const qreal altura = medirBanda(b, false);
    assentar(m_y);
    m_y += altura;
}

void RelatorioPaginacao::assentar(qreal y)
{
    if (m_soContar)
        return;
    for (RelatorioItem& item : m_itens) {
        // Items were measured from the band's origin; the left margin and y move them to page
        // position.
        item.area.translate(m_esquerda, y);
        if (item.corte)
            registrarCorte(item, m_prontas);
        m_pagina.itens.push_back(std::move(item));
    }
    m_itens.clear();
}

void RelatorioPaginacao::registrarCorte(const RelatorioItem& item, int pagina)
{
    // The first cut of an object records its page and text; every later one only raises its count.
    const auto [it, novo] = m_indiceCortes.try_emplace(item.objeto, m_cortes.size());
    if (!novo) {
        ++m_cortes[it->second].vezes;
        return;
    }
    RelatorioCorte c;
    c.sentido = *item.corte;
    c.pagina = pagina;
    c.linhaArquivo = item.objeto->linhaArquivo;
    c.banda = m_bandas.banda(item.objeto);
    c.texto = item.textoInteiro;
    c.fixo = item.objeto->tipo == RelatorioObjeto::Tipo::QrCode || item.objeto->texto.fixo();
    m_cortes.push_back(c);
    qCDebug(lcRelatorio).noquote() << m_modelo.titulo << c.descricao();
}

void RelatorioPaginacao::numerar(const RelatorioPagina& pagina, int indice, int total)
{
    for (const RelatorioItem& item : pagina.itens) {
        if (!item.variaveisDePagina)
            continue;
        // A copy with its numbers filled in is measured only to find cuts; the stored page is left
        // unchanged.
        RelatorioItem numerado = item;
        numerado.texto = RelatorioDocumento::numerar(item.texto, indice, total);
        m_bandas.medir(numerado);
        if (numerado.corte)
            registrarCorte(numerado, indice);
    }
}

void RelatorioPaginacao::novaPagina()
{
    if (m_paginaAberta)
        fecharPagina();
    m_paginaAberta = true;
    m_y = m_topo;
    m_temConteudo = false;
    if (m_modelo.cabecalhoPagina)
        colocarSemQuebra(*m_modelo.cabecalhoPagina);
    // Each repeated band is laid out under the group range it was pushed with, and the evaluator's
    // own range is put back afterwards.
    const std::optional<RelatorioAvaliador::Faixa> faixa = m_avaliador.faixa;
    for (const Repetido& r : m_repetidos) {
        m_avaliador.faixa = r.faixa;
        colocarSemQuebra(*r.banda);
    }
    m_avaliador.faixa = faixa;
}

void RelatorioPaginacao::fecharPagina()
{
    // A band that did not fit is laid out again on the next page, so its items can go.
    if (m_modelo.rodapePagina && !m_soContar) {
        m_bandas.preparar(*m_modelo.rodapePagina, m_itens, false);
        // The footer sits at the fixed base whatever m_y has reached.
        assentar(m_baseRodape - m_modelo.rodapePagina->altura);
    }
    m_paginaAberta = false;
    ++m_prontas;
    if (m_receber)
        m_receber(std::move(m_pagina));
    m_pagina = RelatorioPagina();
}

// --- data loops -----------------------------------------------------------------------------

bool RelatorioPaginacao::iniciar(const RelatorioSecao& s, Secao& em)
{
    RelatorioAvaliador::Fonte& f = m_avaliador.fonte(s.dataset);
    if (RelatorioAvaliador::quantidade(f) == 0) {
        if (s.vazio) {
            // The header asks for room for the empty band too, so the two stay on one page.
            if (s.cabecalho)
                colocar(*s.cabecalho, s.vazio->altura);
            colocar(*s.vazio);
        }
        return false;
    }
    em.secao = &s;
    // The row number is saved so a nested loop can restore its master's row number in terminar.
    em.numeroGuardado = m_avaliador.numeroLinha;
    em.repetidosAntes = m_repetidos.size();
    if (s.cabecalho) {
        // The header asks for room for one row so it is not left alone at the foot of a page.
        colocar(*s.cabecalho, alturaLinha(s));
        if (s.cabecalho->repetir)
            m_repetidos.push_back({&*s.cabecalho, std::nullopt});
    }
    // Details follow the master's current row, so the master moves along.
    em.percurso.emplace(m_avaliador, s, !s.detalhes.empty() && f.ds->state() == Dataset::State::Browse);
    return true;
}

bool RelatorioPaginacao::avancar(Secao& em)
{
    const RelatorioSecao& s = *em.secao;
    const auto abrirGrupo = [&](std::size_t g, const RelatorioAvaliador::Faixa& faixa) {
        if (const auto& cab = s.grupos[g].cabecalho) {
            m_avaliador.faixa = faixa;
            colocar(*cab, alturaLinha(s));
            if (cab->repetir)
                m_repetidos.push_back({&*cab, faixa});
            m_avaliador.faixa.reset();
        }
    };
    const auto linha = [&](int r) {
        // Row numbers shown to the template start at 1; zebra shading falls on odd indexes, the
        // second, fourth and so on.
        m_avaliador.numeroLinha = r + 1;
        colocar(*s.linha, 0, r % 2 == 1);
        for (const RelatorioSecao& d : s.detalhes)
            executar(d);
    };
    const auto fecharGrupo = [&](std::size_t g, const RelatorioAvaliador::Faixa& faixa) {
        // Pops the repeated header that abrirGrupo pushed for this group.
        if (!m_repetidos.empty() && s.grupos[g].cabecalho && s.grupos[g].cabecalho->repetir)
            m_repetidos.pop_back();
        if (s.grupos[g].rodape) {
            m_avaliador.faixa = faixa;
            colocar(*s.grupos[g].rodape);
            m_avaliador.faixa.reset();
        }
    };
    return em.percurso->passo(abrirGrupo, linha, fecharGrupo);
}

void RelatorioPaginacao::terminar(Secao& em)
{
    if (em.secao->rodape)
        colocar(*em.secao->rodape);
    // The source's row is set to -1 once the loop is over.
    em.percurso->fonte().linha = -1;
    // Truncating to the saved size drops the loop's own repeated header and any group headers
    // still open.
    m_repetidos.resize(em.repetidosAntes);
    m_avaliador.numeroLinha = em.numeroGuardado;
}

void RelatorioPaginacao::executar(const RelatorioSecao& s)
{
    // Nested loops are not spread over steps: a detail loop runs from start to finish here.
    Secao em;
    if (!iniciar(s, em))
        return;
    while (avancar(em)) {
    }
    terminar(em);
}
