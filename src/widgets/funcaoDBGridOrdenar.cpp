/*
 * Sorts a grid's dataset in memory when a column title is clicked and mirrors the dataset's sort
 * in the title's indicator.
 */
#include "funcaoDBGridOrdenar.h"

#include "Acao.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "GradeDados.h"

#include <QHeaderView>
#include <QTableView>

namespace funcaoDBGridOrdenar {

void ordenar(Dataset* consulta, const QString& campo)
{
    if (!consulta || !consulta->isActive() || consulta->isEmpty() || campo.isEmpty())
        return;
    Qt::SortOrder ordem = Qt::AscendingOrder;
    // Example: sorted ascending by "nome", a click on "NOME" gives descending; the next click
    // finds descending and goes back to ascending.
    if (consulta->sortField().compare(campo, Qt::CaseInsensitive) == 0 && consulta->sortOrder() == Qt::AscendingOrder)
        ordem = Qt::DescendingOrder;
    consulta->sortBy(campo, ordem);
    consulta->first();
}

void ligar(QTableView* grade)
{
    QHeaderView* titulos = grade->horizontalHeader();
    titulos->setSectionsClickable(true);
    QObject::connect(titulos, &QHeaderView::sectionClicked, grade, Acao::protegido([grade](int coluna) {
        DatasetModel* modelo = GradeDados::modelo(grade);
        if (!modelo)
            return;
        Dataset* consulta = modelo->dataset();
        ordenar(consulta, modelo->fieldAt(coluna));
        if (consulta && consulta->isActive() && !consulta->sortField().isEmpty()) {
            grade->horizontalHeader()->setSortIndicatorShown(true);
            // The indicator follows the dataset's sort field, not the clicked column, so a click
            // the dataset ignores keeps the previous mark.
            grade->horizontalHeader()->setSortIndicator(modelo->columnOf(consulta->sortField()), consulta->sortOrder());
        }
    }));
}

}  // namespace funcaoDBGridOrdenar
