/*
 * Stretches a picture to an exact size with smooth scaling, ignoring aspect ratio, and substitutes
 * a white RGB32 canvas when there is no picture.
 */
#include "FuncoesImagem.h"

#include <QColor>

QImage funcaoResizeBitmap(const QImage& imagem, int largura, int altura)
{
    if (largura <= 0 || altura <= 0)
        return {};
    if (imagem.isNull()) {
        QImage vazia(largura, altura, QImage::Format_RGB32);
        vazia.fill(Qt::white);
        return vazia;
    }
    return imagem.scaled(largura, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
