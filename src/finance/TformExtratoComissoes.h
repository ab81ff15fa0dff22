#pragma once

#include "ExtratoComissoes.h"

#include <QDate>
#include <QDialog>

#include <memory>

class Dataset;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class Relatorio;

// ".:: Extrato de Comissões ::.": for one professional and a range, every cash entry carrying the
// professional's commission, the staff payments of those commissions and what remains to pay, and
// apart from the totals the commission that comes when clients pay their receivables; printed
// (and exported) through the report engine.
class TformExtratoComissoes : public QDialog {
    Q_OBJECT
public:
    explicit TformExtratoComissoes(QWidget* parent = nullptr);
    ~TformExtratoComissoes() override;

    // Opens on this professional and range (the staff payment window passes its own).
    void preparar(int funcionario, const QDate& inicial, const QDate& final);

    // "Filtrar": the statement of the chosen professional and range.
    void filtrar();
    void pesquisarFuncionario();
    // "Imprimir...": the preview of the statement (print, PDF, spreadsheet).
    void imprimir();

    const ExtratoComissoes::Totais& totais() const { return m_totais; }
    Relatorio& relatorio() const { return *m_relatorio; }

private:
    void montarTela();
    QLayout* montarFiltro();
    void montarGrades(QVBoxLayout* raiz);
    QLayout* montarRodape();
    int funcionario() const;

    ExtratoComissoes::Totais m_totais;
    std::unique_ptr<Relatorio> m_relatorio;
    Dataset* m_linhas = nullptr;
    Dataset* m_pagamentos = nullptr;
    Dataset* m_pendentes = nullptr;
    QLineEdit* ed_codigo_funcionario = nullptr;
    QLineEdit* ed_funcionario = nullptr;
    QPushButton* bntPesquisarFuncionario = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrar = nullptr;
    QTableWidget* gradeComissoes = nullptr;
    QTableWidget* gradePagamentos = nullptr;
    QTableWidget* gradeAReceber = nullptr;
    QLineEdit* ed_total_comissao = nullptr;
    QLineEdit* ed_total_pago = nullptr;
    QLineEdit* ed_a_pagar = nullptr;
    QLabel* lbPagoAMais = nullptr;
    QLineEdit* ed_a_receber = nullptr;
};
