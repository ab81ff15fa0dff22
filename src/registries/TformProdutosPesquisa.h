#pragma once

#include "JanelaPesquisa.h"
#include "LeituraNomes.h"

#include <memory>

// The product search (formBancoExclusivo->qProdutos). The main menu sets `editar`; the
// attendance's product line and the stock entry open it to pick and take the current row of
// qProdutos afterwards. A click on a row asks whether to take (or edit) that product.
class TformProdutosPesquisa : public JanelaPesquisa {
    Q_OBJECT
public:
    explicit TformProdutosPesquisa(QWidget* parent = nullptr);

    // The items offered: the wholesale and promotion prices only where PRODUTOS has them.
    static DescricaoPesquisa descricaoProdutos(bool precosExtras);
    // The supplier names of the grid and of the product editor (formBanco->qFornecedores).
    static LeituraNomes::Lista fornecedores();

protected:
    void abrirEditor(bool novo) override;
    TextosExclusao textosExclusao() const override;
    void fecharEContinuar() override;
    QString textoSemLinhasNaEscolha() const override;
    bool confirmarEscolha() override;
    void abrirAuxiliares() override;

private:
    std::unique_ptr<LeituraNomes> m_fornecedores;
};
