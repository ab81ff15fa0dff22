#pragma once

#include <QString>

class Dataset;
class QTableView;

// Sorting a grid by a click on a column title, in memory (no SQL is run).
namespace funcaoDBGridOrdenar {

// With the dataset open and holding rows: a new field sorts ascending, the field it is already
// sorted by switches between ascending and descending; then goes to the first row.
// An empty or closed dataset is left alone.
void ordenar(Dataset* consulta, const QString& campo);

// Title clicks of a grid over a DatasetModel sort its dataset and show the sort mark.
void ligar(QTableView* grade);

}  // namespace funcaoDBGridOrdenar
