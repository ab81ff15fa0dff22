#pragma once

#include "RelatorioModelo.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <unordered_map>

// A single line of text shaped once, at the measuring resolution: what it measures and the
// glyphs that draw it (positions from the line's top-left corner).
struct RelatorioLinhaFormada {
    qreal avanco = 0;  // px
    qreal altura = 0;  // px
    QList<QGlyphRun> glifos;
};

// Text measures for laying out a report, taken at a fixed printer resolution so that every
// output (PDF, printer, preview) gets the same pages.
class RelatorioMedidas {
public:
    static constexpr qreal resolucao = 1200;      // dots per inch of the measures
    static constexpr qreal margemVertical = 0.4;  // mm above and below wrapped text

    RelatorioMedidas();

    // Height (mm) that `texto` needs in a box `largura` mm wide with the style's font and wrap.
    qreal alturaNecessaria(const RelatorioEstilo& estilo, qreal largura, const QString& texto);
    // Whether `texto` shows whole in a box of `tamanho` mm (wrapped when the style wraps).
    bool cabeNaLargura(const RelatorioEstilo& estilo, qreal largura, const QString& texto);
    // The same for a line linhaUnica() shaped, without looking it up again.
    static bool cabeNaLargura(const RelatorioEstilo& estilo, qreal largura, const RelatorioLinhaFormada& linha);
    bool cabeNaAltura(const RelatorioEstilo& estilo, const QSizeF& tamanho, const QString& texto);
    // One line of `texto` ending in an ellipsis where it reaches `largura` mm. Lists cut the same
    // texts row after row, so the ones cut lately are remembered.
    QString cortar(const RelatorioEstilo& estilo, qreal largura, const QString& texto);
    // A text that prints on a single line (no wrap, no line break), shaped once however often
    // it is measured or drawn; null for other texts.
    std::shared_ptr<const RelatorioLinhaFormada> linhaUnica(const RelatorioEstilo& estilo, const QString& texto);

    // `texto` laid out in a box of `caixa` px as drawText() lays it out with the style's
    // alignment and wrap: glyphs placed from the box's top-left corner; `avanco` and `altura`
    // give what the lines take, to clip what overflows.
    RelatorioLinhaFormada formarNaCaixa(const RelatorioEstilo& estilo, const QSizeF& caixa, const QString& texto);

    // Where the text goes inside an object's area (mm).
    static QRectF areaDoTexto(const RelatorioEstilo& estilo, const QRectF& area);
    static int flagsDoTexto(const RelatorioEstilo& estilo);

private:
    static constexpr qreal tolerancia = 0.05;  // mm

    const QFontMetricsF& metricas(const RelatorioEstilo& estilo);
    // Width and height (px) of the lines `texto` takes in a box `largura` mm wide.
    QSizeF linhas(const RelatorioEstilo& estilo, qreal largura, const QString& texto);

    struct Chave {
        const RelatorioEstilo* estilo;
        QString texto;
        qreal largura = 0;  // the box's, for cut texts
        bool operator==(const Chave&) const = default;
        friend size_t qHash(const Chave& c, size_t seed = 0) { return qHashMulti(seed, quintptr(c.estilo), c.texto, c.largura); }
    };

    QImage m_referencia;
    std::unordered_map<const RelatorioEstilo*, QFontMetricsF> m_metricas;
    using Linhas = QHash<Chave, std::shared_ptr<const RelatorioLinhaFormada>>;
    std::shared_ptr<const RelatorioLinhaFormada> formar(const RelatorioEstilo& estilo, const QString& texto);

    Linhas m_linhas;
    Linhas m_linhasAnteriores;
    QHash<Chave, QString> m_cortados;
};
