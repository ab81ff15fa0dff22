#pragma once

#include "PortaRelatorios.h"

// Invisible holder of the framework lists and documents: its report component `FastProjeto`
// offers "Clientes", "Receber", "Caixa", "Empresa", "Fornecedores", "Funcionarios", "Pagar"
// and "FuncionariosPagamentos" from the main data module.
class TformModuloRelatorios : public PortaRelatorios {
    Q_OBJECT
public:
    explicit TformModuloRelatorios(QWidget* parent = nullptr);
    ~TformModuloRelatorios() override;
};

extern TformModuloRelatorios* formModuloRelatorios;
