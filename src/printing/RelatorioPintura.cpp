/*
 * Paints laid-out report pages in one of two ways: Pintor through a QPainter (screen, printer or
 * Qt's PDF writer) and PintorPdf straight into RelatorioPdf, both driven item by item by
 * percorrer(). AceitaEscritaPropria decides from the model whether the own writer can draw the
 * report: no charts, and only fonts it can embed. Pdf picks the path, owns the QSaveFile, paints
 * pages in order and commits the file in concluir(); without that commit the destructor discards
 * it. Lengths arrive in millimetres and each painter scales them to its device's units.
 */
#include "RelatorioPintura.h"

#include "Globais.h"
#include "RelatorioErro.h"
#include "RelatorioGrafico.h"
#include "RelatorioMedidas.h"
#include "RelatorioPdf.h"
#include "RelatorioPdfFonte.h"
#include "RelatorioQrCode.h"

#include <QHash>
#include <QPageLayout>
#include <QRawFont>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr qreal mmPorPolegada = 25.4;

// Where a line shaped when it was measured starts in its box, as drawText() places one line.
QPointF origemDaLinha(const RelatorioLinhaFormada& linha, Qt::Alignment alinhamento, const QRectF& area)
{
    QPointF origem = area.topLeft();
    if (alinhamento & Qt::AlignRight)
        origem.rx() += area.width() - linha.avanco;
    else if (alinhamento & Qt::AlignHCenter)
        origem.rx() += (area.width() - linha.avanco) / 2;
    if (alinhamento & Qt::AlignBottom)
        origem.ry() += area.height() - linha.altura;
    else if (alinhamento & Qt::AlignVCenter)
        origem.ry() += (area.height() - linha.altura) / 2;
    return origem;
}

// True when the line is wider or taller than its box; callers then clip to the box.
bool transborda(const RelatorioLinhaFormada& linha, const QRectF& area)
{
    return linha.avanco > area.width() || linha.altura > area.height();
}

// A picture scaled to fit its area, keeping its proportions, centred.
QRectF alvoDaImagem(const QSizeF& imagem, const QRectF& area)
{
    // Example: a 200 x 100 picture in a 100 x 100 area becomes 100 x 50, moved down by 25.
    QSizeF tamanho = imagem;
    tamanho.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.x() + (area.width() - tamanho.width()) / 2, area.y() + (area.height() - tamanho.height()) / 2, tamanho.width(),
                  tamanho.height());
}

// The dark modules of a QR code drawn one pixel a module, as squares filling `alvo`.
QList<QRectF> quadradosDoCodigo(const QImage& codigo, const QRectF& alvo)
{
    // Size of one module: a code 25 pixels wide filling 1000 dots gives 40. Each rectangle is one
    // module tall and r.width() modules wide.
    const qreal lado = alvo.width() / codigo.width();
    QList<QRectF> quadrados;
    for (const QRect& r : modulosEscuros(codigo))
        quadrados.append(QRectF(alvo.x() + r.x() * lado, alvo.y() + r.y() * lado, r.width() * lado, lado));
    return quadrados;
}

// Each item to the painter's drawing of its kind, in the page's order.
template <typename Pintor>
void percorrer(Pintor& pintor, const RelatorioPagina& pagina, int indice)
{
    for (const RelatorioItem& item : pagina.itens) {
        // Called before each item's drawing so a painter can flush work it is holding.
        pintor.antesDe(item);
        switch (item.tipo) {
        case RelatorioItem::Tipo::Texto:
            pintor.texto(item, indice);
            break;
        case RelatorioItem::Tipo::Linha:
            pintor.linha(item);
            break;
        case RelatorioItem::Tipo::Retangulo:
            pintor.retangulo(item);
            break;
        case RelatorioItem::Tipo::Imagem:
            pintor.imagem(item);
            break;
        case RelatorioItem::Tipo::Grafico:
            pintor.grafico(item);
            break;
        }
    }
}

