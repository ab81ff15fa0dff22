#pragma once

#include "JanelaPesquisa.h"

// The supplier search over its own suppliers: browse mode from the main window, selection mode
// for the cash, payable and installment windows, which get the picked supplier (Escolha).
class TformModuloFornecedoresPesquisa : public JanelaPesquisa {
    Q_OBJECT
public:
    // `modoPesquisa`: opened to choose.
    explicit TformModuloFornecedoresPesquisa(QWidget* parent = nullptr, bool modoPesquisa = false);

    // What the supplier search is made of.
    static DescricaoPesquisa descricaoFornecedores();

protected:
    void abrirEditor(bool novo) override;
    void verificarExclusao() override;
    TextosExclusao textosExclusao() const override;
};
