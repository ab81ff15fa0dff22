#pragma once

#include <QString>
#include <QVariant>

// Money of the cash windows in integer cents, and the texts they show: the cash windows' view of
// Dinheiro, plus the thousands-separated texts of their summaries and edit boxes.
namespace CentavosCaixa {

// A dataset value (a double with two decimals) or an exact decimal text ("-12.50") in cents;
// null is 0.
qint64 deValor(const QVariant& valor);

// What was typed in the money box `rotulo`, read as every money box reads it (Dinheiro::daCaixa:
// "1.234,56", "1.500", "12.5"; empty is 0). Throws DinheiroInvalido naming the box.
qint64 deTexto(const QString& texto, const QString& rotulo = {});

// What a dataset field of kind money stores.
double paraDataset(qint64 centavos);

// The exact decimal text bound to DECIMAL parameters ("-1234.50"): no rounding on the way.
QString decimal(qint64 centavos);

// "R$ 1234,50".
QString moeda(qint64 centavos);

// "#,##0.00" with the Brazilian separators: "1.234,50".
QString milhares(qint64 centavos);

// Plain decimal text of an edit box: "1234,50".
QString edicao(qint64 centavos);

}  // namespace CentavosCaixa
