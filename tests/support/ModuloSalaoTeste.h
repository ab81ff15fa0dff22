#pragma once

#include "Resultado.h"

#include <QPointer>

class QObject;
class TformBancoExclusivo;

// The salon data module on the connected formBanco, standing as the global
// `formBancoExclusivo` while alive. With `pai` formBanco it is that module's child, as the
// program's start makes it (what looks among formBanco's children finds the salon datasets).
// The test checks VERIFICAR_OK(preparo): the module refuses a database without the salon tables.
class ModuloSalaoTeste {
public:
    explicit ModuloSalaoTeste(QObject* pai = nullptr);
    ~ModuloSalaoTeste();
    ModuloSalaoTeste(const ModuloSalaoTeste&) = delete;
    ModuloSalaoTeste& operator=(const ModuloSalaoTeste&) = delete;

    Resultado preparo;

private:
    QPointer<TformBancoExclusivo> m_modulo;  // gone already when its parent went first
};
