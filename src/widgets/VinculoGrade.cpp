#include "VinculoGrade.h"

#include "DatabaseError.h"
#include "Dataset.h"
#include "DatasetModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void vincularGrade(QAbstractItemView* view, DatasetModel* model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dataset* dataset = model->dataset();
    const auto showCurrent = [view, model](int row) {
        if (row < 0 || row >= model->rowCount())
            return;
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && current.row() == row)
            return;
        view->setCurrentIndex(model->index(row, current.isValid() ? current.column() : 0));
    };
    QObject::connect(dataset, &Dataset::currentRowChanged, view, showCurrent);
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [dataset, showCurrent] { showCurrent(dataset->recNo()); });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, dataset,
                     [dataset, model](const QModelIndex& current) {
                         // While a row goes away the view moves its current row by itself; that is
                         // no navigation, and must not post the dataset's pending row.
                         if (!current.isValid() || current.row() == dataset->recNo() || model->removendoLinha())
                             return;
                         try {
                             dataset->setRecNo(current.row());
                         } catch (const DatabaseError&) {
                             // The pending edit could not be posted; the dataset stays where it was.
                         }
                     });
    showCurrent(dataset->recNo());
}
