/*
 * Binds the shared installments window to the payables side of the accounts.
 */
#pragma once

#include "JanelaContaParcelas.h"
#include "LadoConta.h"

// Payables in installments.
class TformModuloPagarParcelas : public JanelaContaParcelas {
public:
    explicit TformModuloPagarParcelas(QWidget* parent = nullptr) : JanelaContaParcelas(LadosConta::pagar(), parent) {}
};
