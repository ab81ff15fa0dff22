/*
 * Lays the pages of a report one below the other in a scroll area, at a zoom in pixels per
 * millimetre. Each page takes its height plus a 12-pixel gap, so page i (from 0) starts at i times
 * that step. Scroll ranges, tracking of the current page and painting all derive from that one
 * step. Zoom either follows a fit mode (page width or whole page), recomputed on every resize, or
 * a free factor set by the zoom buttons. Only pages that meet the repaint rectangle are drawn.
 */
#include "VisualizacaoPaginas.h"

#include "RelatorioDocumento.h"
#include "RelatorioPintura.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int espaco = 12;  // pixels around the pages
// Each zoom step multiplies or divides by 1.25; for example, 3 px/mm becomes 3.75 or 2.4.
constexpr qreal passoZoom = 1.25;
constexpr qreal mmPorPolegada = 25.4;

}  // namespace

VisualizacaoPaginas::VisualizacaoPaginas(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void VisualizacaoPaginas::setDocumento(std::shared_ptr<const RelatorioDocumento> documento, bool totalConhecido)
{
    m_documento = std::move(documento);
    m_totalConhecido = totalConhecido;
    m_atual = 1;
    // Reapplying the current zoom or fit mode also recomputes the scroll ranges for the new
    // document's page size and count.
    aplicarZoom(m_pixelsPorMm);
}

void VisualizacaoPaginas::atualizar(bool totalConhecido)
{
    m_totalConhecido = totalConhecido;
    atualizarBarras();
    viewport()->update();
}

int VisualizacaoPaginas::paginas() const
{
    return m_documento ? int(m_documento->paginas.size()) : 0;
}

QSizeF VisualizacaoPaginas::tamanhoPaginaMm() const
{
    // Without a document, the page is taken as 210×297 mm.
    return m_documento ? m_documento->pagina.fullRect(QPageLayout::Millimeter).size() : QSizeF(210, 297);
}

QSize VisualizacaoPaginas::tamanhoPagina() const
{
    const QSizeF mm = tamanhoPaginaMm();
    // At the default 3 px/mm, an A4 page is 630×891 pixels on screen.
    return QSize(qRound(mm.width() * m_pixelsPorMm), qRound(mm.height() * m_pixelsPorMm));
}

int VisualizacaoPaginas::alturaComEspaco() const
{
    return tamanhoPagina().height() + espaco;
}

int VisualizacaoPaginas::paginaAtual() const
{
    return std::clamp(m_atual, 1, std::max(1, paginas()));
}

void VisualizacaoPaginas::irParaPagina(int pagina)
{
    m_atual = std::clamp(pagina, 1, std::max(1, paginas()));
    rolarPara(m_atual);
    emit paginaAtualMudou();
}

void VisualizacaoPaginas::rolarPara(int pagina)
{
    // m_rolando marks the scroll as the program's own, so scrollContentsBy keeps m_atual instead
    // of recomputing it from the middle of the view.
    m_rolando = true;
    verticalScrollBar()->setValue((pagina - 1) * alturaComEspaco());
    m_rolando = false;
}

void VisualizacaoPaginas::aproximar()
{
    m_ajuste = Ajuste::Nenhum;
    aplicarZoom(m_pixelsPorMm * passoZoom);
}

void VisualizacaoPaginas::afastar()
{
    m_ajuste = Ajuste::Nenhum;
    aplicarZoom(m_pixelsPorMm / passoZoom);
}

void VisualizacaoPaginas::ajustarLargura()
{
    m_ajuste = Ajuste::Largura;
    aplicarZoom(m_pixelsPorMm);
}

void VisualizacaoPaginas::ajustarPagina()
{
    m_ajuste = Ajuste::Pagina;
    aplicarZoom(m_pixelsPorMm);
}

// Keeps the page at the middle of the view where it was.
void VisualizacaoPaginas::aplicarZoom(qreal fator)
{
    const int pagina = paginaAtual();
    const QSizeF mm = tamanhoPaginaMm();
    const QSize area = viewport()->size() - QSize(2 * espaco, 2 * espaco);
    // A fit mode overrides the factor passed in. For example, a 1000-pixel-wide viewport gives
    // (1000−24)/210 ≈ 4.65 px/mm for an A4 page in width mode.
    if (m_ajuste == Ajuste::Largura)
        fator = area.width() / mm.width();
    else if (m_ajuste == Ajuste::Pagina)
        fator = std::min(area.width() / mm.width(), area.height() / mm.height());
    // The zoom is held between 0.5 and 40 px/mm, so zooming out or in repeatedly stops at those
    // limits.
    m_pixelsPorMm = std::clamp(fator, 0.5, 40.0);
    atualizarBarras();
    rolarPara(pagina);
    viewport()->update();
}

void VisualizacaoPaginas::atualizarBarras()
{
    const QSize pagina = tamanhoPagina();
    const int largura = pagina.width() + 2 * espaco;
    // The height is one page step per page plus the bottom gap. An empty document counts as one
    // page, so the range stays valid.
    const int altura = std::max(1, paginas()) * alturaComEspaco() + espaco;
    horizontalScrollBar()->setRange(0, std::max(0, largura - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, altura - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void VisualizacaoPaginas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    aplicarZoom(m_pixelsPorMm);
}

void VisualizacaoPaginas::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_rolando || paginas() == 0)
        return;
    // Scrolled by the user: the page at the middle of the view.
    const int meio = verticalScrollBar()->value() + viewport()->height() / 2;
    m_atual = std::clamp(meio / alturaComEspaco() + 1, 1, paginas());
    emit paginaAtualMudou();
}

void VisualizacaoPaginas::paintEvent(QPaintEvent* event)
{
    if (!m_documento)
        return;
    QPainter painter(viewport());
    const QSize pagina = tamanhoPagina();
    const int x = std::max(espaco, (viewport()->width() - pagina.width()) / 2) - horizontalScrollBar()->value();
    const int topo = verticalScrollBar()->value();
    const int primeira = std::max(0, (topo + event->rect().top()) / alturaComEspaco());
    // The last page is bounded by paginas()−1, so an empty document paints nothing, and a growing
    // one paints only the pages that exist so far.
    const int ultima = std::min(paginas() - 1, (topo + event->rect().bottom()) / alturaComEspaco());
    // Painted at the screen's resolution and scaled, as it prints on paper.
    const qreal escala = m_pixelsPorMm / (viewport()->logicalDpiX() / mmPorPolegada);
    // The total is passed as 0 until the page count is known.
    const int total = m_totalConhecido ? paginas() : 0;
    for (int i = primeira; i <= ultima; ++i) {
        const QRect area(x, espaco + i * alturaComEspaco() - topo, pagina.width(), pagina.height());
        painter.fillRect(area.translated(3, 3), palette().shadow());
        painter.fillRect(area, Qt::white);
        painter.save();
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        painter.scale(escala, escala);
        RelatorioPintura::pintarPagina(painter, *m_documento, i, total);
        painter.restore();
    }
}
