/*
 * Binds the shared installments window to the receivables side of the accounts.
 */
#pragma once

#include "JanelaContaParcelas.h"
#include "LadoConta.h"

// Receivables in installments.
class TformModuloReceberParcelas : public JanelaContaParcelas {
public:
    explicit TformModuloReceberParcelas(QWidget* parent = nullptr) : JanelaContaParcelas(LadosConta::receber(), parent) {}
};
