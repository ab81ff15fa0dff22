#pragma once

#include "DatabaseError.h"
#include "Dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// Finishing refused before anything was written: what the database holds does not add up (a
// line or payment changed meanwhile). The message is the one the user sees.
class FinalizacaoRecusada : public DatabaseError {
public:
    explicit FinalizacaoRecusada(const QString& mensagem) : DatabaseError(mensagem) {}
};

// What the editor holds of the attendance when the user finishes it.
struct PedidoFinalizacao {
    int atendimento = 0;
    QVariant cliente;
    QString nome;
    QVariant profissional;
    Dinheiro desconto;
    Dinheiro acrescimo;
    QString obs;
    QVariant fim;           // ATE_FIM as the editor holds it
    QDateTime momento = QDateTime::currentDateTime();
};

struct ResultadoFinalizacao {
    Dinheiro subtotal;
    Dinheiro total;
    Dinheiro comissao;
    QList<int> lancamentos;  // CAIXA_CODIGO, in payment order
    QList<int> contas;       // REC_CODIGO, in payment order
};

// Finishes an open attendance in one transaction: marks it finished only while still open,
// re-reads its lines and payments and checks they settle the total, books each cash payment
// through the cash booking routine and writes each receivable, each with its share of the
// commission, and marks the booking finished. Any failure rolls everything back and throws
// (AtendimentoJaFinalizado, FinalizacaoRecusada, or the DatabaseError of the failing write:
// the closed-cash message when the period was closed meanwhile).
class FinalizacaoAtendimento {
public:
    explicit FinalizacaoAtendimento(const QString& conexao);

    ResultadoFinalizacao finalizar(const PedidoFinalizacao& pedido);

    static QString mensagemFaltaPagamento();
    static QString mensagemNegativo();
    static QString mensagemErro();
    // "Referente ao atendimento N°..." of the cash entry and the receivable.
    static QString observacao(int atendimento, const QString& nome, const QVariant& cliente);

private:
    QString m_conexao;
};
