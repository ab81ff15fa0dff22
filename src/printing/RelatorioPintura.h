#pragma once

#include "RelatorioDocumento.h"

#include <QString>

class QPainter;
class QPrinter;

// Draws prepared reports on paint devices whose origin is the paper's top-left corner.
namespace RelatorioPintura {

void pintarPagina(QPainter& painter, const RelatorioDocumento& documento, int indice);

// The whole document as a PDF file whose document title is the report's title.
// Throws RelatorioErro when the file cannot be written.
void gerarPdf(const RelatorioDocumento& documento, const QString& caminho);

// Every page, or the page range chosen in the printer, on `printer` (full-page mode).
void imprimir(const RelatorioDocumento& documento, QPrinter& printer);

}  // namespace RelatorioPintura
