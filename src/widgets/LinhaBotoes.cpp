/*
 * Builds a window's row of buttons: each button is made as a child of the parent widget and
 * appended, in call order, to one box layout.
 */
#include "LinhaBotoes.h"

#include <QHBoxLayout>
#include <QPushButton>

QPushButton* novoBotao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// When `layout` is null a new QHBoxLayout is made, which this class puts on no widget.
LinhaBotoes::LinhaBotoes(QWidget* pai, QBoxLayout* layout)
    : m_pai(pai), m_layout(layout ? layout : new QHBoxLayout)
{
}

QPushButton* LinhaBotoes::botao(const QString& nome, const QString& texto)
{
    QPushButton* b = novoBotao(nome, texto, m_pai);
    m_layout->addWidget(b);
    return b;
}

LinhaBotoes& LinhaBotoes::separar(int fator)
{
    m_layout->addStretch(fator);
    return *this;
}
