#pragma once

#include <QStringList>

class QWidget;

// The controls of `janela` a screen reader could not name: an input, button, list or grid, or a
// picture or text that reacts to a click, with no accessible name (a label as buddy, its own
// text or an explicit name); a combo named only by its current value; two inputs sharing a
// name. Each fault is one line naming the control.
QStringList entradasSemNome(const QWidget& janela);
