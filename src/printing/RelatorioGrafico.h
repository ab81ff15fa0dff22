#pragma once

#include "RelatorioDocumento.h"

#include <QRectF>

class QPainter;

// A bar chart of one or more series per category, with axis, value labels and legend.
namespace RelatorioGrafico {

// `area` in device pixels; `pixelsPorMm` scales lines and gaps.
void pintar(QPainter& painter, const QRectF& area, const RelatorioGraficoDados& dados, qreal pixelsPorMm);

}  // namespace RelatorioGrafico
