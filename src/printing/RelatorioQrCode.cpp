/*
 * Turns text into a QR code image with libqrencode, and splits a drawn code into horizontal runs
 * of dark pixels. imagemQrCode builds a monochrome image whose colour index 0 is white and 1 is
 * black, with the modules offset by a four-module quiet zone. modulosEscuros reads any image by
 * grey level, one row at a time.
 */
#include "RelatorioQrCode.h"

#include <qrencode.h>

#include <memory>

QImage imagemQrCode(const QString& texto, int pixelsPorModulo)
{
    const QByteArray dados = texto.toUtf8();
    if (dados.isEmpty() || pixelsPorModulo < 1)
        return {};
    // The unique_ptr frees the encoder's result with QRcode_free on every return path. Version 0
    // lets the library pick the smallest version that fits at level M.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
        QRcode_encodeData(int(dados.size()), reinterpret_cast<const unsigned char*>(dados.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!codigo)
        return {};
    constexpr int zonaLivre = 4;
    const int largura = codigo->width;
    // Example: a 21-module code at 8 pixels a module gives (21 + 2 × 4) × 8 = 232 pixels a side.
    const int lado = (largura + 2 * zonaLivre) * pixelsPorModulo;
    QImage imagem(lado, lado, QImage::Format_Mono);
    imagem.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Index 0 is white in the colour table, so the quiet zone and the light modules need no
    // further drawing.
    imagem.fill(0);
    for (int y = 0; y < largura; ++y) {
        for (int x = 0; x < largura; ++x) {
            // The lowest bit of each module byte is "dark".
            if (!(codigo->data[y * largura + x] & 1))
                continue;
            const int px = (x + zonaLivre) * pixelsPorModulo;
            const int py = (y + zonaLivre) * pixelsPorModulo;
            for (int dy = 0; dy < pixelsPorModulo; ++dy) {
                for (int dx = 0; dx < pixelsPorModulo; ++dx)
                    imagem.setPixel(px + dx, py + dy, 1);
            }
        }
    }
    return imagem;
}

std::vector<QRect> modulosEscuros(const QImage& codigo)
{
    std::vector<QRect> runs;
    for (int y = 0; y < codigo.height(); ++y) {
        int inicio = -1;
        // The loop runs to width inclusive, and that extra step counts as light, so a run touching
        // the right edge is still closed.
        for (int x = 0; x <= codigo.width(); ++x) {
            // A grey level below 128 counts as dark, so images in other formats can be read too.
            const bool escuro = x < codigo.width() && qGray(codigo.pixel(x, y)) < 128;
            if (escuro && inicio < 0) {
                inicio = x;
            } else if (!escuro && inicio >= 0) {
                runs.emplace_back(inicio, y, x - inicio, 1);
                inicio = -1;
            }
        }
    }
    return runs;
}
