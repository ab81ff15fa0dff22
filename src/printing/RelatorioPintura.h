#pragma once

#include "RelatorioDocumento.h"

#include <QString>

#include <memory>

class QPainter;
class QPrinter;

// Draws prepared reports on paint devices whose origin is the paper's top-left corner.
namespace RelatorioPintura {

// `total` is the page count printed for [TotalPages]: -1 for the document's own, 0 while not
// yet known.
void pintarPagina(QPainter& painter, const RelatorioDocumento& documento, int indice, int total = -1);

// Whether our own PDF writer draws everything the template holds: charts, and texts in fonts
// it cannot embed, go through Qt's.
bool escritaPropria(const RelatorioModelo& modelo);

// A PDF file written a page at a time as the pages are laid out. The file appears (or replaces
// the one there) only with concluir(): a report that fails half way leaves nothing behind.
class Pdf {
public:
    enum class Escrita {
        Pintada,  // Qt's PDF writer, through a painter: anything the pages hold
        Propria,  // our own writer: faster and smaller, for pages escritaPropria() accepts
    };

    // Throws RelatorioErro when the file cannot be written.
    Pdf(const QString& caminho, const QString& titulo, const QPageLayout& pagina, int paginas, Escrita escrita = Escrita::Pintada);
    ~Pdf();
    void pintar(const RelatorioPagina& pagina, int indice);
    void concluir();

private:
    struct Dados;
    std::unique_ptr<Dados> m;
};

// Our own writer for a template escritaPropria() accepts, Qt's for any other.
Pdf::Escrita escritaPara(const RelatorioModelo& modelo);

// The whole document as a PDF file whose document title is the report's title, written as
// escritaPara() chooses for its template. Throws RelatorioErro when the file cannot be written.
void gerarPdf(const RelatorioDocumento& documento, const QString& caminho);
void gerarPdf(const RelatorioDocumento& documento, const QString& caminho, Pdf::Escrita escrita);

// Every page, or the page range chosen in the printer, on `printer` (full-page mode).
void imprimir(const RelatorioDocumento& documento, QPrinter& printer);

}  // namespace RelatorioPintura
