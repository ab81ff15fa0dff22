#pragma once

#include "Dinheiro.h"
#include "PesquisaSelecao.h"
#include "PrimeiraExibicao.h"

#include <QDialog>

class Dataset;
class ModeloContas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
struct LadoConta;

// Takes one amount from a client (or pays one to a supplier) and spreads it over the open
// accounts, lowest code first, in one transaction with its cash entries. The counterpart is the
// client (supplier) chosen in the search before the window is shown, its "Escolha".
class JanelaContaContraparte : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    // `escolha`: the client or supplier whose accounts it opens on.
    JanelaContaContraparte(const LadoConta& lado, QWidget* parent = nullptr, EscolhaPesquisa escolha = {});
    ~JanelaContaContraparte() override;

    EscolhaPesquisa contraparte() const { return m_escolha; }
    void escolherContraparte(const EscolhaPesquisa& escolha) { m_escolha = escolha; }

    // The client check: the open accounts, the amount owed and whether anything can be paid.
    void verificar();
    void quitar();
    bool quitouAlgo() const { return m_fechar; }
    Dinheiro devido() const { return m_devido; }

protected:
    void reject() override;

private:
    void montarTela();
    QLayout* montarCabecalho();
    QTableView* montarGrade();
    QGroupBox* montarDados();
    QLayout* montarBotoes();
    void aoMostrar() override;
    void valoresMudaram();
    // A value, document or remark typed in the settlement boxes.
    bool temAlteracoes() const;
    void habilitar(bool habilitado);
    [[noreturn]] void recusar(const QString& texto, QWidget* foco);

    const LadoConta& m_lado;
    EscolhaPesquisa m_escolha;
    int m_contraparte = 0;
    QString m_nome;
    Dinheiro m_devido;
    bool m_fechar = false;
    Dataset* m_contas = nullptr;  // the counterpart's open accounts, the window's own
    ModeloContas* m_modelo = nullptr;

    QLineEdit* cpCodigo = nullptr;
    QLineEdit* cpNome = nullptr;
    QLineEdit* cpApelido = nullptr;
    QLineEdit* cpDocumento = nullptr;
    QTableView* ExibeDados = nullptr;
    QLineEdit* edValorDevido = nullptr;
    QLineEdit* edValor = nullptr;
    QLineEdit* edJuros = nullptr;
    QComboBox* ed_pagamento = nullptr;
    QComboBox* edContaLacamento = nullptr;
    QLineEdit* ed_documento = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QPushButton* bntQuitar = nullptr;
    QPushButton* bntFechar = nullptr;
    QPushButton* bntVerificar = nullptr;
    QCheckBox* checkRecibo = nullptr;
};
