#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

// Asks for the database server administrator's password for one operation (the program's own
// user is not enough for it). What is typed goes to that operation only and is never stored.
class TformModuloSenhaAdministrador : public QDialog {
    Q_OBJECT
public:
    TformModuloSenhaAdministrador(const QString& motivo, QWidget* parent = nullptr);

    // The password typed, or nothing when the user gave up.
    static std::optional<QString> pedir(const QString& motivo, QWidget* parent = nullptr);

    QLineEdit* ed_SenhaAdministrador;
    QPushButton* bntOK;
    QPushButton* bntCancelar;
};
