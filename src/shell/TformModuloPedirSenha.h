#pragma once

#include <QDialog>

class Dataset;
class QLineEdit;
class QPushButton;

// Asks the logged-in employee to type the password again before a sensitive change.
// The caller shows it modally and goes on only when `autorizado` is true.
class TformModuloPedirSenha : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloPedirSenha(QWidget* parent = nullptr);

    bool autorizado = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void bntEntrarClick();
    void bntCancelarClick();
    // The logged-in employee's row read on `consulta`: its stored password, or an empty text
    // when there is no such row.
    QString senhaArmazenada(Dataset* consulta);

    QLineEdit* ed_senha;
    QPushButton* bntEntrar;
    QPushButton* bntCancelar;
};
