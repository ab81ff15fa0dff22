#pragma once

#include <QString>
#include <QStringList>

// Reads a PDF back with poppler's command-line tools (and zbar's for QR codes).
namespace PdfTexto {

// The text of every page (pdftotext -layout); pages are separated by form feeds.
QString texto(const QString& pdf);
// The value of one line of pdfinfo ("Pages", "Title"...).
QString info(const QString& pdf, const QString& chave);
int paginas(const QString& pdf);
// The contents of the QR codes of every page rendered at `dpi` (zbarimg), sorted.
QStringList codigosQr(const QString& pdf, int dpi = 300);

}  // namespace PdfTexto
