#pragma once

#include "JanelaContaEditar.h"
#include "LadoConta.h"

// One receivable, new or existing.
class TformModuloReceberEditar : public JanelaContaEditar {
public:
    explicit TformModuloReceberEditar(QWidget* parent = nullptr, Dataset* dados = nullptr)
        : JanelaContaEditar(LadosConta::receber(), parent, dados)
    {
    }
};
