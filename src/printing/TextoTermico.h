#pragma once

#include <QString>
#include <QStringList>

// Text helpers of the receipts printed on narrow thermal printers; widths count characters.

// The text cut into pieces of `largura` characters (the last may be shorter), joined by CR LF;
// words are cut wherever the width ends. An empty text stays empty.
QString QuebrarColunas(int largura, const QString& texto);

// When the text is shorter than `largura`: (largura - length) / 2 fills, the text, the same fills.
// Otherwise the text unchanged. The length counts every character, line breaks included.
QString Centralizar(int largura, const QString& texto, const QString& preenchimento = QStringLiteral(" "));

// The text repeated `vezes` times.
QString RepetirTexto(int vezes, const QString& texto);

// The lines of a text as the preview shows them: CR LF, CR or LF ends a line, and a line break
// at the very end adds no empty line.
QStringList linhasDoTexto(const QString& texto);

// Every line, empty ones too, with `margem` blanks before and after it.
QStringList linhasComMargens(const QStringList& linhas, int margem);
