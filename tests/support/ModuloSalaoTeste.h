#pragma once

#include "Resultado.h"

#include <memory>

class TformBanco;
class TformBancoExclusivo;

// The salon data module on a connected data module (formBanco by default), standing as the
// global `formBancoExclusivo` while alive, as the program's start sets it. The test checks
// VERIFICAR_OK(preparo): the module refuses a database without the salon tables.
class ModuloSalaoTeste {
public:
    explicit ModuloSalaoTeste(TformBanco* banco = nullptr);
    ~ModuloSalaoTeste();
    ModuloSalaoTeste(const ModuloSalaoTeste&) = delete;
    ModuloSalaoTeste& operator=(const ModuloSalaoTeste&) = delete;

    Resultado preparo;

private:
    std::unique_ptr<TformBancoExclusivo> m_modulo;
};
