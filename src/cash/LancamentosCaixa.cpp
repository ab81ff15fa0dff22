/*
 * Writes cash entries (CAIXA rows) and keeps the open period's CAI_SALDOFINAL in step with them,
 * always inside a TransactionGuard the caller owns. New entries reach inserir through lancar or
 * lancarNoAberto for ordinary amounts and through lancarTransporte for carry-overs. inserir moves
 * the balance by the entry's effect with one UPDATE … RETURNING and stores that new balance as
 * CAIXA_VATUAL. corrigir and excluir first lock and re-read the stored row through lerGuardado,
 * then move the balance by the difference or by the negated effect. In each path a period or entry
 * row is locked before the data it guards is read or written, so workstations working at the same
 * time queue on that row.
 */
#include "LancamentosCaixa.h"

#include "DatabaseError.h"
#include "DinheiroSql.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

namespace LancamentosCaixa {

namespace {

using DinheiroSql::ler;
using DinheiroSql::parametro;

// Moves an open period's balance by `efeito`; the new balance, or nothing when the period is
// not open (closed or deleted by another workstation).
std::optional<Dinheiro> moverSaldo(TransactionGuard& guard, int periodo, Dinheiro efeito)
{
    // UPDATE … RETURNING gives the updated balance in one step. When no row matches, because the
    // number is wrong or CAI_STATUS is not 0, the returned value is null. That null is how a
    // closed period is detected without a separate read.
    const QVariant saldo = guard.executeRetrying(
        QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_SALDOFINAL = CAI_SALDOFINAL + :e "
                       "WHERE CAI_CODIGO = :periodo AND CAI_STATUS = 0 RETURNING CAI_SALDOFINAL"),
        {{QStringLiteral("e"), parametro(efeito)}, {QStringLiteral("periodo"), periodo}});
    if (saldo.isNull())
        return std::nullopt;
    // ler turns the returned decimal into Dinheiro. For example, a balance of 100.00 moved by an
    // effect of -30.00 comes back as 70.00.
    return ler(saldo);
}

// The entry's period and money columns as stored, used as the "before" state of a correction or a
// deletion.
struct Guardado {
    int periodo = 0;
    ValoresCaixa valores;
};

Guardado lerGuardado(TransactionGuard& guard, int codigo)
{
    // The no-op update holds the row first: a correction of it by another workstation is waited
    // for, and the effect taken back is the one that workstation stored, not an older read.
    if (guard.executeRetrying(QStringLiteral("UPDATE CAIXA SET CAIXA_IDCONTROLE = CAIXA_IDCONTROLE "
                                             "WHERE CAIXA_CODIGO = :codigo RETURNING CAIXA_CODIGO"),
                              {{QStringLiteral("codigo"), codigo}})
            .isNull())
        throw DatabaseError(mensagemLancamentoExcluido(), DatabaseErrorKind::RowDeleted);
    // This runs after the lock, so it reads what any workstation that held the row first has
    // committed. HighPrecision keeps decimals as exact text, so ler gets cents without passing
    // through a double.
    QSqlQuery q = SqlRunner::prepare(
        guard.database(),
        QStringLiteral("SELECT CAIXA_IDCONTROLE, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VCUSTO, "
                       "CAIXA_VCOMISSAO FROM CAIXA WHERE CAIXA_CODIGO = :codigo"),
        {{QStringLiteral("codigo"), codigo}});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    // A missing row here is reported the same way as a null from the lock: as an entry deleted
    // elsewhere.
    if (!q.next())
        throw DatabaseError(mensagemLancamentoExcluido(), DatabaseErrorKind::RowDeleted);
    Guardado g;
    g.periodo = q.value(0).toInt();
    g.valores.entrada = ler(q.value(1));
    g.valores.saida = ler(q.value(2));
    g.valores.rjuros = ler(q.value(3));
    g.valores.pjuros = ler(q.value(4));
    g.valores.vcusto = ler(q.value(5));
    g.valores.vcomissao = ler(q.value(6));
    return g;
}

// Parameters shared by the INSERT in inserir and the UPDATE in corrigir. An empty payment form or
// obs is bound as a null QVariant instead of empty text, while conta and documento are bound as
// given.
QVariantMap colunas(const LancamentoCaixa& l)
{
    return {{QStringLiteral("conta"), l.conta},
            {QStringLiteral("documento"), l.documento},
            {QStringLiteral("forma"), l.formaPagamento.isEmpty() ? QVariant() : QVariant(l.formaPagamento)},
            {QStringLiteral("obs"), l.obs.isEmpty() ? QVariant() : QVariant(l.obs)},
            {QStringLiteral("entrada"), parametro(l.valores.entrada)},
            {QStringLiteral("saida"), parametro(l.valores.saida)},
            {QStringLiteral("rjuros"), parametro(l.valores.rjuros)},
            {QStringLiteral("pjuros"), parametro(l.valores.pjuros)},
            {QStringLiteral("vcusto"), parametro(l.valores.vcusto)},
            {QStringLiteral("vcomissao"), parametro(l.valores.vcomissao)},
            {QStringLiteral("funcionario"), l.funcionario},
            {QStringLiteral("cliente"), l.cliente},
            {QStringLiteral("fornecedor"), l.fornecedor},
            {QStringLiteral("vpagamento"), l.vpagamento}};
}

}  // namespace

