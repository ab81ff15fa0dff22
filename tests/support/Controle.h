#pragma once

#include <QWidget>

// The control named `nome` inside `janela`; a test that asks for a control the window lacks
// stops at once, naming it.
template <typename T = QWidget>
T* controle(const QWidget& janela, const char* nome)
{
    T* encontrado = janela.findChild<T*>(QLatin1String(nome));
    if (!encontrado)
        qFatal("control %s not found", nome);
    return encontrado;
}
