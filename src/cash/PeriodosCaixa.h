#pragma once

#include "Dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The life of a cash period (CAIXA_CONTROLE) and the figures the cash windows read from it,
// on the connection `Banco`. Database failures throw DatabaseError.
namespace PeriodosCaixa {

// Running balance of the open period (the highest open number); 0 when none is open.
Dinheiro funcaoCaixaSaldo();

// Opens a new period with CAI_SALDOFINAL = CAI_SALDOINICIAL; gives its number. A negative
// opening amount is refused with LancamentosCaixa::mensagemValorNegativo(). Openings of two
// workstations are taken one after the other, and the second finds the first: it is refused
// with mensagemCaixaJaAberto() and nothing is written. `conexao`: the workstation's connection.
int abrir(Dinheiro saldoInicial, const QString& obs, int funcionario,
          const QDateTime& momento = QDateTime::currentDateTime(), const QString& conexao = QStringLiteral("Banco"));
QString mensagemCaixaJaAberto();

// Closes `periodo` with its closing data, and any other period left open. False (nothing
// written) when `periodo` is not open any more.
bool fechar(int periodo, int funcionario, const QDateTime& momento = QDateTime::currentDateTime());

// The closing summary: S (opening amount, each payment form, final balances), R and P (the
// receivables and payables emitted since the opening day, when any).
struct Resumo {
    QString saldos;
    QString receber;
    QString pagar;
    QString texto() const { return saldos + receber + pagar; }
};
Resumo resumoFechamento(int periodo);

// Opening amount plus cash ("DINHEIRO") balance of the newest closed period; nothing when no
// period was closed yet.
std::optional<Dinheiro> saldoAnteriorDinheiro();

// The period just before `periodo` that still exists (the highest lower number), or 0.
int periodoAnterior(int periodo);

// Balance of one payment form in one period, carry-overs included.
Dinheiro saldoPorFormaPagamento(int periodo, const QString& forma);

// Every payment form ever booked, trimmed, in ascending order.
QStringList formasUsadas();

// The carry-overs stored in `periodo`, per payment form (trimmed): the positive amount each
// form carries in ("Ajustar Saldos Iniciais"). Empty when the period was not adjusted.
QMap<QString, Dinheiro> saldosIniciais(int periodo);

// The opening balances of the payment forms of the open `periodo` ("Ajustar Saldos Iniciais"),
// in one transaction: each form listed ends with exactly `valor` carried in (one carry-over, none
// for 0); forms not listed keep theirs. `visto` is what the window showed as stored for the form:
// when another workstation changed it meanwhile, the whole adjustment is refused with
// mensagemSaldosIniciaisAlterados() and nothing is written. A negative amount is refused with
// LancamentosCaixa::mensagemValorNegativo(); a period no longer open with
// LancamentosCaixa::mensagemCaixaFechado().
struct SaldoInicialForma {
    QString forma;
    Dinheiro valor;
    Dinheiro visto;
};
void ajustarSaldosIniciais(int periodo, const QString& conta, int funcionario, const QList<SaldoInicialForma>& saldos);
QString mensagemSaldosIniciaisAlterados();

}  // namespace PeriodosCaixa
