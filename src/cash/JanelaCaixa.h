#pragma once

#include <QDialog>

#include <functional>

// What every cash window does the same way: its steps of the first show run once, inside
// Acao; window keys (F2, F4...) run ahead of the focused control, inside Acao too.
class JanelaCaixa : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // The steps of the first show.
    virtual void aoMostrar() {}
    void adicionarTecla(int tecla, std::function<void()> acao);

    void showEvent(QShowEvent* event) override;

private:
    bool m_mostrado = false;
};
