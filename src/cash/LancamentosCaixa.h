#pragma once

#include "Dinheiro.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class TransactionGuard;

// The money columns of one cash entry.
struct ValoresCaixa {
    Dinheiro entrada;
    Dinheiro saida;
    Dinheiro rjuros;
    Dinheiro pjuros;
    Dinheiro vcusto;
    Dinheiro vcomissao;

    // What the entry moves the period's balance by; cost and commission are informative.
    Dinheiro efeito() const { return (entrada + rjuros) - (saida + pjuros); }
    // Carry-over entries, the only ones with a negative saída, move no balance.
    bool transporte() const { return saida.negativo(); }
    bool temNegativo() const
    {
        return entrada.negativo() || saida.negativo() || rjuros.negativo() || pjuros.negativo() || vcusto.negativo()
               || vcomissao.negativo();
    }

    bool operator==(const ValoresCaixa&) const = default;
};

// What a writer states of a cash entry; the booking fills period, time and running balance.
struct LancamentoCaixa {
    QString conta;
    QString documento = QStringLiteral("*");
    QString formaPagamento;
    QString obs;
    ValoresCaixa valores;
    int funcionario = 0;
    QVariant cliente;
    QVariant fornecedor;
    QVariant vpagamento;
};

// The one place that writes CAIXA rows and moves CAI_SALDOFINAL. Each call runs inside the
// caller's TransactionGuard, so a writer of several rows commits once; the balance moves by an
// atomic UPDATE (retried on a conflict with another workstation), never read then written.
// Failures throw DatabaseError and leave the caller's transaction to roll back.
namespace LancamentosCaixa {

// Books a new entry into `periodo`, which must still be open; gives its CAIXA_CODIGO.
// CAIXA_VATUAL is the period's balance right after this entry. Amounts are positive: a negative
// one is refused with mensagemValorNegativo() (carry-overs have their own routine below).
int lancar(TransactionGuard& guard, int periodo, const LancamentoCaixa& lancamento,
           const QDateTime& momento = QDateTime::currentDateTime());
QString mensagemValorNegativo();

// The open period (the highest number still open) as this transaction reads it; 0 when none.
int periodoAberto(TransactionGuard& guard);

// Books a new entry into the period open now, read inside the caller's transaction: a window
// that read an older number (closed on another workstation, a new one opened since) books into
// the open one. With none open it is refused with mensagemCaixaFechado().
int lancarNoAberto(TransactionGuard& guard, const LancamentoCaixa& lancamento,
                   const QDateTime& momento = QDateTime::currentDateTime());

// The carry-overs of an open period (negative saída, every other amount 0, moving no balance):
// written and changed only by the period's own routine (PeriodosCaixa::ajustarSaldosIniciais).
int lancarTransporte(TransactionGuard& guard, int periodo, const LancamentoCaixa& lancamento,
                     const QDateTime& momento = QDateTime::currentDateTime());
// Removes the carry-overs of one payment form of `periodo`.
void excluirTransportes(TransactionGuard& guard, int periodo, const QString& forma);

// Corrects the stored entry `codigo`: its period's balance moves by E(after) − E(before) while
// that period is open; a closed period's balance, and CAIXA_VATUAL, stay as they are. With
// `visto` (the amounts the window showed), an entry whose stored amounts differ from them was
// changed on another workstation: refused with mensagemLancamentoAlterado(), nothing written.
// A carry-over is refused with mensagemTransporte() and a negative amount with
// mensagemValorNegativo(): neither kind of entry can turn into the other here.
void corrigir(TransactionGuard& guard, int codigo, const LancamentoCaixa& depois,
              const std::optional<ValoresCaixa>& visto = std::nullopt);

// Deletes entry `codigo`, taking its effect back out of its period's balance while open; a
// carry-over goes without moving any balance, as it came.
void excluir(TransactionGuard& guard, int codigo);

// The message of a correction of a carry-over outside "Ajustar Saldos Iniciais".
QString mensagemTransporte();

// The payment forms the windows offer, in the order they list them.
QStringList formasPagamento();

// The message of an entry into a period that is no longer open.
QString mensagemCaixaFechado();

// The message of a correction or deletion of an entry another workstation deleted first.
QString mensagemLancamentoExcluido();

// The message of a correction refused because another workstation changed the entry first.
QString mensagemLancamentoAlterado();

}  // namespace LancamentosCaixa
