/*
 * Lays out a form page as a grid filled left to right. Each placement uses the current row and
 * column and moves the column on by the widget's width. novaLinha starts the next row at column
 * zero.
 */
#include "FormularioCadastro.h"

#include "ComRotulo.h"

#include <QGridLayout>
#include <QWidget>

FormularioCadastro::FormularioCadastro(QWidget* pagina) : m_pagina(pagina), m_grade(new QGridLayout(pagina)) {}

void FormularioCadastro::por(QWidget* caixa, const QString& rotulo, int largura)
{
    caixa->setParent(m_pagina);
    m_grade->addWidget(comRotulo(rotulo, caixa), m_linha, m_coluna, 1, largura);
    m_coluna += largura;
}

void FormularioCadastro::junto(QWidget* controle)
{
    controle->setParent(m_pagina);
    m_grade->addWidget(controle, m_linha, m_coluna++, Qt::AlignBottom);
}

void FormularioCadastro::novaLinha()
{
    ++m_linha;
    m_coluna = 0;
}

void FormularioCadastro::colunasIguais()
{
    for (int c = 0; c < m_grade->columnCount(); ++c)
        m_grade->setColumnStretch(c, 1);
}
