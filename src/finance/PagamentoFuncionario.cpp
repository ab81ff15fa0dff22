/*
 * Validates a staff payment, then, inside one transaction, inserts the payment row and books a
 * cash entry for the whole amount in the open period. It reads that period's balance before
 * committing. The insert has to come first because the cash entry's document is the new payment
 * code. The file also builds the shared conditions and parameters that total an employee's
 * commissions over a date range and that find an earlier payment whose commission range overlaps
 * it, plus the texts shown to the user.
 */
#include "PagamentoFuncionario.h"

#include "DatabaseError.h"
#include "DinheiroSql.h"
#include "LancamentosCaixa.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace PagamentoFuncionario {

// The day is written with two-digit day and month and a four-digit year, between the quoted
// employee name and the document label.
QString obsDoLancamento(const QString& nome, const QDate& dia)
{
    return QStringLiteral("PAGAMENTO PARA O FUNCIONARIO: \"") + nome + QStringLiteral("\" NO DIA \"")
           + dia.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\" DOCUMENTO: \"");
}

QString perguntaSobreposicao(int pagamento)
{
    return QStringLiteral("As comissões deste período já foram pagas no pagamento %1. Deseja continuar?").arg(pagamento);
}

QString mensagemParteNegativa()
{
    return QStringLiteral("Salário, comissão e custos extras não podem ser negativos.");
}

QString mensagemTotalInvalido()
{
    return QStringLiteral("O valor total do pagamento deve ser maior que zero.");
}

PagamentoFeito pagar(const QString& conexao, const PedidoPagamentoFuncionario& p)
{
    // A code of zero or below means no employee was chosen; all three checks run before any
    // transaction is opened.
    if (p.funcionario <= 0)
        throw DatabaseError(QStringLiteral("Você precisa selecionar um funcionário."));
    // A negative part would book an expense that raises the cash.
    if (p.salario.negativo() || p.comissao.negativo() || p.extras.negativo())
        throw DatabaseError(mensagemParteNegativa());
    // The parts are already known to be non-negative, so the total fails only when all three are
    // zero.
    if (!p.valor().positivo())
        throw DatabaseError(mensagemTotalInvalido());
    // The insert, the cash entry and the balance read all share this guard's transaction, and the
    // single commit is at the end.
    TransactionGuard guard(conexao);
    PagamentoFeito feito;
    feito.valor = p.valor();
    // RETURNING hands back the new FPAG_CODIGO as the statement's value. An empty note is stored
    // as NULL through a null QVariant.
    feito.codigo =
        guard
            .executeRetrying(
                QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, "
                               "FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO, FPAG_OBS) VALUES "
                               "(:f, :d, :h, :i, :fim, :s, :c, :x, :obs) RETURNING FPAG_CODIGO"),
                {{QStringLiteral("f"), p.funcionario},
                 {QStringLiteral("d"), p.momento.date()},
                 {QStringLiteral("h"), p.momento.time()},
                 {QStringLiteral("i"), p.inicial},
                 {QStringLiteral("fim"), p.final},
                 {QStringLiteral("s"), DinheiroSql::parametro(p.salario)},
                 {QStringLiteral("c"), DinheiroSql::parametro(p.comissao)},
                 {QStringLiteral("x"), DinheiroSql::parametro(p.extras)},
                 {QStringLiteral("obs"), p.obs.isEmpty() ? QVariant() : QVariant(p.obs)}},
                1)
            .toInt();
    // The entry's document is the payment code, which ties the cash movement to its payment row.
    LancamentoCaixa e;
    e.conta = QStringLiteral("PAGAMENTOS DE FUNCIONARIOS");
    e.documento = QString::number(feito.codigo);
    e.formaPagamento = QStringLiteral("DINHEIRO");
    e.obs = obsDoLancamento(p.nomeFuncionario, p.momento.date());
    e.funcionario = p.usuario;
    // The whole amount goes out of the cash as both the outflow and the cost.
    e.valores.saida = feito.valor;
    e.valores.vcusto = feito.valor;
    // The returned entry code is what the balance query below looks up.
    feito.lancamento = LancamentosCaixa::lancarNoAberto(guard, e, p.momento);
    // Read on the guard's own connection, so the still uncommitted entry is already counted in the
    // balance.
    QSqlQuery saldo = SqlRunner::prepare(guard.database(), QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                                         {{QStringLiteral("c"), feito.lancamento}});
    // High precision keeps the money value from passing through a double.
    saldo.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(saldo);
    // With no row, saldoDepois keeps its default value.
    if (saldo.next())
        feito.saldoDepois = Dinheiro::deVariant(saldo.value(0));
    // Releases the statement before the transaction commits.
    saldo.finish();
    guard.commit();
    return feito;
}

QString condicaoComissoes()
{
    // Both bounds are inclusive, so entries on the first and the last day both count.
    return QStringLiteral("CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim AND CAIXA_FUNCIONARIO = :funcionario");
}

QString condicaoPagamentosComissao()
{
    // Two ranges overlap when the earlier one starts on or before :fim and ends on or after
    // :inicio. For example, an earlier range covering days 1 to 15 overlaps a requested range of
    // days 10 to 20. Payments without commission are ignored.
    return QStringLiteral("FPAG_FUNCIONARIO = :funcionario AND FPAG_COMISSAO > 0 AND FPAG_DT_INICIAL <= :fim "
                          "AND FPAG_DT_FINAL >= :inicio");
}

QVariantMap parametrosComissao(int funcionario, const QDate& inicial, const QDate& final)
{
    return {{QStringLiteral("funcionario"), funcionario}, {QStringLiteral("inicio"), inicial}, {QStringLiteral("fim"), final}};
}

Dinheiro comissaoNoPeriodo(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false),
                                     QStringLiteral("SELECT SUM(CAIXA_VCOMISSAO) AS COMISSAO_FUNCIONARIO FROM CAIXA WHERE ")
                                         + condicaoComissoes(),
                                     parametrosComissao(funcionario, inicial, final));
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    // With no row the result is a zero Dinheiro.
    return q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

int pagamentoSobreposto(const QString& conexao, int funcionario, const QDate& inicial, const QDate& final)
{
    // Descending order with FIRST 1 picks the highest matching payment code.
    return SqlRunner::scalar(QSqlDatabase::database(conexao, false),
                             QStringLiteral("SELECT FIRST 1 FPAG_CODIGO FROM FUNCIONARIOS_PAGAMENTOS WHERE ")
                                 + condicaoPagamentosComissao() + QStringLiteral(" ORDER BY FPAG_CODIGO DESC"),
                             parametrosComissao(funcionario, inicial, final))
        .toInt();
}

}  // namespace PagamentoFuncionario
