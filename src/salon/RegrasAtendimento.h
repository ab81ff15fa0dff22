#pragma once

#include "Dinheiro.h"

#include <QList>
#include <QString>

#include <optional>

// The sums and the commission of an attendance, in exact cents. Quantities are kept in
// thousandths (the columns hold three decimals).
namespace RegrasAtendimento {

// A typed quantity ("2", "1,5", "0.125") in thousandths; nothing for any other text or more than
// three decimals.
std::optional<qint64> quantidade(const QString& texto);
// The thousandths as the boxes show them ("2", "1,5") and as a decimal parameter ("1.500").
QString textoQuantidade(qint64 milesimos);
QString decimalQuantidade(qint64 milesimos);
// A decimal the database gave ("2.000", 2.5) in thousandths; null is 0.
qint64 quantidadeDoBanco(const QVariant& valor);

// Quantity × unit value, rounded half up to the cent.
Dinheiro totalLinha(qint64 quantidadeMilesimos, Dinheiro unitario);

struct Totais {
    Dinheiro subtotal;
    Dinheiro total;
    Dinheiro recebido;
    Dinheiro restante;
};
// Sub-total = services + products; total = surcharge + sub-total − discount; what remains is the
// total less what was received.
Totais totais(Dinheiro servicos, Dinheiro produtos, Dinheiro acrescimo, Dinheiro desconto, Dinheiro recebido);

// A service line as the commission sees it: its total and SER_COMISSAO in hundredths of a per
// cent (12,5 % is 1250).
struct LinhaComissao {
    Dinheiro total;
    qint64 percentualCentesimos = 0;
};

// The professional's commission: Σ total × percent ÷ 100 computed exactly, rounded half up to
// the cent once.
Dinheiro comissao(const QList<LinhaComissao>& linhas);

// The commission carried by each payment, in payment order: each gets valor × comissao ÷ total
// rounded half up, the last one what is left, so they add up to the commission. All zero when
// the total is not above zero.
QList<Dinheiro> comissoesDosPagamentos(Dinheiro comissao, Dinheiro total, const QList<Dinheiro>& pagamentos);

}  // namespace RegrasAtendimento
