/*
 * Binds the shared account editor to the payables side, for one entry.
 */
#pragma once

#include "JanelaContaEditar.h"
#include "LadoConta.h"

// One payable, new or existing.
class TformModuloPagarEditar : public JanelaContaEditar {
public:
    explicit TformModuloPagarEditar(QWidget* parent = nullptr) : JanelaContaEditar(LadosConta::pagar(), parent) {}
};
