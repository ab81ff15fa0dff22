#pragma once

class QBoxLayout;
class QPushButton;
class QString;
class QWidget;

// A push button named `nome`; Enter in another control never presses it.
QPushButton* novoBotao(const QString& nome, const QString& texto, QWidget* pai);

// The row of a window's buttons, left to right. The F-key in a caption ("Gravar [F4]") is the
// window's own key (JanelaCaixa::adicionarTecla).
class LinhaBotoes {
public:
    // A new row, or the buttons appended to `layout`.
    explicit LinhaBotoes(QWidget* pai, QBoxLayout* layout = nullptr);

    QPushButton* botao(const QString& nome, const QString& texto);
    // What follows goes to the far end (a stretch of `fator`).
    LinhaBotoes& separar(int fator = 0);
    QBoxLayout* layout() const { return m_layout; }

private:
    QWidget* m_pai;
    QBoxLayout* m_layout;
};
