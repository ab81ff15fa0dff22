#pragma once

#include <QStringList>

class QWidget;

// The inputs of `janela` a screen reader could not name: no accessible name (a label as buddy
// or an explicit name), a combo named only by its current value, or two inputs sharing a name.
// Each fault is one line naming the control.
QStringList entradasSemNome(const QWidget& janela);
