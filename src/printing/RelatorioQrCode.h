#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

// A QR code (error correction level M) of `texto` in UTF-8, black modules on white with the
// four-module quiet zone, `pixelsPorModulo` pixels a module so it stays sharp when scaled.
// A null image when the text does not fit in a QR code.
QImage imagemQrCode(const QString& texto, int pixelsPorModulo = 8);

// The dark pixels of a code drawn one pixel a module, as runs along each row (one pixel high),
// so they can be drawn as squares at any size.
std::vector<QRect> modulosEscuros(const QImage& codigo);