class Pintor {
public:
    Pintor(QPainter& p, int paginas) : m_p(p), m_paginas(paginas)
    {
        // Millimetres to device pixels: 1200 dpi gives about 47.24 pixels per millimetre.
        m_fx = p.device()->logicalDpiX() / 25.4;
        m_fy = p.device()->logicalDpiY() / 25.4;
        // Glyph positions from measuring are only reused when the device has the measuring
        // resolution and the painter no transform; otherwise texts are shaped again by drawText().
        m_resolucaoDasMedidas = p.device()->logicalDpiX() == int(RelatorioMedidas::resolucao) && p.transform().isIdentity();
    }

    void pintar(const RelatorioPagina& pagina, int indice)
    {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, true);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        percorrer(*this, pagina, indice);
        // Flushes glyphs still held from the last texts before the painter state is restored.
        m_lote.desenhar(m_p);
        m_p.restore();
    }

    // The glyphs gathered so far go before anything else is drawn over them.
    void antesDe(const RelatorioItem& item)
    {
        // Texts are not flushed here, so glyphs of neighbouring cells keep joining one batch.
        if (item.tipo != RelatorioItem::Tipo::Texto)
            m_lote.desenhar(m_p);
    }

    void texto(const RelatorioItem& item, int indice)
    {
        const RelatorioEstilo& e = *item.estilo;
        fundoEBordas(e, item.area);
        if (item.texto.isEmpty())
            return;
        m_p.setPen(e.cor);
        const QRectF area = px(RelatorioMedidas::areaDoTexto(e, item.area));
        // Measured single lines take the batched glyph path; anything else falls back to
        // drawText().
        if (item.linhaFormada && m_resolucaoDasMedidas) {
            glifos(*item.linhaFormada, e.cor, e.alinhamento, area);
            return;
        }
        // Glyphs held must be drawn first, so this text does not end up underneath them.
        m_lote.desenhar(m_p);
        // Page variables are filled in with this page's number and the page count.
        const QString t = item.variaveisDePagina ? RelatorioDocumento::numerar(item.texto, indice, m_paginas) : item.texto;
        m_p.setFont(e.fonte);
        m_p.drawText(area, RelatorioMedidas::flagsDoTexto(e), t);
    }

    void linha(const RelatorioItem& item)
    {
        m_p.setPen(caneta(*item.estilo));
        m_p.drawLine(px(item.area.topLeft()), px(item.area.bottomRight()));
    }

    void retangulo(const RelatorioItem& item)
    {
        const RelatorioEstilo& e = *item.estilo;
        // A zero or negative radius draws as a plain box with its per-side borders.
        if (item.raio <= 0) {
            fundoEBordas(e, item.area);
            return;
        }
        m_p.setPen(e.bordas ? caneta(e) : QPen(Qt::NoPen));
        m_p.setBrush(e.fundo.isValid() ? QBrush(e.fundo) : QBrush(Qt::NoBrush));
        // The radius is in millimetres, scaled on each axis by that axis's factor.
        m_p.drawRoundedRect(px(item.area), item.raio * m_fx, item.raio * m_fy);
        // Resets the brush so later shapes drawn by this painter are not filled with the
        // background.
        m_p.setBrush(Qt::NoBrush);
    }

    void imagem(const RelatorioItem& item)
    {
        const QRectF alvo = alvoDaImagem(item.imagem.size(), px(item.area));
        // Sharp pictures are drawn as vector modules; others as a scaled image.
        if (item.nitido)
            modulos(item.imagem, alvo);
        else
            m_p.drawImage(alvo, item.imagem);
    }

    void grafico(const RelatorioItem& item) { RelatorioGrafico::pintar(m_p, px(item.area), *item.grafico, m_fx); }

