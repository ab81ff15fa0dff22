/*
 * Draws a grouped bar chart into a rectangle with a QPainter: an optional title on top, a legend
 * strip at the bottom, a value axis of five round steps labelled as money, then one group of bars
 * per category with its label beneath. The free area shrinks from the top and the bottom as each
 * part is placed, so the plot is whatever remains. Painter state is saved on entry and restored on
 * both return paths.
 */
#include "RelatorioGrafico.h"

#include "FuncoesMoeda.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A round step for the value axis: 1, 2 or 5 times a power of ten.
double passoDoEixo(double maximo, int divisoes)
{
    // No series or only values at or below zero give a step of 1, so the axis runs 0 to 5 and
    // log10 never sees zero.
    if (maximo <= 0)
        return 1;
    const double bruto = maximo / divisoes;
    // Example: maximo 730 over 5 divisions gives bruto 146 and potencia 100; 1×100 is below 146,
    // so 2×100 = 200 is chosen and the axis tops at 1000.
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * potencia >= bruto)
            return m * potencia;
    }
    return 10 * potencia;
}

}  // namespace

namespace RelatorioGrafico {

void pintar(QPainter& p, const QRectF& area, const RelatorioGraficoDados& dados, qreal mm)
{
    p.save();
    QFont fonte{QLatin1String(familiaPadraoRelatorio)};
    fonte.setPointSizeF(7);
    QFont fonteTitulo = fonte;
    fonteTitulo.setPointSizeF(10);
    fonteTitulo.setBold(true);
    const QColor cinza(0x55, 0x55, 0x55);

    QRectF resto = area;
    if (!dados.titulo.isEmpty()) {
        p.setFont(fonteTitulo);
        p.setPen(QColor(0x6B, 0x2D, 0x5C));
        p.drawText(QRectF(area.x(), area.y(), area.width(), 7 * mm), Qt::AlignCenter, dados.titulo);
        // The plot starts 1 mm below the 7 mm title box.
        resto.setTop(area.y() + 8 * mm);
    }
    // Legend at the bottom.
    p.setFont(fonte);
    const QFontMetricsF fm(fonte, p.device());
    const qreal alturaLegenda = 6 * mm;
    qreal x = resto.x() + 2 * mm;
    for (const auto& s : dados.series) {
        const QRectF amostra(x, resto.bottom() - alturaLegenda + 1.5 * mm, 3 * mm, 3 * mm);
        p.fillRect(amostra, s.cor);
        p.setPen(cinza);
        p.drawText(QPointF(amostra.right() + 1.5 * mm, amostra.bottom() - 0.3 * mm), s.rotulo);
        x = amostra.right() + 1.5 * mm + fm.horizontalAdvance(s.rotulo) + 6 * mm;
    }
    // Reserves the legend strip plus 8 mm for the category labels drawn under the plot's bottom.
    resto.setBottom(resto.bottom() - alturaLegenda - 8 * mm);  // category labels under the bars

    double maximo = 0;
    for (const auto& s : dados.series)
        for (double v : s.valores)
            maximo = std::max(maximo, v);
    const int divisoes = 5;
    const double passo = passoDoEixo(maximo, divisoes);
    const double topo = passo * divisoes;
    // The axis column is as wide as the top value written as money, the widest label, plus a 2 mm
    // gap.
    const qreal larguraEixo = fm.horizontalAdvance(funcaoMoeda(topo)) + 2 * mm;
    const QRectF plot(resto.x() + larguraEixo, resto.y() + 2 * mm, resto.width() - larguraEixo - 2 * mm, resto.height() - 2 * mm);

    // Grid and value axis.
    QPen grade(QColor(0xDD, 0xDD, 0xDD));
    grade.setWidthF(0.2 * mm);
    for (int i = 0; i <= divisoes; ++i) {
        const qreal y = plot.bottom() - plot.height() * i / divisoes;
        p.setPen(grade);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(cinza);
        p.drawText(QRectF(resto.x(), y - 3 * mm, larguraEixo - 1.5 * mm, 6 * mm), Qt::AlignRight | Qt::AlignVCenter,
                   funcaoMoeda(passo * i));
    }
    QPen eixo(cinza);
    eixo.setWidthF(0.3 * mm);
    p.setPen(eixo);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());

    const int categorias = int(dados.categorias.size());
    const int series = int(dados.series.size());
    // The grid and axis are still drawn when there are no categories; only the bars are replaced
    // by the message.
    if (categorias == 0) {
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("Nenhum lançamento para exibir."));
        p.restore();
        return;
    }
    const qreal larguraGrupo = plot.width() / categorias;
    // The bars of a group share 80% of its width, each at most 18 mm: a 50 mm group with two
    // series gives 20 mm, cut to 18.
    const qreal larguraBarra = std::min(larguraGrupo * 0.8 / series, 18 * mm);
    for (int c = 0; c < categorias; ++c) {
        // Centres the run of bars inside the group's slot.
        const qreal inicio = plot.left() + larguraGrupo * c + (larguraGrupo - larguraBarra * series) / 2;
        for (int s = 0; s < series; ++s) {
            // A series shorter than the category list reads 0 there, and negative values are drawn
            // as 0.
            const double v = std::max(0.0, dados.series[std::size_t(s)].valores.value(c));
            const qreal altura = topo > 0 ? plot.height() * v / topo : 0;
            // Drawing each bar at 92% of its slot leaves a gap between neighbouring bars.
            const QRectF barra(inicio + larguraBarra * s, plot.bottom() - altura, larguraBarra * 0.92, altura);
            p.fillRect(barra, dados.series[std::size_t(s)].cor);
        }
        p.setPen(cinza);
        const QString rotulo = fm.elidedText(dados.categorias.at(c), Qt::ElideRight, larguraGrupo - 1 * mm);
        p.drawText(QRectF(plot.left() + larguraGrupo * c, plot.bottom() + 1 * mm, larguraGrupo, 6 * mm),
                   Qt::AlignHCenter | Qt::AlignTop, rotulo);
    }
    p.restore();
}

}  // namespace RelatorioGrafico
