#pragma once

#include <QString>
#include <QVariantMap>

// The cash lists of the framework report holder, over formBanco->qCaixa (report dataset "Caixa").
namespace RelatoriosCaixa {

// Whether the "Débito vs Crédito..." template is beside the executable.
bool existeDebitoCredito();

// Previews a template over qCaixa as it is now ("relatorios\modulo\CaixaLista.fr3").
void lista(const QString& modelo);

// Reopens qCaixa on `sql` and its parameters, previews `modelo`, then gives qCaixa back its own
// select, parameters and row, also when the preview fails.
void sobreConsulta(const QString& modelo, const QString& sql, const QVariantMap& parametros);

enum class Agrupamento { PorConta, PorFormaPagamento };

// The grouped select: one row per account (or payment form) of the entries that `condicao`
// (" WHERE ...", with its bound `parametros`) chooses, with every column of qCaixa.
QString sqlAgrupado(Agrupamento agrupamento, const QString& condicao);

// The grouped select previewed in CaixaConta.fr3 (CaixaForma.fr3), through sobreConsulta.
void agrupado(Agrupamento agrupamento, const QString& condicao, const QVariantMap& parametros);

}  // namespace RelatoriosCaixa
