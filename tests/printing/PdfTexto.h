#pragma once

#include <QString>

// Reads a PDF back with poppler's command-line tools.
namespace PdfTexto {

// The text of every page (pdftotext -layout); pages are separated by form feeds.
QString texto(const QString& pdf);
// The value of one line of pdfinfo ("Pages", "Title"...).
QString info(const QString& pdf, const QString& chave);
int paginas(const QString& pdf);

}  // namespace PdfTexto
