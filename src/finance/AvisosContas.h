#pragma once

#include "LadoConta.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

// The open accounts a notice counter sums and the report its click opens lists. Both read the
// one condition made here, so the counter and its report always show the same accounts and total.
namespace AvisosContas {

enum class Periodo { Hoje, Mes };

// A condition on the side's table and its bound values: open (RegrasContas::sqlAberta, an
// empty paid amount is 0) and due today, or due in this month of this year.
struct Filtro {
    QString condicao;
    QVariantMap parametros;
};

Filtro filtro(const LadoConta& lado, Periodo periodo, const QDate& hoje);

// The counter: the sum of the accounts' totals (column RESULTADO).
QString sqlSoma(const LadoConta& lado, const Filtro& filtro);

// The report's rows: the whole accounts, newest issue first.
QString sqlRelatorio(const LadoConta& lado, const Filtro& filtro);

}  // namespace AvisosContas
