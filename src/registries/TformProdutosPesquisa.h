#pragma once

#include "JanelaPesquisa.h"
#include "LeituraNomes.h"

// The product search over its own products (and the suppliers that name them). The main menu
// sets `editar`; the attendance's product line and the stock entry open it to pick a product.
// A click on a row asks whether to take (or edit) that product.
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
    TformProdutosPesquisa(Dataset* fornecedores, QWidget* parent);

    Dataset* m_fornecedores;  // names the products' suppliers in the grid
};
