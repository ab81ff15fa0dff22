#pragma once

#include <QDialog>

// "Sobre o Programa...": the program's name, version and the maker's addresses.
class TformModuloSobre : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloSobre(QWidget* parent = nullptr);
};
