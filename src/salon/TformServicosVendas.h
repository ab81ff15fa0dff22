#pragma once

#include "JanelaVendaAtendimento.h"

// ".:: Venda de Serviços ::.": the services of the attendance the editor stands on.
class TformServicosVendas : public JanelaVendaAtendimento {
    Q_OBJECT
public:
    explicit TformServicosVendas(QWidget* parent = nullptr);

    static DescricaoVenda descricao();
};
