#pragma once

#include <QDialog>

// "Índice de Ajuda...": the app folder's ajuda.html.
class TformModuloAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloAjuda(QWidget* parent = nullptr);
};
