/*
 * Measures and lays out report text in millimetres against a 1×1 reference image set to
 * `resolucao`, so font metrics do not depend on the screen or printer in use. paraPixels and
 * paraMm convert between millimetres and the reference's dots. Font metrics are cached per style,
 * elided strings and single-line layouts in size-bounded hashes. Every cache is keyed by the
 * style's address, so each entry relies on a style keeping its address and contents while it is
 * measured.
 */
#include "RelatorioMedidas.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal mmPorPolegada = 25.4;

qreal paraPixels(qreal mm) { return mm * RelatorioMedidas::resolucao / mmPorPolegada; }
qreal paraMm(qreal pixels) { return pixels * mmPorPolegada / RelatorioMedidas::resolucao; }

}  // namespace

RelatorioMedidas::RelatorioMedidas() : m_referencia(1, 1, QImage::Format_RGB32)
{
    // Dots per metre from dots per inch: at 300 dpi, 300 / 0.0254 rounds to 11811.
    const int pontosPorMetro = qRound(resolucao / 0.0254);
    m_referencia.setDotsPerMeterX(pontosPorMetro);
    m_referencia.setDotsPerMeterY(pontosPorMetro);
}

const QFontMetricsF& RelatorioMedidas::metricas(const RelatorioEstilo& estilo)
{
    // Looked up by the style's address, not by its font.
    auto it = m_metricas.find(&estilo);
    if (it == m_metricas.end())
        it = m_metricas.emplace(&estilo, QFontMetricsF(estilo.fonte, &m_referencia)).first;
    return it->second;
}

QRectF RelatorioMedidas::areaDoTexto(const RelatorioEstilo& estilo, const QRectF& area)
{
    // Only wrapping styles get the vertical margin; the horizontal margin applies always.
    const qreal vertical = estilo.quebra ? margemVertical : 0;
    return area.adjusted(estilo.margem, vertical, -estilo.margem, -vertical);
}

int RelatorioMedidas::flagsDoTexto(const RelatorioEstilo& estilo)
{
    int flags = int(estilo.alinhamento);
    if (estilo.quebra)
        flags |= Qt::TextWordWrap;
    return flags;
}

QSizeF RelatorioMedidas::linhas(const RelatorioEstilo& estilo, qreal largura, const QString& texto)
{
    // The usable width stays at least 1 mm, and the 1e7 height leaves the bounding rectangle
    // unlimited downwards.
    const qreal util = std::max<qreal>(1, largura - 2 * estilo.margem);
    return metricas(estilo).boundingRect(QRectF(0, 0, paraPixels(util), 1e7), flagsDoTexto(estilo), texto).size();
}

qreal RelatorioMedidas::alturaNecessaria(const RelatorioEstilo& estilo, qreal largura, const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    // The measured height plus the vertical margin above and below, which only wrapping styles
    // have.
    return paraMm(linhas(estilo, largura, texto).height()) + 2 * (estilo.quebra ? margemVertical : 0);
}

bool RelatorioMedidas::cabeNaLargura(const RelatorioEstilo& estilo, qreal largura, const QString& texto)
{
    if (texto.isEmpty())
        return true;
    const qreal util = largura - 2 * estilo.margem + tolerancia;
    // A single line (the usual cell) needs no layout; wrapped text overflows only on a word
    // longer than the box.
    if (const auto linha = linhaUnica(estilo, texto))
        return cabeNaLargura(estilo, largura, *linha);
    return paraMm(linhas(estilo, largura, texto).width()) <= util;
}

bool RelatorioMedidas::cabeNaLargura(const RelatorioEstilo& estilo, qreal largura, const RelatorioLinhaFormada& linha)
{
    return paraMm(linha.avanco) <= largura - 2 * estilo.margem + tolerancia;
}

bool RelatorioMedidas::cabeNaAltura(const RelatorioEstilo& estilo, const QSizeF& tamanho, const QString& texto)
{
    if (texto.isEmpty())
        return true;
    const qreal util = tamanho.height() - 2 * (estilo.quebra ? margemVertical : 0) + tolerancia;
    // A single unwrapped line needs just the font's line height, not a layout of the text.
    if (!estilo.quebra && !texto.contains(QLatin1Char('\n')))
        return paraMm(metricas(estilo).height()) <= util;
    return paraMm(linhas(estilo, tamanho.width(), texto).height()) <= util;
}

QString RelatorioMedidas::cortar(const RelatorioEstilo& estilo, qreal largura, const QString& texto)
{
    Chave chave{&estilo, texto, largura};
    if (const auto it = m_cortados.constFind(chave); it != m_cortados.cend())
        return it.value();
    const qreal util = paraPixels(std::max<qreal>(0, largura - 2 * estilo.margem));
    QString cortado = metricas(estilo).elidedText(texto, Qt::ElideRight, util);
    // Once 4096 elided strings are held, the whole cache is dropped and refilled.
    if (m_cortados.size() >= 4096)
        m_cortados.clear();
    m_cortados.emplace(std::move(chave), cortado);
    return cortado;
}

