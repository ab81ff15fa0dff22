#pragma once

#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// A professional's commission statement for a range: every cash entry carrying the
// professional's commission (the payments of attendances and of their receivables), the staff
// payments whose commission range overlaps the range, and what remains to pay. The commission
// is the very figure the staff payment takes (PagamentoFuncionario::comissaoNoPeriodo).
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
};

struct Totais {
    Dinheiro comissao;
    Dinheiro pago;
    Dinheiro restante() const { return comissao - pago; }
};

// The selects of the two lists, on :funcionario, :inicio and :fim (parametros()); the report and
// the window read them through their own datasets.
QString sqlLinhas();
QString sqlPagamentos();
QVariantMap parametros(int funcionario, const QDate& inicial, const QDate& final);

QList<Linha> linhas(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);
QList<Pagamento> pagamentos(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);
Totais totais(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final);

// The employee's name; blank when there is no such employee.
QString nomeFuncionario(const QString& conexao, int funcionario);

// "10,00 %" from the rate column; blank for null.
QString textoTaxa(const QVariant& taxa);

}  // namespace ExtratoComissoes
