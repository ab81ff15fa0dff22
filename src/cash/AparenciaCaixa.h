#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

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

// Rows of a grid over cash entries coloured by entrada against saída (neutral, debit,
// credit), the selected row in black on orange; row select, read-only.
void coresLancamentos(QTableView* grade);

// Once the grid first shows rows: fits its columns to titles and contents, unless the employee
// has a saved column layout for it.
void ajustarColunas(QWidget* janela, QTableView* grade);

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