private:
    QRectF px(const QRectF& mm) const { return QRectF(mm.x() * m_fx, mm.y() * m_fy, mm.width() * m_fx, mm.height() * m_fy); }
    QPointF px(const QPointF& mm) const { return QPointF(mm.x() * m_fx, mm.y() * m_fy); }

    QPen caneta(const RelatorioEstilo& e) const
    {
        QPen pen(e.corBorda);
        // At least one device pixel wide, so thin borders stay visible.
        pen.setWidthF(std::max<qreal>(1, e.espessuraBorda * m_fx));
        // Flat caps end a line exactly at its endpoints, so borders of neighbouring cells do not
        // overlap past the corners.
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void fundoEBordas(const RelatorioEstilo& e, const QRectF& area)
    {
        // A cell with neither background nor borders returns before flushing, so batching goes on
        // across it.
        if (!e.fundo.isValid() && !e.bordas)
            return;
        m_lote.desenhar(m_p);
        const QRectF r = px(area);
        if (e.fundo.isValid())
            m_p.fillRect(r, e.fundo);
        if (!e.bordas)
            return;
        m_p.setPen(caneta(e));
        if (e.bordas & RelatorioEstilo::Esquerda)
            m_p.drawLine(r.topLeft(), r.bottomLeft());
        if (e.bordas & RelatorioEstilo::Topo)
            m_p.drawLine(r.topLeft(), r.topRight());
        if (e.bordas & RelatorioEstilo::Direita)
            m_p.drawLine(r.topRight(), r.bottomRight());
        if (e.bordas & RelatorioEstilo::Base)
            m_p.drawLine(r.bottomLeft(), r.bottomRight());
    }

    // A line shaped when it was measured, placed in its box as drawText() places one line.
    void glifos(const RelatorioLinhaFormada& linha, const QColor& cor, Qt::Alignment alinhamento, const QRectF& area)
    {
        const QPointF origem = origemDaLinha(linha, alinhamento, area);
        // A line that fits joins the batch; one that overflows is drawn on its own, as a clip
        // would cut the whole batch.
        if (!transborda(linha, area)) {
            for (const QGlyphRun& g : linha.glifos)
                m_lote.juntar(m_p, origem, g, cor);
            return;
        }
        m_lote.desenhar(m_p);
        m_p.save();
        // Intersected with any clip already set; save() and restore() drop it afterwards.
        m_p.setClipRect(area, Qt::IntersectClip);
        for (const QGlyphRun& g : linha.glifos)
            m_p.drawGlyphRun(origem, g);
        m_p.restore();
    }

    // Vector squares, one path so neighbouring modules leave no seams: a PDF keeps them sharp at
    // any resolution a reader renders it.
    void modulos(const QImage& codigo, const QRectF& alvo)
    {
        QPainterPath escuros;
        escuros.setFillRule(Qt::WindingFill);
        for (const QRectF& r : quadradosDoCodigo(codigo, alvo))
            escuros.addRect(r);
        m_p.save();
        // Antialiasing off so neighbouring squares meet without faint edges; the white fill clears
        // the whole target first.
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.fillRect(alvo, Qt::white);
        m_p.fillPath(escuros, Qt::black);
        m_p.restore();
    }

    // Glyphs of neighbouring cells in one font and colour drawn as one run: a PDF writes a text
    // object, its font and its colour once per run rather than once per cell.
    class Lote {
    public:
        // Positions are stored already shifted by `origem`, so the batch draws at (0, 0).
        void juntar(QPainter& p, const QPointF& origem, const QGlyphRun& g, const QColor& cor)
        {
            // A run carrying underline, overline, strike-out or right-to-left flags is drawn at
            // once after the batch.
            if (g.flags() != QGlyphRun::GlyphRunFlags()) {  // decorations and direction as the run has them
                desenhar(p);
                p.setPen(cor);
                p.drawGlyphRun(origem, g);
                return;
            }
            const QRawFont fonte = g.rawFont();
            // A new font or colour flushes the batch; the first run of an empty batch sets both.
            if (!m_glifos.isEmpty() && (cor != m_cor || fonte != m_fonte))
                desenhar(p);
            if (m_glifos.isEmpty()) {
                m_fonte = fonte;
                m_cor = cor;
            }
            // On whole dots (1/1200 in): a PDF writes such a position in a few digits, not ten.
            m_glifos.append(g.glyphIndexes());
            // Example: a glyph at 12.4 in a box starting at 1000.3 is stored at 1013.
            for (const QPointF& posicao : g.positions())
                m_posicoes.append(QPointF(std::round(posicao.x() + origem.x()), std::round(posicao.y() + origem.y())));
        }

        void desenhar(QPainter& p)
        {
            if (m_glifos.isEmpty())
                return;
            QGlyphRun run;
            run.setRawFont(m_fonte);
            run.setGlyphIndexes(m_glifos);
            run.setPositions(m_posicoes);
            p.setPen(m_cor);
            // Positions are absolute, so the run is drawn at the origin.
            p.drawGlyphRun(QPointF(0, 0), run);
            m_glifos.clear();
            m_posicoes.clear();
        }

    private:
        QRawFont m_fonte;
        QColor m_cor;
        QList<quint32> m_glifos;
        QList<QPointF> m_posicoes;
    };

    QPainter& m_p;
    Lote m_lote;
    int m_paginas;
    qreal m_fx = 1;
    qreal m_fy = 1;
    // Set once in the constructor from the device's resolution and transform.
    bool m_resolucaoDasMedidas = false;  // glyphs shaped for measuring draw as they are
};

