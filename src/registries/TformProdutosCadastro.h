#pragma once

#include "EditorCadastro.h"

class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The modal editor of one product row of formBancoExclusivo->qProdutos: barcode, supplier,
// stock (typed here only where the settings allow it, else by the stock entry), prices, status
// and photo. Closing without a save asks before the typed data is lost.
class TformProdutosCadastro : public EditorCadastro {
    Q_OBJECT
public:
    // `produtos`: the rows edited (a search's own); null: formBancoExclusivo->qProdutos.
    explicit TformProdutosCadastro(QWidget* parent = nullptr, Dataset* produtos = nullptr);

    // A new product row: insert, dates now, active, the default supplier.
    static void novoProduto(Dataset& produtos);
    // The current product row into edit state with PRO_ALTERACAO now.
    static void editarProduto(Dataset& produtos);

protected:
    void validar() override;
    void aoGravar() override;
    void iniciarNovoRegistro() override;
    void aoMostrarCadastro() override;

private:
    QWidget* montarPrincipal();
    void escolherFornecedor();
    void mostrarControleEstoque();
    static void padraoFornecedor(Dataset& produtos);

    bool m_estoqueLivre = false;
    QLineEdit* ed_barras = nullptr;
    QLineEdit* ed_nome = nullptr;
    QComboBox* ed_fornecedor = nullptr;
    QLineEdit* ed_qtd_estoque = nullptr;
    QLineEdit* ed_min_estoque = nullptr;
    QComboBox* ed_controlar_estoque = nullptr;
    QLineEdit* ed_preco_compra = nullptr;
    QLineEdit* ed_preco_varejo = nullptr;
    QCheckBox* ChecaAtivo = nullptr;
    QLabel* foto = nullptr;
    QLabel* rotuloFoto = nullptr;
};
