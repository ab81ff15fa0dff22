#pragma once

#include <QString>

class DatasetModel;
class QTableView;

// What the layout routines need to know of a grid over a DatasetModel.
namespace GradeDados {

// The grid's DatasetModel, or null.
DatasetModel* modelo(const QTableView* grade);

// Field name of a grid column (logical index); empty when the grid shows no DatasetModel.
QString campo(const QTableView* grade, int coluna);

// Name of the control that holds the grid: its nearest named parent (Qt's own inner widgets,
// named "qt_...", do not count).
QString nomeDoConteiner(const QTableView* grade);

}  // namespace GradeDados
