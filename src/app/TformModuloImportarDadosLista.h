#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "Importar Cadastros de Lista...": registers the names of a text file (one a line) as clients
// or suppliers.
class TformModuloImportarDadosLista : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloImportarDadosLista(QWidget* parent = nullptr);

    void bntProcurarClick();
    void bntImportarClick();

private:
    QLineEdit* ed_arquivo;
    QRadioButton* rbClientes;
    QRadioButton* rbFornecedores;
};
