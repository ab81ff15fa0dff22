#pragma once

#include "EditorCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The salon's own company data: the one row of EMPRESA, edited in place (or inserted while the
// table is empty) through formBanco->qEmpresa, which the status bar, reports and receipts read.
// Cancelar, Esc and the close button drop what was typed (asking first when something was).
// The PIX key and city give the QR codes of receipts and booklets; the key is kept as the
// payment system writes it.
class TformModuloEmpresa : public EditorCadastro {
    Q_OBJECT
public:
    explicit TformModuloEmpresa(QWidget* parent = nullptr);

protected:
    void aoMostrarCadastro() override;
    void prepararGravacao() override;
    void aoGravar() override;
    void iniciarNovoRegistro() override {}
    void aoCancelar() override;

private:
    QWidget* montarPrincipal();
    void prepararLinha();
    void mostrarLogo();

    QLineEdit* ed_razao_social = nullptr;
    QLineEdit* ed_nome_fantasia = nullptr;
    QLineEdit* ed_doc_fin = nullptr;
    QLabel* lb_doc_fin = nullptr;
    QLineEdit* ed_doc_id = nullptr;
    QLineEdit* ed_telefone = nullptr;
    QLineEdit* ed_fax = nullptr;
    QLineEdit* ed_celular = nullptr;
    QLineEdit* ed_email = nullptr;
    QLineEdit* ed_logadouro = nullptr;
    QLineEdit* ed_numero = nullptr;
    QLineEdit* ed_complemento = nullptr;
    QLineEdit* ed_bairro = nullptr;
    QLineEdit* ed_cep = nullptr;
    QLineEdit* ed_cidade = nullptr;
    QComboBox* ed_estado = nullptr;
    QLineEdit* ed_pais = nullptr;
    QLineEdit* ed_slogan = nullptr;
    QLineEdit* ed_pix_chave = nullptr;
    QLineEdit* ed_pix_cidade = nullptr;
    QLabel* foto = nullptr;
    QLabel* lb_logo = nullptr;
};
