/*
 * Wraps a box in a column widget with its label above it.
 */
#include "ComRotulo.h"

#include "InputStyle.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* comRotulo(const QString& rotulo, QWidget* caixa)
{
    // The column takes the box's current parent; adding the box to the layout then moves it into
    // the column.
    auto* coluna = new QWidget(caixa->parentWidget());
    auto* layout = new QVBoxLayout(coluna);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(rotulo, coluna);
    layout->addWidget(label);
    layout->addWidget(caixa);
    InputStyle::ligarRotulo(label, caixa);
    return coluna;
}
