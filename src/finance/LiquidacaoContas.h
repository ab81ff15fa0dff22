#pragma once

#include "DatabaseError.h"
#include "Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct LadoConta;

// The account was settled, changed or deleted on another workstation after this one read it;
// nothing was written. Its message asks the user to check the amount owed again.
class ContaAlterada : public DatabaseError {
public:
    ContaAlterada();
    static QString mensagem();
};

// A value the writers refuse before touching the database ("Informe um valor positivo.").
class ValorRecusado : public DatabaseError {
public:
    explicit ValorRecusado(const QString& mensagem) : DatabaseError(mensagem) {}
};

// Settling one account: the amount lowers what is owed, the interest goes only to the cash.
struct PedidoQuitacao {
    int codigo = 0;
    Dinheiro devidoVisto;  // what the window showed as owed
    Dinheiro valor;
    Dinheiro juros;
    QString formaPagamento;
    int usuario = 0;       // the employee logged in
    QDateTime momento = QDateTime::currentDateTime();
};

// One amount spread over the open accounts of a client or supplier, lowest code first.
struct PedidoContraparte {
    int contraparte = 0;
    Dinheiro devidoVisto;  // the sum owed the window showed
    Dinheiro valor;
    Dinheiro juros;
    QString formaPagamento;
    QString conta;
    QString documento;
    QString obs;
    int usuario = 0;
    QDateTime momento = QDateTime::currentDateTime();
};

// A new account (editor or installment plan), values in cents.
struct NovaConta {
    QString conta;
    QString parcela;
    QString documento;
    QVariant contraparte;
    QDate emissao;
    QTime horaEmissao;
    QDate vencimento;
    Dinheiro custo;
    Dinheiro total;
    Dinheiro comissao;
    QVariant funcionario;
    QString obs;
};

// What a by-counterpart settlement booked: the cash entries and the accounts it reached.
struct ResultadoContraparte {
    QList<int> lancamentos;
    QList<int> contas;
};

// The settlement writers of one side. Each call is one transaction: the accounts are locked and
// what they owe is read again inside it, the paid amount moves by an atomic update, and the cash
// entries go through the one booking routine, into the period open at the commit (refused while
// none is open). Any failure rolls
// everything back and throws DatabaseError (ContaAlterada when another workstation got there
// first). No message box is shown from here.
class LiquidacaoContas {
public:
    LiquidacaoContas(const LadoConta& lado, const QString& conexao);

    // Gives the code of the cash entry.
    int quitar(const PedidoQuitacao& pedido);
    ResultadoContraparte quitarPorContraparte(const PedidoContraparte& pedido);
    // Writes the accounts in order; gives their codes.
    QList<int> gravar(const QList<NovaConta>& contas);

    // What the counterpart owes now, read as the windows show it (empty paid amounts read as 0).
    Dinheiro devidoDaContraparte(int contraparte) const;

    // What the last settlement booked otherwise than the accounts state, for the window to show:
    // an account stored with a negative cost or commission (older data) is still settled, its
    // share booked as 0,00, and named here.
    QStringList avisos() const { return m_avisos; }

private:
    // `valor` of account `codigo`; a negative one counts as 0,00 and is reported.
    Dinheiro naoNegativo(Dinheiro valor, int codigo, const QString& nome);

    const LadoConta& m_lado;
    QString m_conexao;
    QStringList m_avisos;
};
