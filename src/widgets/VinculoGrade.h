#pragma once

class DatasetModel;
class QAbstractItemView;

// Shows `model` in `view` and keeps the view's current row and the dataset's current row
// together, both ways.
void vincularGrade(QAbstractItemView* view, DatasetModel* model);
