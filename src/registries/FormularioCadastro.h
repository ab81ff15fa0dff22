#pragma once

#include <QString>

class QGridLayout;
class QWidget;

// Boxes under their labels in a grid, in reading order (which is also the Tab order).
class FormularioCadastro {
public:
    explicit FormularioCadastro(QWidget* pagina);
    // `caixa` under `rotulo`, `largura` columns wide.
    void por(QWidget* caixa, const QString& rotulo, int largura = 1);
    // A control without a label (check box, icon, mark) at the foot of the next cell.
    void junto(QWidget* controle);
    void novaLinha();
    // Every column takes an equal share of the width.
    void colunasIguais();
    QGridLayout* grade() const { return m_grade; }
    QWidget* pagina() const { return m_pagina; }

private:
    QWidget* m_pagina;
    QGridLayout* m_grade;
    int m_linha = 0;
    int m_coluna = 0;
};
