#pragma once

#include <QImage>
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
// Page `numero` (from 1) rendered at `dpi` (pdftoppm).
QImage pagina(const QString& pdf, int numero, int dpi = 75);
// The fonts pdffonts lists, each as "name: embedded yes|no, unicode yes|no".
QStringList fontes(const QString& pdf);

}  // namespace PdfTexto
