#pragma once

#include "JanelaPesquisa.h"

// The employee search over its own employees: browse mode from the main window, selection mode
// for every window that picks an employee (permissions, cash, receivables, payments,
// appointments, attendances), which gets the picked employee (Escolha).
class TformModuloFuncionariosPesquisa : public JanelaPesquisa {
    Q_OBJECT
public:
    // `modoPesquisa`: opened to choose.
    explicit TformModuloFuncionariosPesquisa(QWidget* parent = nullptr, bool modoPesquisa = false);

    static DescricaoPesquisa descricaoFuncionarios();

protected:
    void abrirEditor(bool novo) override;
    void verificarExclusao() override;
    TextosExclusao textosExclusao() const override;
};
