/*
 * Binds the shared register window to the receivables side.
 */
#pragma once

#include "JanelaContas.h"
#include "LadoConta.h"

// The receivables register.
class TformModuloReceber : public JanelaContas {
public:
    explicit TformModuloReceber(QWidget* parent = nullptr) : JanelaContas(LadosConta::receber(), parent) {}
};
