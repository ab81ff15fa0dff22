#pragma once

#include "JanelaContaContraparte.h"
#include "LadoConta.h"

// Paying a supplier over his open payables.
class TformModuloPagarFornecedor : public JanelaContaContraparte {
public:
    explicit TformModuloPagarFornecedor(QWidget* parent = nullptr, EscolhaPesquisa escolha = {})
        : JanelaContaContraparte(LadosConta::pagar(), parent, std::move(escolha))
    {
    }
};
