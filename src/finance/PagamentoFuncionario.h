#pragma once

#include "Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

// One payment to an employee: salary, the commissions of a date range and extra costs.
struct PedidoPagamentoFuncionario {
    int funcionario = 0;
    QString nomeFuncionario;
    QDate inicial;
    QDate final;
    Dinheiro salario;
    Dinheiro comissao;
    Dinheiro extras;
    QString obs;
    int usuario = 0;   // the employee logged in, who pays
    QDateTime momento = QDateTime::currentDateTime();

    Dinheiro valor() const { return salario + comissao + extras; }
};

struct PagamentoFeito {
    int codigo = 0;      // FPAG_CODIGO
    int lancamento = 0;  // CAIXA_CODIGO
    Dinheiro valor;
    Dinheiro saldoDepois;  // the period's balance right after the entry
};

// The staff payment: the payment row (its code by RETURNING) and the cash entry that takes the
// whole amount out of the open period, in one transaction. The payment row with its commission
// range is what marks the commissions as paid. Throws DatabaseError and leaves nothing when any
// part fails, a closed period or a negative part included.
namespace PagamentoFuncionario {

PagamentoFeito pagar(const QString& conexao, const PedidoPagamentoFuncionario& pedido);

// The cash entries whose commission is the employee's in a range, and the payments whose commission
// range overlaps it: conditions on :funcionario, :inicio and :fim (parametrosComissao), shared by
// the payment and the commission statement so both see the same figure.
QString condicaoComissoes();
QString condicaoPagamentosComissao();
QVariantMap parametrosComissao(int funcionario, const QDate& inicial, const QDate& final);

// The commissions booked under the employee between the two dates, both included.
Dinheiro comissaoNoPeriodo(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);

// The newest earlier payment to the employee whose commission range overlaps the range; 0 when none.
int pagamentoSobreposto(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);

// The cash entry's description.
QString obsDoLancamento(const QString& nome, const QDate& dia);

QString perguntaSobreposicao(int pagamento);

// Salary, commission and extra costs are amounts paid: none is negative, and the total is above zero.
QString mensagemParteNegativa();
QString mensagemTotalInvalido();

}  // namespace PagamentoFuncionario
