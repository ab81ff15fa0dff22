#pragma once

#include "EditorCadastro.h"

class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The modal editor of one supplier row of formBanco->qFornecedores. The opener puts the row
// into insert (novoFornecedor) or edit state (editarFornecedor), runs exec() and refreshes;
// the window leaves qFornecedores posted or cancelled.
class TformModuloFornecedoresCadastro : public EditorCadastro {
    Q_OBJECT
public:
    // `fornecedores`: the rows edited (a search's own); null: formBanco->qFornecedores.
    explicit TformModuloFornecedoresCadastro(QWidget* parent = nullptr, Dataset* fornecedores = nullptr);

    // A new supplier row: insert, FOR_CADASTRO and FOR_ALTERACAO now.
    static void novoFornecedor(Dataset& fornecedores);
    // The current supplier row into edit state with FOR_ALTERACAO now.
    static void editarFornecedor(Dataset& fornecedores);

protected:
    void aoGravar() override;
    void iniciarNovoRegistro() override;

private:
    QWidget* montarPrincipal();

    QLineEdit* ed_codigo = nullptr;
    QLineEdit* ed_nome = nullptr;
    QLineEdit* ed_fantasia = nullptr;
    QLineEdit* ed_doc_fin = nullptr;
    QLabel* rotuloDocumento = nullptr;
    QLineEdit* ed_doc_id = nullptr;
    QLineEdit* ed_telefone = nullptr;
    QLineEdit* ed_fax = nullptr;
    QLineEdit* ed_celular = nullptr;
    QLineEdit* ed_email = nullptr;
    CaixasEndereco endereco{};
    QPlainTextEdit* ed_obs = nullptr;
    QCheckBox* checaativo = nullptr;
    QCheckBox* checaApelidoMesmoNome = nullptr;
};
