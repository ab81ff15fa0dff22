/*
 * Binds the shared register window to the payables side.
 */
#pragma once

#include "JanelaContas.h"
#include "LadoConta.h"

// The payables register.
class TformModuloPagar : public JanelaContas {
public:
    explicit TformModuloPagar(QWidget* parent = nullptr) : JanelaContas(LadosConta::pagar(), parent) {}
};
