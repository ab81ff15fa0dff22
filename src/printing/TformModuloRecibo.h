#pragma once

#include "Dinheiro.h"
#include "PrimeiraExibicao.h"

#include <QDialog>

class CaixasPagador;
class Dataset;
class DataBinder;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TformProgramaGerador;

// ".:: Recibo de Pagamento ::.": a payment receipt on the document generator's datasets. The
// payer (qClientes) and the receipt (qRecibos) are new rows until "CONFIRMAR E IMPRIMIR RECIBO"
// stores them (see emitirRecibo) and previews the chosen model; closing without it stores
// nothing.
class TformModuloRecibo : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    TformModuloRecibo(TformProgramaGerador* gerador, QWidget* parent = nullptr);
    ~TformModuloRecibo() override;

    // The receipt of a receivable: payer `cliente` of the main database (name and document read
    // there), the value in `valor`, the receivable's notes as "Referente". Before the window shows.
    void prepararReceber(qint64 cliente, Dinheiro valor, const QString& observacao);

    bool dadosCarregados = false;

    // "CONFIRMAR E IMPRIMIR RECIBO"; the window closes when the receipt was stored.
    void bntConfirmarClick();

    static QString modeloArquivo(const QString& modelo);

protected:
    void aoMostrar() override;
    void done(int resultado) override;

private:
    void FormShow();
    void atribuirNumero();
    void atualizarExtenso();
    void numeroManualClick();

    TformProgramaGerador* m_gerador;
    DataBinder* m_pagador;
    DataBinder* m_recibo;
    CaixasPagador* m_caixas;

    QComboBox* ed_nome;
    QLineEdit* ed_doc_fin;
    QLabel* lb_tipo_doc;
    QLineEdit* ed_valor;
    QLineEdit* ed_extenso;
    QDateEdit* ed_data;
    QLineEdit* ed_referente;
    QLineEdit* ed_numero;
    QCheckBox* ck_numero_manual;
    QComboBox* ed_modelo;
    QPushButton* bntConfirmar;
    QPushButton* bntLocalizar;
};

// The receipt window while it is open.
extern TformModuloRecibo* formModuloRecibo;

// "Recibo Impressão A4..." of the receivables window: a hidden generator on the salon's company
// data and the receipt window prepared with the receivable's client, value and notes, shown
// modally; both are freed afterwards.
void mostrarReciboReceber(qint64 cliente, Dinheiro valor, const QString& observacao);
// The same for the current row of a receivables dataset (REC_CLIENTE, REC_VR_TOTAL, REC_OBS).
void mostrarReciboReceber(const Dataset& receber);
