#pragma once

#include "PortaRelatorios.h"

// Invisible holder of the salon lists: its report component `FastProjeto` offers the main data
// module's datasets (employees as "Vendedores") and the salon data module's products, services,
// attendances with their details and booked slots.
class TformRelatorios : public PortaRelatorios {
    Q_OBJECT
public:
    explicit TformRelatorios(QWidget* parent = nullptr);
    ~TformRelatorios() override;
};

extern TformRelatorios* formRelatorios;
