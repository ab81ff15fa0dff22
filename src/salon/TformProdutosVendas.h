#pragma once

#include "JanelaVendaAtendimento.h"

// ".:: Velora Salão de Beleza :: Venda de Produtos ::.": the products of the attendance the editor
// stands on, looked up by bar code; a stock-controlled product leaves stock with its line and
// comes back when the line is removed.
class TformProdutosVendas : public JanelaVendaAtendimento {
    Q_OBJECT
public:
    explicit TformProdutosVendas(QWidget* parent = nullptr);

    static DescricaoVenda descricao();
};
