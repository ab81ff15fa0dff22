#pragma once

#include "GraficosCaixa.h"
#include "JanelaCaixa.h"

class DataBinder;
class Dataset;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// ".:: Saldo em Caixa - Balanços/Saldo Atual ::.": the sums of the cash entries of a date range
// (a dataset of the window's own), profit included, and the running balance of the open period.
class TformModuloCaixaSaldo : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformModuloCaixaSaldo(QWidget* parent = nullptr);

    // "Filtrar por Data": the sums of the range, named in the status line.
    void filtrar();
    // "Gráficos": the chart of the range's entries per year, month or day (the button's menu).
    void graficos(GraficosCaixa::Periodo periodo);

protected:
    void aoMostrar() override;

private:
    Dataset* m_somas = nullptr;
    DataBinder* m_binder = nullptr;
    QLineEdit* ed_custo = nullptr;
    QLineEdit* ed_entrada = nullptr;
    QLineEdit* ed_saida = nullptr;
    QLineEdit* ed_recebidos = nullptr;
    QLineEdit* ed_pagos = nullptr;
    QLineEdit* ed_lucro = nullptr;
    QLabel* status = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QLineEdit* saldo_atual = nullptr;
    QPushButton* btnRelatorios = nullptr;
    QPushButton* btnGraficos = nullptr;
};
