#pragma once

#include "JanelaContaContraparte.h"
#include "LadoConta.h"

// Receiving from a client over his open receivables.
class TformModuloReceberCliente : public JanelaContaContraparte {
public:
    explicit TformModuloReceberCliente(QWidget* parent = nullptr, EscolhaPesquisa escolha = {})
        : JanelaContaContraparte(LadosConta::receber(), parent, std::move(escolha))
    {
    }
};
