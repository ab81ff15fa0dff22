#pragma once

#include <QImage>

// A new picture of exactly largura x altura pixels with imagem stretched over it
// (a blank one when imagem is empty; a null image for a size that is not positive).
QImage funcaoResizeBitmap(const QImage& imagem, int largura, int altura);