std::shared_ptr<const RelatorioLinhaFormada> RelatorioMedidas::linhaUnica(const RelatorioEstilo& estilo, const QString& texto)
{
    // Wrapping or multi-line text has no single-line form; the null result sends callers to the
    // full measurement.
    if (estilo.quebra || texto.contains(QLatin1Char('\n')))
        return {};
    Chave chave{&estilo, texto};
    if (const auto it = m_linhas.constFind(chave); it != m_linhas.cend())
        return it.value();
    std::shared_ptr<const RelatorioLinhaFormada> formada;
    // A line found in the older generation is moved back into the current one, so it survives the
    // next turnover.
    if (const auto it = m_linhasAnteriores.constFind(chave); it != m_linhasAnteriores.cend())
        formada = it.value();
    else
        formada = formar(estilo, texto);
    // Lists repeat their texts (accounts, payment forms, dates): the ones met lately stay, the
    // ones met once go with the older half.
    constexpr std::size_t limite = 4096;
    // When the current generation reaches the limit it becomes the older one and the previous
    // older one is discarded.
    if (m_linhas.size() >= limite) {
        m_linhasAnteriores = std::move(m_linhas);
        m_linhas.clear();
    }
    m_linhas.emplace(std::move(chave), formada);
    return formada;
}

std::shared_ptr<const RelatorioLinhaFormada> RelatorioMedidas::formar(const RelatorioEstilo& estilo, const QString& texto)
{
    // Laid out as QPainter::drawText lays out one line, trailing blanks included.
    QTextLayout layout(texto, estilo.fonte, &m_referencia);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::ManualWrap);
    opcao.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opcao);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    // A line width of 1e6 keeps the manually wrapped line from ever breaking.
    l.setLineWidth(1e6);
    l.setPosition(QPointF(0, 0));
    layout.endLayout();
    auto formada = std::make_shared<RelatorioLinhaFormada>();
    formada->avanco = l.horizontalAdvance();
    formada->altura = l.height();
    formada->glifos = layout.glyphRuns();
    return formada;
}

RelatorioLinhaFormada RelatorioMedidas::formarNaCaixa(const RelatorioEstilo& estilo, const QSizeF& caixa, const QString& texto)
{
    QString linhas = texto;
    // Newlines become line separators so QTextLayout breaks lines inside its one paragraph.
    linhas.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(linhas, estilo.fonte, &m_referencia);
    QTextOption opcao;
    opcao.setWrapMode(estilo.quebra ? QTextOption::WordWrap : QTextOption::ManualWrap);
    if (!estilo.quebra)
        opcao.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opcao);
    const qreal entrelinha = metricas(estilo).leading();
    // Starting at minus the leading makes the first line land at 0 once the leading is added back.
    qreal altura = -entrelinha;
    qreal largura = 0;
    layout.beginLayout();
    // Lines on whole dots, one below the other, until one reaches the box's bottom.
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(estilo.quebra ? std::max<qreal>(0, caixa.width()) : 1e7);
        altura = std::ceil(altura + entrelinha);
        l.setPosition(QPointF(0, altura));
        altura += l.height();
        largura = std::max(largura, l.naturalTextWidth());
        // The line that reaches or passes the bottom is kept, so the last line may be cut by the
        // box.
        if (altura >= caixa.height())
            break;
    }
    layout.endLayout();
    qreal y = 0;
    // Vertical alignment uses the laid-out height; with overflowing text the offset goes negative
    // and the text rises above the box.
    if (estilo.alinhamento & Qt::AlignBottom)
        y = caixa.height() - altura;
    else if (estilo.alinhamento & Qt::AlignVCenter)
        y = (caixa.height() - altura) / 2;
    RelatorioLinhaFormada formada;
    formada.avanco = largura;
    formada.altura = altura;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine l = layout.lineAt(i);
        qreal x = 0;
        // Horizontal alignment is worked out per line from its own advance.
        if (estilo.alinhamento & Qt::AlignRight)
            x = caixa.width() - l.horizontalAdvance();
        else if (estilo.alinhamento & Qt::AlignHCenter)
            x = (caixa.width() - l.horizontalAdvance()) / 2;
        // Glyph positions are moved into box coordinates so the runs can be drawn at the box's
        // origin.
        for (QGlyphRun run : l.glyphRuns()) {
            QList<QPointF> posicoes = run.positions();
            for (QPointF& p : posicoes)
                p += QPointF(x, y);
            run.setPositions(posicoes);
            formada.glifos.append(run);
        }
    }
    return formada;
}
