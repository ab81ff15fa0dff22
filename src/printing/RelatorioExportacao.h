#pragma once

#include "RelatorioDocumento.h"
#include "RelatorioMontagem.h"

#include <QString>
#include <QStringList>

// The files a prepared report or its list is exported to, beside the PDF. Every function throws
// RelatorioErro naming the file when it cannot be written.
namespace RelatorioExportacao {

// The list as text separated by semicolons, UTF-8 with a byte-order mark: plain data for other
// programs, each field as printed (no totals) but amounts, which go as plain decimals with a
// comma ("-89,90") under a title that names the currency ("Valor (R$)").
void csv(const QList<QList<RelatorioCelula>>& tabela, const QString& caminho);

// The list as a spreadsheet: a bold title row, then numbers, money, dates and times as values
// with their formats (texts and codes as text), then its totals in bold, a column's plain sum
// as a formula.
void xlsx(const RelatorioTabela& tabela, const QString& titulo, const QString& caminho);
// Several lists, each on a tab of its own: the first named by `titulo`, the others by theirs.
void xlsx(const QList<RelatorioTabela>& tabelas, const QString& titulo, const QString& caminho);

// The pages as one self-contained HTML file (pictures and charts embedded).
void html(const RelatorioDocumento& documento, const QString& caminho);

// One picture per page at `pontosPorPolegada`: "nome.png" for a single page, else "nome-01.png",
// "nome-02.png"... Returns the files written.
QStringList png(const RelatorioDocumento& documento, const QString& caminho, int pontosPorPolegada = 150);

// The pages as plain text, texts placed in columns as on the page; UTF-8 with a byte-order mark
// and CRLF line ends, a line of "=" between pages.
void texto(const RelatorioDocumento& documento, const QString& caminho);

// What texto() writes, one string per page.
QStringList paginasEmTexto(const RelatorioDocumento& documento);

}  // namespace RelatorioExportacao
