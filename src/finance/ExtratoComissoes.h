#pragma once

#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// A professional's commission statement for a range: every cash entry carrying the
// professional's commission (the payments of attendances and of their receivables), the staff
// payments whose commission range overlaps the range, what remains to pay, and apart from it the
// commission still waiting for clients to pay their receivables. The commission is the very figure
// the staff payment takes (PagamentoFuncionario::comissaoNoPeriodo).
namespace ExtratoComissoes {

struct Linha {
    int lancamento = 0;  // CAIXA_CODIGO
    QDate data;
    int atendimento = 0;  // 0: not an attendance payment
    QString cliente;
    QString itens;  // the attendance's services and products, or the entry's account
    Dinheiro base;  // the amount received
    QString taxa;   // commission ÷ base, "10,00 %"; blank without a base
    Dinheiro comissao;
};

struct Pagamento {
    int codigo = 0;
    QDate data;
    QDate inicial;
    QDate final;
    Dinheiro comissao;
    Dinheiro doPeriodo;  // the commission of the range's entries that fall inside the statement's range
};

// An open receivable of the professional issued in the range: its commission reaches the cash
// book, and the professional, only as the client pays.
struct Pendente {
    int conta = 0;  // REC_CODIGO
    QDate emissao;
    QDate vencimento;
    int atendimento = 0;
    QString cliente;
    QString itens;
    Dinheiro emAberto;  // total − received
    Dinheiro comissao;  // the part of the commission still to come, in proportion to what is open
};

struct Totais {
    Dinheiro comissao;
    // The commission of the range's entries dated inside a payment's range: those were paid.
    Dinheiro pago;
    // What the payments covering the range paid beyond the commission of the days they cover.
    Dinheiro pagoAMais;
    // Outside the totals: it is not owed until the clients pay.
    Dinheiro aReceber;
    Dinheiro restante() const { return comissao - pago - pagoAMais; }
};

// The selects of the three lists, on :funcionario, :inicio and :fim (parametros()); the report
// and the window read them through their own datasets.
QString sqlLinhas();
QString sqlPagamentos();
QString sqlPendentes();
QVariantMap parametros(int funcionario, const QDate& inicial, const QDate& final);

QList<Linha> linhas(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);
QList<Pagamento> pagamentos(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);
QList<Pendente> pendentes(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);
Totais totais(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);

// The line shown when the payments paid more than was earned; blank when they did not.
QString avisoPagoAMais(Dinheiro pagoAMais);

// The employee's name; blank when there is no such employee.
QString nomeFuncionario(const QString& conexao, int funcionario);

// "10,00 %" from the rate column; blank for null.
QString textoTaxa(const QVariant& taxa);

}  // namespace ExtratoComissoes