// The same pages through our own PDF writer: glyphs shaped once go to the file as they are,
// with no painter in between.
class PintorPdf {
public:
    // Units are dots of 1/1200 inch, fixed by RelatorioPdf, so measured glyphs are always reused.
    PintorPdf(RelatorioPdf& pdf, int paginas) : m_pdf(pdf), m_paginas(paginas) {}

    void pintar(const RelatorioPagina& pagina, int indice) { percorrer(*this, pagina, indice); }

    // Nothing is held between items, so nothing needs flushing.
    void antesDe(const RelatorioItem&) {}

    void texto(const RelatorioItem& item, int indice)
    {
        const RelatorioEstilo& e = *item.estilo;
        fundoEBordas(e, item.area);
        if (item.texto.isEmpty())
            return;
        const QRectF area = px(RelatorioMedidas::areaDoTexto(e, item.area));
        if (item.linhaFormada) {
            glifos(*item.linhaFormada, origemDaLinha(*item.linhaFormada, e.alinhamento, area), e.cor, area);
            return;
        }
        // Texts shaped only now: wrapped or broken lines, and page numbers (each met once, so
        // not remembered with the lines that repeat).
        if (item.variaveisDePagina) {
            // The numbered text is shaped for the box and placed from its top-left corner.
            const QString t = RelatorioDocumento::numerar(item.texto, indice, m_paginas);
            glifos(m_medidas.formarNaCaixa(e, area.size(), t), area.topLeft(), e.cor, area);
        } else if (const auto linha = m_medidas.linhaUnica(e, item.texto)) {
            glifos(*linha, origemDaLinha(*linha, e.alinhamento, area), e.cor, area);
        } else {
            glifos(m_medidas.formarNaCaixa(e, area.size(), item.texto), area.topLeft(), e.cor, area);
        }
    }

    void linha(const RelatorioItem& item)
    {
        m_pdf.linha(px(item.area.topLeft()), px(item.area.bottomRight()), espessura(*item.estilo), item.estilo->corBorda);
    }

    void retangulo(const RelatorioItem& item)
    {
        const RelatorioEstilo& e = *item.estilo;
        if (item.raio <= 0) {
            fundoEBordas(e, item.area);
            return;
        }
        // Without borders the outline colour is an invalid QColor, which RelatorioPdf takes as no
        // outline.
        m_pdf.retanguloArredondado(px(item.area), item.raio * f, item.raio * f, e.fundo, espessura(e), e.bordas ? e.corBorda : QColor());
    }

    void imagem(const RelatorioItem& item)
    {
        const QRectF alvo = alvoDaImagem(item.imagem.size(), px(item.area));
        if (!item.nitido) {
            m_pdf.imagem(item.imagem, alvo);
            return;
        }
        // White fills the target first, then the dark modules go as one shape.
        m_pdf.preencher(alvo, Qt::white);
        m_pdf.preencherRetangulos(quadradosDoCodigo(item.imagem, alvo), Qt::black);
    }

    // Reports with charts go through Qt's writer (escritaPropria()).
    void grafico(const RelatorioItem&) {}

private:
    // Dots per millimetre: 1200 / 25.4, about 47.24.
    static constexpr qreal f = RelatorioPdf::resolucao / mmPorPolegada;

    static QRectF px(const QRectF& mm) { return QRectF(mm.x() * f, mm.y() * f, mm.width() * f, mm.height() * f); }
    static QPointF px(const QPointF& mm) { return mm * f; }
    // At least one dot thick, like the painter path's one-pixel minimum.
    static qreal espessura(const RelatorioEstilo& e) { return std::max<qreal>(1, e.espessuraBorda * f); }

