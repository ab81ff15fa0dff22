/*
 * Binds the shared settling window to the payables side.
 */
#pragma once

#include "JanelaContaQuitar.h"
#include "LadoConta.h"

// Paying one payable.
class TformModuloPagarPagar : public JanelaContaQuitar {
public:
    explicit TformModuloPagarPagar(QWidget* parent = nullptr) : JanelaContaQuitar(LadosConta::pagar(), parent) {}
};
