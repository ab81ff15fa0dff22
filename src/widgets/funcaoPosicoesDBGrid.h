#pragma once

#include <QString>

class QTableView;
class QWidget;

// The column layout of a grid (order, widths, visibility), per program version and employee,
// in "configs/<V><E><window><grid>Columns.gcf". A new program version starts again from the
// designed columns.
namespace funcaoPosicoesDBGrid {

QString arquivo(const QWidget* janela, const QTableView* grade);

// At window creation: applies the saved layout when the file exists. Columns the file does
// not name keep their design; saved columns the grid no longer has are skipped.
void carregar(const QWidget* janela, QTableView* grade);

// At window close. False when the file cannot be written.
bool salvar(const QWidget* janela, const QTableView* grade);

}  // namespace funcaoPosicoesDBGrid
