#pragma once

#include "JanelaContaEditar.h"
#include "LadoConta.h"

// One receivable, new or existing.
class TformModuloReceberEditar : public JanelaContaEditar {
public:
    // On the current row of `contas`, the shared receivables when none is given.
    explicit TformModuloReceberEditar(QWidget* parent = nullptr, Dataset* contas = nullptr)
        : JanelaContaEditar(LadosConta::receber(), parent, {contas, nullptr})
    {
    }
};
