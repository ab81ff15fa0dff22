/*
 * Binds the shared settling window to the receivables side of the accounts.
 */
#pragma once

#include "JanelaContaQuitar.h"
#include "LadoConta.h"

// Receiving one receivable.
class TformModuloReceberReceber : public JanelaContaQuitar {
public:
    explicit TformModuloReceberReceber(QWidget* parent = nullptr) : JanelaContaQuitar(LadosConta::receber(), parent) {}
};