    void fundoEBordas(const RelatorioEstilo& e, const QRectF& area)
    {
        const QRectF r = px(area);
        if (e.fundo.isValid())
            m_pdf.preencher(r, e.fundo);
        // The thickness is only used by the borders the style turns on below.
        const qreal w = espessura(e);
        if (e.bordas & RelatorioEstilo::Esquerda)
            m_pdf.linha(r.topLeft(), r.bottomLeft(), w, e.corBorda);
        if (e.bordas & RelatorioEstilo::Topo)
            m_pdf.linha(r.topLeft(), r.topRight(), w, e.corBorda);
        if (e.bordas & RelatorioEstilo::Direita)
            m_pdf.linha(r.topRight(), r.bottomRight(), w, e.corBorda);
        if (e.bordas & RelatorioEstilo::Base)
            m_pdf.linha(r.bottomLeft(), r.bottomRight(), w, e.corBorda);
    }

    void glifos(const RelatorioLinhaFormada& linha, const QPointF& origem, const QColor& cor, const QRectF& area)
    {
        // The clip opens before the line's runs and closes after them, bracketing just this line.
        const bool recortar = transborda(linha, area);
        if (recortar)
            m_pdf.recortar(area);
        for (const QGlyphRun& g : linha.glifos) {
            m_pdf.glifos(g, origem, cor);
            // RelatorioPdf::glifos() gets glyphs only, so underlined runs get their bar here.
            if (g.underline())
                sublinhar(g, origem, cor);
        }
        if (recortar)
            m_pdf.soltarRecorte();
    }

    // The bar runs from the first glyph to the end of the last glyph's advance, under the baseline
    // by the font's underline position.
    void sublinhar(const QGlyphRun& g, const QPointF& origem, const QColor& cor)
    {
        const QList<QPointF> posicoes = g.positions();
        const QList<quint32> indices = g.glyphIndexes();
        if (posicoes.isEmpty())
            return;
        const QRawFont fonte = g.rawFont();
        const QList<QPointF> avancos = fonte.advancesForGlyphIndexes({indices.last()});
        // Example: glyphs at 0 and 500 with a last advance of 120 give a bar 620 long.
        const qreal fim = posicoes.last().x() + (avancos.isEmpty() ? 0 : avancos.first().x());
        const qreal espessura = std::max<qreal>(1, fonte.lineThickness());
        // The bar is centred on this line: it starts half its thickness above it.
        const qreal y = origem.y() + posicoes.first().y() + fonte.underlinePosition();
        m_pdf.preencher(QRectF(origem.x() + posicoes.first().x(), y - espessura / 2, fim - posicoes.first().x(), espessura), cor);
    }

    RelatorioPdf& m_pdf;
    int m_paginas;
    RelatorioMedidas m_medidas;
};

RelatorioErro erroDeGravacao(const QString& caminho)
{
    return RelatorioErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(caminho));
}

