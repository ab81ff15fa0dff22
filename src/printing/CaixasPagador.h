#pragma once

#include <QObject>
#include <QPointer>

class Dataset;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The payer boxes the receipt and booklet windows share: the name list of the salon's active
// clients (qClientesBusca, main database), the name exit that copies a chosen client's document
// and address into the payer row, and the document exit (digits, CPF/CNPJ check, display form,
// "CPF"/"CNPJ" label, the warnings titled "Mensagem").
class CaixasPagador : public QObject {
    Q_OBJECT
public:
    CaixasPagador(Dataset* pagador, QComboBox* nome, QLineEdit* documento, QLabel* tipo, QWidget* janela);

    // Fills the name list; without a main database the list stays empty (errors ignored).
    void preencherNomes();
    void saidaNome();
    // False when the document was refused (the warning was shown and the box keeps the focus).
    bool saidaDocumento();

    Dataset* qClientesBusca;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void gravar(const QString& campo, const QString& texto);

    Dataset* m_pagador;
    QPointer<QComboBox> m_nome;
    QPointer<QLineEdit> m_documento;
    QPointer<QLabel> m_tipo;
    QPointer<QWidget> m_janela;
    bool m_saindo = false;
};

// What is typed into `caixa` turns into upper case (before a bound dataset sees it).
void caixaMaiuscula(QLineEdit* caixa);
void caixaMaiuscula(QComboBox* caixa);

// A box the user cannot change: read-only, skipped by the focus, in the button-face colour
// (after InputStyle has painted the window); `false` makes it an input box again.
void caixaSomenteLeitura(QLineEdit* caixa, bool somenteLeitura = true);

// Gives the focus back to `caixa` once the current event is over (after a warning).
void devolverFoco(QWidget* caixa, bool selecionarTudo = false);

// A warning titled "Mensagem".
void avisoGerador(const QString& texto);

// A refused confirmation: the warning, the focus back on `caixa`, and the action ends (SilentAbort).
[[noreturn]] void recusarConfirmacao(const QString& texto, QWidget* caixa);

// Cancels a row left in insert or edit (a document not confirmed stores nothing).
void cancelarPendente(Dataset* dataset);
