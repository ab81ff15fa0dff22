#pragma once

#include <QStringList>

class QWidget;

// The texts of `janela` shown cut: a cell of a grid (as its delegate writes it) or a column title
// wider than the room it is given, or a box lower than its letters; one line each. Only the rows
// in view count.
QStringList textosCortados(const QWidget& janela);
