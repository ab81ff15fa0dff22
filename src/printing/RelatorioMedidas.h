#pragma once

#include "RelatorioModelo.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>

#include <unordered_map>

// Text measures for laying out a report, taken at a fixed printer resolution so that every
// output (PDF, printer, preview) gets the same pages.
class RelatorioMedidas {
public:
    static constexpr qreal resolucao = 1200;      // dots per inch of the measures
    static constexpr qreal margemVertical = 0.4;  // mm above and below wrapped text

    RelatorioMedidas();

    // Height (mm) that `texto` needs in a box `largura` mm wide with the style's font and wrap.
    qreal alturaNecessaria(const RelatorioEstilo& estilo, qreal largura, const QString& texto);
    // `texto` cut with an ellipsis when one line of it does not fit in `largura` mm.
    QString cortar(const RelatorioEstilo& estilo, qreal largura, const QString& texto);

    // Where the text goes inside an object's area (mm).
    static QRectF areaDoTexto(const RelatorioEstilo& estilo, const QRectF& area);
    static int flagsDoTexto(const RelatorioEstilo& estilo);

private:
    const QFontMetricsF& metricas(const RelatorioEstilo& estilo);

    QImage m_referencia;
    std::unordered_map<const RelatorioEstilo*, QFontMetricsF> m_metricas;
};
