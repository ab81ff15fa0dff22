#pragma once

#include "Dinheiro.h"

#include <QString>
#include <QStringList>

class Dataset;
class DatasetModel;
class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

// The pieces the attendance windows are built from.
namespace ControlesAtendimento {

// NomePrograma + " - Mensagem".
QString tituloMensagem();

QLineEdit* caixa(const char* nome, QWidget* pai);
// The label naming `controle` (its buddy and accessible name).
QLabel* rotulo(const QString& texto, QWidget* controle, QWidget* pai);
// `controle` in the cell below its label `texto` (row `linha` + 1 of `grade`).
void abaixoDoRotulo(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle);
// A push button that Enter in a box never presses.
QPushButton* botao(const char* nome, const QString& texto, QWidget* pai);
// The small search picture beside a code box (out of the tab order).
QToolButton* lupa(const char* nome, QWidget* pai);

// A read-only grid over `dados` with the columns named, whole rows selected; gives its model.
DatasetModel* gradeLeitura(QTableView* grade, Dataset* dados, const QStringList& colunas);
// gradeLeitura with the name taking the room left, and one pop-up
// item `textoItem` (objectName `nomeItem`); gives the item.
QAction* grade(QTableView* grade, Dataset* dados, const QStringList& colunas, const char* nomeItem, const QString& textoItem);

// The sum of a money column over the rows `dados` holds now.
Dinheiro soma(const Dataset& dados, const QString& campo);

}  // namespace ControlesAtendimento