// The fixed list the windows offer. resumoFechamento and saldoAnteriorDinheiro look for the exact
// text "DINHEIRO" from this list.
QStringList formasPagamento()
{
    return {QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("CARTÃO DE DÉBITO"),
            QStringLiteral("PIX"),      QStringLiteral("DEPÓSITO BANCÁRIO"), QStringLiteral("BOLETO"),
            QStringLiteral("CARNÊ"),    QStringLiteral("CHEQUE"),            QStringLiteral("OUTROS")};
}

QString mensagemCaixaFechado()
{
    return QStringLiteral("O Caixa encontra-se fechado no momento, para realizar lançamentos faça a abertura do caixa.");
}

QString mensagemValorNegativo()
{
    return QStringLiteral("Os valores de um lançamento não podem ser negativos.");
}

namespace {

// Shared by lancar and lancarTransporte, each of which has already checked its amounts. The
// caller's transaction holds whatever this writes.
int inserir(TransactionGuard& guard, int periodo, const LancamentoCaixa& l, const QDateTime& momento)
{
    // A carry-over moves nothing, but the period must still be open: the no-op move checks it
    // and holds the period row until this transaction ends, so nobody closes it meanwhile.
    const bool transporte = l.valores.transporte();
    // An ordinary entry with entrada 50 and pjuros 2 moves the balance by 50 - 2 = 48. A
    // carry-over moves it by a default Dinheiro, which only checks and locks the period.
    const std::optional<Dinheiro> saldo = moverSaldo(guard, periodo, transporte ? Dinheiro() : l.valores.efeito());
    if (!saldo)
        throw DatabaseError(mensagemCaixaFechado());
    // CAIXA_VATUAL records the running balance right after this entry. A carry-over stores a
    // default Dinheiro there instead, because it did not move the balance.
    const QVariant vatual = parametro(transporte ? Dinheiro() : *saldo);
    QVariantMap params = colunas(l);
    params.insert(QStringLiteral("periodo"), periodo);
    params.insert(QStringLiteral("data"), momento.date());
    params.insert(QStringLiteral("hora"), momento.time());
    params.insert(QStringLiteral("vatual"), vatual);
    // RETURNING hands back the code the database generated, which is then checked and returned.
    const QVariant codigo = guard.executeRetrying(
        QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, CAIXA_ENTRADA, "
                       "CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, "
                       "CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO, CAIXA_IDCONTROLE, CAIXA_CLIENTE, CAIXA_FORNECEDOR) "
                       "VALUES (:conta, :documento, :data, :hora, :vcusto, :entrada, :saida, :rjuros, :pjuros, :vatual, :forma, "
                       ":funcionario, :vcomissao, :obs, :vpagamento, :periodo, :cliente, :fornecedor) RETURNING CAIXA_CODIGO"),
        params, 1);
    // Codes are never given twice: this row stored means the whole transaction is.
    guard.verifyWith(QStringLiteral("SELECT 1 FROM CAIXA WHERE CAIXA_CODIGO = :c"), {{QStringLiteral("c"), codigo}});
    return codigo.toInt();
}

}  // namespace

// Only ordinary entries pass this check. A carry-over always has a negative saída, so it is
// refused here and has to go through lancarTransporte.
int lancar(TransactionGuard& guard, int periodo, const LancamentoCaixa& l, const QDateTime& momento)
{
    // A negative amount would pass for a carry-over or turn an outflow into money in.
    if (l.valores.temNegativo())
        throw DatabaseError(mensagemValorNegativo());
    return inserir(guard, periodo, l, momento);
}

// MAX picks the highest number when more than one period is open. MAX over no rows gives NULL,
// which is mapped to 0, the value callers treat as "none open".
int periodoAberto(TransactionGuard& guard)
{
    const QVariant periodo =
        SqlRunner::scalar(guard.database(), QStringLiteral("SELECT MAX(CAI_CODIGO) FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0"));
    return periodo.isNull() ? 0 : periodo.toInt();
}

int lancarNoAberto(TransactionGuard& guard, const LancamentoCaixa& l, const QDateTime& momento)
{
    const int periodo = periodoAberto(guard);
    // This catches the 0 that periodoAberto gives for none open. A period closed between that read
    // and the balance move is still refused, because moverSaldo checks CAI_STATUS again.
    if (periodo <= 0)
        throw DatabaseError(mensagemCaixaFechado());
    // The balance move holds the period row: closing it elsewhere waits for this commit.
    return lancar(guard, periodo, l, momento);
}

