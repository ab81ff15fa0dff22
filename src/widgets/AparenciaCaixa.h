#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>

class Dataset;
class QLineEdit;

class QTableView;
class QWidget;

// The looks the cash windows give their controls beyond the shared input colours.
namespace AparenciaCaixa {

// A colour written as 0x00BBGGRR.
QColor corBGR(quint32 bgr);

// Read-only boxes take the button-face colour; editable ones go back to the input colours.
void pintarSomenteLeitura(QWidget* caixa, bool somenteLeitura);

// A box whose check box is unticked: button-face colour and out of the tab order, still
// editable by mouse.
void aparenciaDesligada(QWidget* caixa, bool desligada);

// A fixed background colour (the status box of the cash control).
void pintarFundo(QWidget* caixa, const QColor& cor);

// The rows of a grid over a Dataset take the colour `cor` gives a row (0x00BBGGRR; 0 leaves
// the grid's own); the selected row is black on orange.
void colorirLinhas(QTableView* grade, std::function<quint32(const Dataset& dados, int linha)> cor);

// The grid "ExibeDados" of `janela` over its cash entries `caixa` with the columns named: rows
// coloured by entrada against saída (neutral, debit, credit), the selected row in black on
// orange, row select, read-only, title clicks sorting, columns kept (manterColunas).
QTableView* gradeLancamentos(QWidget* janela, Dataset* caixa, const QStringList& colunas);

// The columns a grid of cash entries shows until the employee picks others.
QString colunasPadraoLancamentos();

// The columns of a grid over a shared dataset, which rebuilds them every time it is reopened:
// the first time they appear they take the employee's saved layout (or fit titles and
// contents); afterwards each reopening keeps the widths, order and hidden columns they had.
void manterColunas(QWidget* janela, QTableView* grade);

}  // namespace AparenciaCaixa

// Keeps bound line edits read-only as the window wants, whatever the binder sets when it shows
// a row. Create it after the DataBinder of `dataset`.
class LeituraDasCaixas : public QObject {
    Q_OBJECT
public:
    LeituraDasCaixas(Dataset* dataset, QObject* parent);

    void definir(QLineEdit* caixa, bool somenteLeitura);

private:
    void reaplicar();

    QList<std::pair<QPointer<QLineEdit>, bool>> m_estados;
};
