#pragma once

#include "Dinheiro.h"
#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QString>

class Dataset;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
struct LadoConta;

// Settles the account on which the opener's accounts (the side's shared dataset when none is
// given) stand when it opens: reads that account by its code into a dataset of its own, proposes
// what is owed (and, for receivables, the late interest), checks the amount, asks, then books it
// in one transaction. When another workstation got there first it reads the same account again
// and stays on it, or closes when it is settled or gone; the opener's list is never moved.
// Receipts print after the commit; a receipt that fails never undoes the money.
class JanelaContaQuitar : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    JanelaContaQuitar(const LadoConta& lado, QWidget* parent = nullptr, Dataset* contas = nullptr);
    ~JanelaContaQuitar() override;

    void confirmar();
    bool quitada() const { return m_fechar; }
    Dinheiro devido() const { return m_devido; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarTela();
    QGroupBox* montarInformacoes();
    QLayout* montarValores();
    QLayout* montarBotoes();
    // False when the account no longer exists.
    bool lerConta();
    // After a refusal: the account as it is now; closes when nothing is left to settle.
    void contaMudou(const QString& aviso);
    void aoMostrar() override;
    void saiuDoValor();
    void imprimirRecibos(Dinheiro valor, Dinheiro juros);
    [[noreturn]] void recusar(const QString& texto, QWidget* foco);

    const LadoConta& m_lado;
    Dataset* m_conta = nullptr;  // the one account, read by its code
    int m_codigo = 0;
    int m_contraparte = 0;
    Dinheiro m_devido;
    QString m_nomeContraparte;
    QString m_obs;
    bool m_fechar = false;
    bool m_saindo = false;

    QLineEdit* ed_valor = nullptr;
    QLineEdit* ed_juros = nullptr;
    QCheckBox* checkJuros = nullptr;
    QComboBox* fpagamento = nullptr;
    QCheckBox* checkRecibo = nullptr;
    QCheckBox* checkReciboA4 = nullptr;
    QPushButton* bntCancelar = nullptr;
    QPushButton* bntConfirmar = nullptr;
    struct Informacao {
        QLineEdit* caixa;
        QString campo;
    };
    QList<Informacao> m_informacoes;
};