int lancarTransporte(TransactionGuard& guard, int periodo, const LancamentoCaixa& l, const QDateTime& momento)
{
    // soSaida copies only saida and leaves every other amount default-constructed. The field-wise
    // == then requires every other amount to equal that default. For example, saida -200 with all
    // else default passes, while saida -200 with rjuros 5 is refused.
    ValoresCaixa soSaida;
    soSaida.saida = l.valores.saida;
    if (!l.valores.transporte() || l.valores != soSaida)
        throw DatabaseError(QStringLiteral("Um transporte de saldo tem apenas a saída, negativa."));
    return inserir(guard, periodo, l, momento);
}

void excluirTransportes(TransactionGuard& guard, int periodo, const QString& forma)
{
    // Both sides are trimmed, so stored forms with padding still match. Only rows with a negative
    // saída, the carry-overs, are removed. No balance moves, since carry-overs never moved it.
    guard.executeRetrying(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_IDCONTROLE = :periodo AND CAIXA_SAIDA < 0 "
                                         "AND TRIM(CAIXA_FPAGAMENTO) = :forma"),
                          {{QStringLiteral("periodo"), periodo}, {QStringLiteral("forma"), forma.trimmed()}});
}

QString mensagemTransporte()
{
    return QStringLiteral("Este lançamento é um saldo inicial de abertura: ele não move o saldo do caixa e só é corrigido "
                          "em \"Ajustar Saldos Iniciais\", no Controle do Caixa.");
}

QString mensagemLancamentoExcluido()
{
    return QStringLiteral("Este lançamento foi excluído em outra estação. Nada foi gravado.");
}

QString mensagemLancamentoAlterado()
{
    return QStringLiteral("Este lançamento foi alterado em outra estação. Confira os valores e lance novamente.");
}

void corrigir(TransactionGuard& guard, int codigo, const LancamentoCaixa& depois, const std::optional<ValoresCaixa>& visto)
{
    // The row is locked and read before any check, so the comparison with visto and the balance
    // difference both use committed values.
    const Guardado antes = lerGuardado(guard, codigo);
    if (visto && *visto != antes.valores)
        throw DatabaseError(mensagemLancamentoAlterado(), DatabaseErrorKind::UpdateConflict);
    // A carry-over turned into an ordinary entry here (or the other way) would leave the running
    // balance without the effect it then has: carry-overs change only with their period's adjustment.
    if (antes.valores.transporte())
        throw DatabaseError(mensagemTransporte());
    if (depois.valores.temNegativo())
        throw DatabaseError(mensagemValorNegativo());
    // For example, an entry stored with entrada 100 and corrected to entrada 80 gives a difference
    // of -20 on the period's balance.
    const Dinheiro diferenca = depois.valores.efeito() - antes.valores.efeito();
    // A zero difference skips the period UPDATE, so a text-only correction does not touch or lock
    // the period row.
    if (!diferenca.zero())
        moverSaldo(guard, antes.periodo, diferenca);  // a closed period keeps its balance
    // Period, date, time and CAIXA_VATUAL are not in the UPDATE, so the entry keeps its original
    // period and recorded running balance.
    QVariantMap params = colunas(depois);
    params.insert(QStringLiteral("codigo"), codigo);
    guard.executeRetrying(
        QStringLiteral("UPDATE CAIXA SET CAIXA_CONTA = :conta, CAIXA_DOCUMENTO = :documento, CAIXA_FPAGAMENTO = :forma, "
                       "CAIXA_OBS = :obs, CAIXA_ENTRADA = :entrada, CAIXA_SAIDA = :saida, CAIXA_RJUROS = :rjuros, "
                       "CAIXA_PJUROS = :pjuros, CAIXA_VCUSTO = :vcusto, CAIXA_VCOMISSAO = :vcomissao, "
                       "CAIXA_FUNCIONARIO = :funcionario, CAIXA_CLIENTE = :cliente, CAIXA_FORNECEDOR = :fornecedor, "
                       "CAIXA_VPAGAMENTO = :vpagamento WHERE CAIXA_CODIGO = :codigo"),
        params, 1);
}

void excluir(TransactionGuard& guard, int codigo)
{
    const Guardado antes = lerGuardado(guard, codigo);
    // Carry-overs never moved the balance, so nothing is taken back for them, and a zero effect
    // skips the period update. For example, deleting an outflow with saida 30 moves the balance by
    // +30.
    if (!antes.valores.transporte() && !antes.valores.efeito().zero())
        moverSaldo(guard, antes.periodo, -antes.valores.efeito());
    guard.executeRetrying(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = :codigo"),
                          {{QStringLiteral("codigo"), codigo}}, 1);
}

}  // namespace LancamentosCaixa
