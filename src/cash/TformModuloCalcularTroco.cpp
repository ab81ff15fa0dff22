/*
 * Works out the change for a sale while the amounts are typed. Two money boxes, one for the sale
 * and one for the received amount, drop their "R$ " prefix on entry and are rewritten by Dinheiro
 * on exit. Every text change runs the static calcular, which turns both texts into the change line
 * and the "received - sale" line, or into nothing. An opener that calls definirVenda before
 * showing the window starts the focus in the received box, and Enter there accepts the dialog.
 */
#include "TformModuloCalcularTroco.h"

#include "CaixaDinheiro.h"
#include "Dinheiro.h"
#include "EventosControles.h"
#include "InputStyle.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Gives nullopt only when Dinheiro::daCaixa throws DinheiroInvalido; any other exception passes
// through to the caller.
std::optional<Dinheiro> valor(const QString& texto)
{
    try {
        return Dinheiro::daCaixa(texto, {});
    } catch (const DinheiroInvalido&) {
        return std::nullopt;
    }
}

}  // namespace

TformModuloCalcularTroco::TformModuloCalcularTroco(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formModuloCalcularTroco"));
    setWindowTitle(QStringLiteral(".:: CALCULAR TROCO ::."));
    QFont grande = font();
    grande.setPointSizeF(grande.pointSizeF() * 2.2);
    grande.setBold(true);
    auto* raiz = new QVBoxLayout(this);
    lbVendaRecebido = new QLabel(this);
    lbVendaRecebido->setObjectName(QStringLiteral("lbVendaRecebido"));
    lbVendaRecebido->setStyleSheet(QStringLiteral("color: maroon;"));
    lbVendaRecebido->setAlignment(Qt::AlignCenter);
    QFont media = grande;
    // The sale/received line uses 0.6 of the large font, which is 1.32 times the base size.
    media.setPointSizeF(grande.pointSizeF() * 0.6);
    lbVendaRecebido->setFont(media);
    raiz->addWidget(lbVendaRecebido);
    // Each call wraps the widget in a titled group, gives it the large font and a color, and
    // appends the group to the layout, so the order of the calls fixes the top-to-bottom order.
    const auto grupo = [this, raiz, &grande](const QString& titulo, QWidget* conteudo, const char* cor) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(g);
        conteudo->setFont(grande);
        conteudo->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(cor)));
        l->addWidget(conteudo);
        raiz->addWidget(g);
    };
    const auto caixa = [this](const char* nome, const QString& dica) {
        QLineEdit* c = caixaDinheiro(QLatin1String(nome), this);
        c->setToolTip(dica);
        // The box is named as its group; a refused amount names it so.
        c->setAccessibleName(dica);
        c->setAlignment(Qt::AlignRight);
        c->setMinimumWidth(360);
        return c;
    };
    edVenda = caixa("edVenda", QStringLiteral("VALOR DA VENDA"));
    edRecebido = caixa("edRecebido", QStringLiteral("VALOR RECEBIDO"));
    lb_troco = new QLabel(this);
    lb_troco->setObjectName(QStringLiteral("lb_troco"));
    lb_troco->setAlignment(Qt::AlignCenter);
    grupo(QStringLiteral("VALOR DA VENDA"), edVenda, "blue");
    grupo(QStringLiteral("VALOR RECEBIDO"), edRecebido, "green");
    grupo(QStringLiteral("TROCO"), lb_troco, "red");

    auto* eventos = new EventosControles(this);
    for (QLineEdit* c : {edVenda, edRecebido}) {
        eventos->ligar(c, EventosControles::Evento::Entrar, [this, c] { entrou(c); });
        eventos->ligar(c, EventosControles::Evento::Sair, [this, c] { saiu(c); });
        // textChanged also fires on the setText calls in entrou, saiu and definirVenda, so
        // reformatting a box recalculates too.
        connect(c, &QLineEdit::textChanged, this, emAcao([this] { mudou(); }));
    }
    // Enter in the received box ends the calculation.
    InputStyle::manterEnter(edRecebido);
    eventos->ligar(edRecebido, EventosControles::Evento::Enter, [this] { accept(); });
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TformModuloCalcularTroco::definirVenda(const QString& texto)
{
    edVenda->setText(texto);
}

void TformModuloCalcularTroco::aoMostrar()
{
    (edVenda->text().isEmpty() ? edVenda : edRecebido)->setFocus();
    lbVendaRecebido->clear();
    // Both lines stay empty until the next text change.
    lb_troco->clear();
}

void TformModuloCalcularTroco::entrou(QLineEdit* caixa)
{
    // Removing the prefix leaves the bare number to edit, and selecting it all lets the first key
    // typed replace it.
    caixa->setText(QString(caixa->text()).remove(QStringLiteral("R$ ")));
    caixa->selectAll();
}

void TformModuloCalcularTroco::saiu(QLineEdit* caixa)
{
    // The point stays as typed: "35.50" is the keypad's decimal point, "1.500" thousands.
    const QString texto = caixa->text();
    if (texto.isEmpty())
        return;
    // A text that is no amount stays as typed, marked by the box's key filter.
    if (const std::optional<Dinheiro> v = valor(texto))
        caixa->setText(v->texto());
}

std::optional<TformModuloCalcularTroco::Linhas> TformModuloCalcularTroco::calcular(const QString& venda,
                                                                                  const QString& recebido)
{
    // Only an empty text or exactly "0" counts as not given, so "0,00" still goes on to be parsed.
    const auto informado = [](const QString& t) { return !t.isEmpty() && t != QLatin1String("0"); };
    if (!informado(venda) || !informado(recebido))
        return std::nullopt;
    // The boxes may hold text that saiu formatted, so the prefix is removed before parsing.
    const std::optional<Dinheiro> v = valor(QString(venda).remove(QStringLiteral("R$ ")));
    const std::optional<Dinheiro> r = valor(QString(recebido).remove(QStringLiteral("R$ ")));
    if (!v || !r)
        return std::nullopt;
    // The change is r - v with no check of which is larger: received 50 and sale 35.50 give 14.50,
    // and a received amount below the sale gives a negative change rather than nullopt.
    return Linhas{QStringLiteral("R$") + (*r - *v).textoMilhares(),
                  QStringLiteral("R$") + r->textoMilhares() + QStringLiteral(" - R$") + v->textoMilhares()};
}

void TformModuloCalcularTroco::mudou()
{
    if (const std::optional<Linhas> linhas = calcular(edVenda->text(), edRecebido->text())) {
        lb_troco->setText(linhas->troco);
        lbVendaRecebido->setText(linhas->vendaRecebido);
    } else {
        // Only the change line is cleared, so the sale/received line keeps the last pair that did
        // compute.
        lb_troco->clear();
    }
}
