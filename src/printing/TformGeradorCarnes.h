#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QStringList>
#include <QVariantMap>

class CaixasPagador;
class DataBinder;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TformProgramaGerador;

// ".:: Carnês, Promissórias e Duplicatas ::.": divides a total into installments, stores them
// in the generator's RECEBER (replacing the previous booklet in one transaction), optionally
// lets the user edit them, and previews the chosen model.
class TformGeradorCarnes : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    TformGeradorCarnes(TformProgramaGerador* gerador, QWidget* parent = nullptr);
    ~TformGeradorCarnes() override;

    // "CONFIRMAR E IMPRIMIR".
    void bntConfirmarClick();

    // Model texts by their stored index; the list offers the first three.
    static const QStringList& modelos();
    static QString modeloArquivo(const QString& modelo);
    // "AC=Acre" ... "TO=Tocantins".
    static const QStringList& estados();

protected:
    void aoMostrar() override;
    void done(int resultado) override;

private:
    void montarTela();
    QLineEdit* caixaPagador(QWidget* pai, const char* nome, const char* campo);
    QGroupBox* montarCliente();
    QGroupBox* montarCarne();
    QGroupBox* montarModelo();
    void FormShow();
    void modeloAlterado();
    void intervaloClick(int indice);
    void calcularParcela();
    // The payer columns stored with the booklet.
    QVariantMap gravarCarne();

    TformProgramaGerador* m_gerador;
    DataBinder* m_pagador;
    CaixasPagador* m_caixas;

    QComboBox* ed_nome;
    QLineEdit* ed_logradouro;
    QLineEdit* ed_numero;
    QLineEdit* ed_complemento;
    QLineEdit* ed_bairro;
    QLineEdit* ed_cep;
    QLineEdit* ed_cidade;
    QComboBox* ed_estado;
    QLabel* lb_estado;
    QLineEdit* ed_doc_fin;
    QLabel* lb_tipo_doc;
    QLineEdit* ed_documento;
    QLineEdit* ed_parcelas;
    QLineEdit* ed_valor_total;
    QLineEdit* ed_valor_parcela;
    QDateEdit* vencimento;
    QGroupBox* Intervalo;
    QButtonGroup* m_intervalos;
    QComboBox* ed_modelo;
    QLineEdit* ed_av1;
    QLineEdit* ed_av2;
    QLineEdit* ed_id;
    QLabel* lb_av1;
    QLabel* lb_av2;
    QLabel* lb_id;
    QCheckBox* ck_editar;
    QPushButton* bntConfirmar;
};
