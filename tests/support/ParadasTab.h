#pragma once

#include <QList>

class QWidget;

// The controls Tab visits in `janela`, in order, pressing Tab from `inicio` (which gets the focus
// first) until the focus comes back to a control already visited. The window is made active.
QList<QWidget*> paradasDoTab(QWidget& janela, QWidget* inicio);
