/*
 * Small queries on a QTableView: its model as a DatasetModel, a column's field name through that
 * model, and the name of its nearest named ancestor.
 */
#include "GradeDados.h"

#include "Dataset.h"
#include "DatasetModel.h"

#include <QTableView>

namespace GradeDados {

DatasetModel* modelo(const QTableView* grade)
{
    // qobject_cast yields null when the grid shows any other model type.
    return grade ? qobject_cast<DatasetModel*>(grade->model()) : nullptr;
}

QString campo(const QTableView* grade, int coluna)
{
    const DatasetModel* m = modelo(grade);
    return m ? m->fieldAt(coluna) : QString();
}

QString nomeDoConteiner(const QTableView* grade)
{
    // Returns the first ancestor name that is non-empty and not prefixed "qt_", or empty if none
    // qualifies.
    for (const QWidget* w = grade->parentWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return {};
}

}  // namespace GradeDados