QPageLayout semMargens(const QPageLayout& pagina)
{
    // Keeps the page size and orientation but no margins, so item millimetres count from the
    // paper's edge.
    return QPageLayout(pagina.pageSize(), pagina.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// What our own writer draws: no charts, texts in faces it can embed as they are.
class AceitaEscritaPropria {
public:
    bool operator()(const RelatorioModelo& m)
    {
        // A band that is absent is accepted; every band of every section has to pass.
        return banda(m.cabecalhoPagina) && banda(m.tituloRelatorio) && banda(m.rodapePagina) && banda(m.resumo)
               && std::all_of(m.secoes.begin(), m.secoes.end(), [this](const RelatorioSecao& s) { return secao(s); });
    }

private:
    bool objeto(const RelatorioObjeto& o)
    {
        // Charts refuse the own writer.
        if (o.tipo == RelatorioObjeto::Tipo::Grafico)
            return false;
        // Other kinds, apart from texts and QR codes, are accepted without looking at fonts.
        if (o.tipo != RelatorioObjeto::Tipo::Texto && o.tipo != RelatorioObjeto::Tipo::QrCode)
            return true;
        const QString chave = o.estilo.fonte.key();
        auto it = m_fontes.constFind(chave);
        // Fonts are checked once per QFont::key() and the answer is kept in m_fontes.
        if (it == m_fontes.cend())
            it = m_fontes.insert(chave, fonteEscrita(o.estilo.fonte));
        return it.value();
    }

    static bool fonteEscrita(const QFont& fonte)
    {
        const QRawFont face = QRawFont::fromFont(fonte);
        // Faces without the TrueType tables RelatorioPdfFonte reads cannot be embedded.
        if (!RelatorioPdfFonte::embutivel(face))
            return false;
        // A bold or italic the family lacks is the regular face, thickened or slanted as Qt draws it.
        QFont simples = fonte;
        simples.setWeight(QFont::Normal);
        simples.setItalic(false);
        // If the regular face has the same head table as the requested bold or italic one, the
        // style would be synthesised, so the font is refused.
        return simples == fonte || QRawFont::fromFont(simples).fontTable("head") != face.fontTable("head");
    }

    bool banda(const std::optional<RelatorioBanda>& b)
    {
        return !b || std::all_of(b->objetos.begin(), b->objetos.end(), [this](const RelatorioObjeto& o) { return objeto(o); });
    }

    bool secao(const RelatorioSecao& s)
    {
        const auto grupo = [this](const RelatorioGrupo& g) { return banda(g.cabecalho) && banda(g.rodape); };
        // Details are sections themselves and are checked recursively, together with every group's
        // header and footer.
        return banda(s.cabecalho) && banda(s.linha) && banda(s.rodape) && banda(s.vazio) && std::all_of(s.grupos.begin(), s.grupos.end(), grupo)
               && std::all_of(s.detalhes.begin(), s.detalhes.end(), [this](const RelatorioSecao& d) { return secao(d); });
    }

    QHash<QString, bool> m_fontes;  // by QFont::key()
};

// A PDF through Qt's writer: whatever a painter draws.
struct PdfPintado {
    PdfPintado(QSaveFile& arquivo, const QString& titulo, const QPageLayout& pagina, int paginas) : pdf(&arquivo)
    {
        pdf.setTitle(titulo);
        pdf.setCreator(Globais::NomePrograma);
        // The writer's resolution equals the measuring resolution, which lets Pintor reuse
        // measured glyphs.
        pdf.setResolution(int(RelatorioMedidas::resolucao));
        pdf.setPageLayout(semMargens(pagina));
        // The Pintor exists only when the painter began; Pdf's constructor treats its absence as a
        // write error.
        if (painter.begin(&pdf))
            pintor.emplace(painter, paginas);
    }

    QPdfWriter pdf;
    QPainter painter;
    std::optional<Pintor> pintor;
};

// A PDF through our own writer.
struct PdfProprio {
    // The page size is taken in points, as RelatorioPdf::comecarPagina() expects it for every
    // page.
    PdfProprio(QSaveFile& arquivo, const QString& titulo, const QPageLayout& pagina, int paginas)
        : pdf(arquivo, titulo, Globais::NomePrograma), pintor(pdf, paginas), tamanho(pagina.fullRect(QPageLayout::Point).size())
    {
    }

    // Declared before pintor, which holds a reference to it, so it is built first.
    RelatorioPdf pdf;
    PintorPdf pintor;
    QSizeF tamanho;
};

}  // namespace

namespace RelatorioPintura {

void pintarPagina(QPainter& painter, const RelatorioDocumento& documento, int indice, int total)
{
    // A negative total means the document's own page count.
    Pintor(painter, total < 0 ? int(documento.paginas.size()) : total).pintar(documento.paginas.pagina(std::size_t(indice)), indice);
}

void gerarPdf(const RelatorioDocumento& documento, const QString& caminho)
{
    // Without a model the Qt writer is used.
    gerarPdf(documento, caminho, documento.modelo ? escritaPara(*documento.modelo) : Pdf::Escrita::Pintada);
}

void gerarPdf(const RelatorioDocumento& documento, const QString& caminho, Pdf::Escrita escrita)
{
    // Pages are painted in order and concluir() commits the file; an exception on the way leaves
    // it uncommitted.
    Pdf pdf(caminho, documento.titulo, documento.pagina, int(documento.paginas.size()), escrita);
    for (std::size_t i = 0; i < documento.paginas.size(); ++i)
        pdf.pintar(documento.paginas.pagina(i), int(i));
    pdf.concluir();
}

bool escritaPropria(const RelatorioModelo& modelo)
{
    return AceitaEscritaPropria()(modelo);
}

Pdf::Escrita escritaPara(const RelatorioModelo& modelo)
{
    return escritaPropria(modelo) ? Pdf::Escrita::Propria : Pdf::Escrita::Pintada;
}

// Only one of pintado and proprio is set, depending on the writing mode.
struct Pdf::Dados {
    explicit Dados(const QString& caminho) : arquivo(caminho) {}

    QSaveFile arquivo;
    std::optional<PdfPintado> pintado;
    std::optional<PdfProprio> proprio;
};

Pdf::Pdf(const QString& caminho, const QString& titulo, const QPageLayout& pagina, int paginas, Escrita escrita)
    : m(std::make_unique<Dados>(caminho))
{
    // Failing to open the file throws before any writer exists.
    if (!m->arquivo.open(QIODevice::WriteOnly))
        throw erroDeGravacao(caminho);
    if (escrita == Escrita::Propria) {
        m->proprio.emplace(m->arquivo, titulo, pagina, paginas);
        return;
    }
    m->pintado.emplace(m->arquivo, titulo, pagina, paginas);
    // The Qt writer's painter may fail to begin; that is reported like a write failure.
    if (!m->pintado->pintor)
        throw erroDeGravacao(caminho);
}

Pdf::~Pdf()
{
    if (m->pintado && m->pintado->painter.isActive())
        m->pintado->painter.end();
    // Ends a painter still active and cancels writing, so a Pdf that never reached a successful
    // concluir() leaves no file behind.
    m->arquivo.cancelWriting();
}

void Pdf::pintar(const RelatorioPagina& pagina, int indice)
{
    if (m->proprio) {
        // Each page of the own writer is framed by comecarPagina() and terminarPagina().
        m->proprio->pdf.comecarPagina(m->proprio->tamanho);
        m->proprio->pintor.pintar(pagina, indice);
        m->proprio->pdf.terminarPagina();
        return;
    }
    // Qt's writer opens the first page itself; each later page needs newPage().
    if (indice > 0)
        m->pintado->pdf.newPage();
    m->pintado->pintor->pintar(pagina, indice);
}

void Pdf::concluir()
{
    // Ending the painter writes the end of Qt's PDF; its result decides success like
    // RelatorioPdf::concluir().
    const bool escrito = m->proprio ? m->proprio->pdf.concluir() : m->pintado->painter.end();
    if (!escrito || !m->arquivo.commit())
        throw erroDeGravacao(m->arquivo.fileName());
}

void imprimir(const RelatorioDocumento& documento, QPrinter& printer)
{
    // Full page puts the painter's origin at the paper corner, matching the zero-margin layout.
    printer.setFullPage(true);
    printer.setPageLayout(semMargens(documento.pagina));
    // A name set on the printer already is left as it is.
    if (printer.docName().isEmpty())
        printer.setDocName(documento.titulo);
    const int total = int(documento.paginas.size());
    int primeira = 1;
    int ultima = total;
    // Example: with 10 pages, a range 3 to 0 prints 3 to 10, and 8 to 15 prints 8 to 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        primeira = std::max(1, printer.fromPage());
        ultima = std::min(total, printer.toPage() > 0 ? printer.toPage() : total);
    }
    QPainter painter;
    // Failing to begin throws with the printer's name.
    if (!painter.begin(&printer))
        throw RelatorioErro(QStringLiteral("Não foi possível imprimir em \"%1\".").arg(printer.printerName()));
    Pintor pintor(painter, total);
    for (int i = primeira; i <= ultima; ++i) {
        // Pages are 1-based here and 0-based in the document, hence i - 1.
        if (i > primeira)
            printer.newPage();
        pintor.pintar(documento.paginas.pagina(std::size_t(i - 1)), i - 1);
    }
    painter.end();
}

}  // namespace RelatorioPintura
