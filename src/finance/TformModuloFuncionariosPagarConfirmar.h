#pragma once

#include "PagamentoFuncionario.h"

#include <QDialog>

class QPushButton;

// The finishing step of a staff payment: "FINALIZAR PAGAMENTO" writes the payment and its cash
// entry in one transaction, tells the balance, and opens the payments history.
class TformModuloFuncionariosPagarConfirmar : public QDialog {
    Q_OBJECT
public:
    TformModuloFuncionariosPagarConfirmar(const PedidoPagamentoFuncionario& pedido, QWidget* parent = nullptr);

    void finalizar();

    int codigo_pagamento = 0;
    Dinheiro valor_pagamento;
    QString st_funcionario_nome;
    bool pode_fechar = false;
    bool pago = false;

protected:
    void reject() override;

private:
    PedidoPagamentoFuncionario m_pedido;
    QPushButton* bntFinalizar = nullptr;
};
