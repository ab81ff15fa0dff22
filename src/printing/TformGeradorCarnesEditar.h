#pragma once

#include <QDialog>

class DataBinder;
class Dataset;
class QTableView;
class TformProgramaGerador;

// ".:: Carnês Editar ::.": the installments just generated, one at a time, with their due date
// and value editable. "FINALIZAR EDIÇÃO / IMPRIMIR" writes the words of each stored value.
class TformGeradorCarnesEditar : public QDialog {
    Q_OBJECT
public:
    TformGeradorCarnesEditar(TformProgramaGerador* gerador, QWidget* parent = nullptr);
    ~TformGeradorCarnesEditar() override;

    void bntFinalizarClick();

protected:
    void done(int resultado) override;

private:
    Dataset* m_receber;
    DataBinder* m_binder;
    QTableView* grade;
};
