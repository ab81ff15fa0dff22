#pragma once

#include <QString>
#include <QVariantMap>

class Dataset;

// The cash lists of the framework report holder, over the calling window's cash entries or a
// dataset of their own (report dataset "Caixa").
namespace RelatoriosCaixa {

// Whether the "Débito vs Crédito..." template is beside the executable.
bool existeDebitoCredito();

// Previews a template over the window's entries `caixa` as they are now
// ("relatorios\modulo\CaixaLista.fr3").
void lista(const QString& modelo, Dataset& caixa);

enum class Agrupamento { PorConta, PorFormaPagamento };

// The grouped select: one row per account (or payment form) of the entries that `condicao`
// (" WHERE ...", with its bound `parametros`) chooses, with every column of a cash entry.
QString sqlAgrupado(Agrupamento agrupamento, const QString& condicao);

// The grouped select, read into a dataset of its own, previewed in CaixaConta.fr3 (CaixaForma.fr3).
void agrupado(Agrupamento agrupamento, const QString& condicao, const QVariantMap& parametros);

}  // namespace RelatoriosCaixa
