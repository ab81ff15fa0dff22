#pragma once

#include <QString>

class QMenu;
class QTableView;

// The columns the user chose to see in a grid, per employee, in
// "configs/<E><container>colunas.ini", section = the grid's name, keys "coluna0", "coluna1"...
// (grid order) with "-1" (visible) or "0" (hidden). The choice is made in a pop-up menu on the
// grid with one checkable item per column.
namespace funcaoDBGridColunasPersonalizadas {

QString arquivo(const QTableView* grade);

// At window show: applies the saved visibility, fills `menu` with one item per column and
// shows it on a right click on the grid or its titles. Columns whose field name occurs in
// `fixas` (ignoring case) are always visible and their items disabled.
// Each item toggles its own grid's column and saves at once.
void preparar(QTableView* grade, QMenu* menu, const QString& fixas);

// Writes the visibility of every column. False when the file cannot be written.
bool salvar(const QTableView* grade);

}  // namespace funcaoDBGridColunasPersonalizadas
