/*
 * Reads one finished attendance from a named connection into a Visita, along with its service,
 * product and payment lines. It turns that visit into the thermal receipt's lines or the A4
 * receipt's reference text, and after finishing it asks which receipt to print. aoFinalizar drives
 * the path: it calls ler, shows the notice and the question, and then uses linhas for the thermal
 * receipt or referente and recebido for the A4 one. Every query reads numbers with the
 * high-precision policy, so decimal columns reach Dinheiro without being rounded as floating
 * point.
 */
#include "ReciboAtendimento.h"

#include "ControlesAtendimento.h"
#include "DocumentosContas.h"
#include "MessageService.h"
#include "RegrasAtendimento.h"
#include "SqlRunner.h"
#include "TformFuncaoExibirNotificacao.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace ReciboAtendimento {

namespace {

// Text longer than this is cut to 507 characters and "..." is added, so the result is exactly 510
// long.
constexpr int tamanhoReferente = 510;

// The statement must bind :a and select name, quantity and total in that order. A quantity that is
// not a decimal with at most three places makes quantidadeDoBanco throw.
QList<Linha> lerLinhas(const QSqlDatabase& db, const QString& sql, int codigo)
{
    QSqlQuery q = SqlRunner::prepare(db, sql, {{QStringLiteral("a"), codigo}});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QList<Linha> linhas;
    while (q.next())
        linhas << Linha{q.value(0).toString(), RegrasAtendimento::quantidadeDoBanco(q.value(1)), Dinheiro::deVariant(q.value(2))};
    return linhas;
}

// For example, 1500 thousandths of "Corte" gives "1,5 x Corte  " followed by the total as
// Dinheiro::texto writes it.
QString textoLinha(const Linha& l)
{
    return RegrasAtendimento::textoQuantidade(l.quantidadeMilesimos) + QStringLiteral(" x ") + l.nome + QStringLiteral("  ")
           + l.total.texto();
}

}  // namespace

// The sum starts from a default Dinheiro and skips every payment that ler marked as left to the
// receivables.
Dinheiro Visita::recebido() const
{
    Dinheiro soma;
    for (const Pagamento& p : pagamentos)
        if (!p.contasReceber)
            soma = soma + p.valor;
    return soma;
}

// A form is kept once, at its first position, so PIX, DINHEIRO, PIX becomes "PIX + DINHEIRO".
QString Visita::formas() const
{
    QStringList lista;
    for (const Pagamento& p : pagamentos)
        if (!p.contasReceber && !lista.contains(p.forma))
            lista << p.forma;
    return lista.join(QStringLiteral(" + "));
}

// When no attendance has `codigo`, the Visita comes back with only its code set, default sums and
// empty lists.
Visita ler(const QString& conexao, int codigo)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao);
    Visita v;
    v.codigo = codigo;
    QSqlQuery q = SqlRunner::prepare(db,
                                     QStringLiteral("SELECT ATE_CLIENTE, ATE_NOME, ATE_SUBTOTAL, ATE_DESCONTO, ATE_ACRESCIMO, "
                                                    "ATE_TOTAL FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
                                     {{QStringLiteral("a"), codigo}});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    if (!q.next())
        return v;
    v.cliente = q.value(0);
    v.nome = q.value(1).toString();
    v.subtotal = Dinheiro::deVariant(q.value(2));
    v.desconto = Dinheiro::deVariant(q.value(3));
    v.acrescimo = Dinheiro::deVariant(q.value(4));
    v.total = Dinheiro::deVariant(q.value(5));
    v.servicos = lerLinhas(db,
                           QStringLiteral("SELECT ASER_NOME, ASER_QUANTIDADE, ASER_VR_TOTAL FROM ATENDIMENTOS_SERVICOS "
                                          "WHERE ASER_ATENDIMENTO = :a ORDER BY ASER_CODIGO"),
                           codigo);
    v.produtos = lerLinhas(db,
                           QStringLiteral("SELECT APROD_NOME, APROD_QUANTIDADE, APROD_VR_TOTAL FROM ATENDIMENTOS_PRODUTOS "
                                          "WHERE APROD_ATENDIMENTO = :a ORDER BY APROD_CODIGO"),
                           codigo);
    QSqlQuery p = SqlRunner::prepare(db,
                                     QStringLiteral("SELECT APAG_FORMA, APAG_VALOR, APAG_DESTINO FROM ATENDIMENTOS_PAGAMENTOS "
                                                    "WHERE APAG_ATENDIMENTO = :a ORDER BY APAG_CODIGO"),
                                     {{QStringLiteral("a"), codigo}});
    p.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(p);
    // APAG_DESTINO equal to 2 marks a payment left to the receivables; any other value counts as
    // paid now.
    while (p.next())
        v.pagamentos << Pagamento{p.value(0).toString(), Dinheiro::deVariant(p.value(1)), p.value(2).toInt() == 2};
    return v;
}

// A heading appears only when its list has lines, and discount and surcharge appear only when they
// are not zero. Sub-total and total are always written.
QStringList linhas(const Visita& v)
{
    QStringList l{QStringLiteral("Atendimento N° %1").arg(v.codigo)};
    if (!v.servicos.isEmpty()) {
        l << QStringLiteral("Serviços:");
        for (const Linha& s : v.servicos)
            l << textoLinha(s);
    }
    if (!v.produtos.isEmpty()) {
        l << QStringLiteral("Produtos:");
        for (const Linha& p : v.produtos)
            l << textoLinha(p);
    }
    l << QStringLiteral("Sub-Total: ") + v.subtotal.texto();
    if (!v.desconto.zero())
        l << QStringLiteral("Desconto: ") + v.desconto.texto();
    if (!v.acrescimo.zero())
        l << QStringLiteral("Acréscimo: ") + v.acrescimo.texto();
    l << QStringLiteral("Total: ") + v.total.texto();
    if (!v.pagamentos.isEmpty()) {
        l << QStringLiteral("Pagamentos:");
        for (const Pagamento& p : v.pagamentos)
            l << p.forma + QStringLiteral("  ") + p.valor.texto();
    }
    return l;
}

// Joins the lines of services and products, then discount, surcharge and each payment, with "; ".
QString referente(const Visita& v)
{
    QStringList partes;
    for (const QList<Linha>* lista : {&v.servicos, &v.produtos})
        for (const Linha& l : *lista)
            partes << textoLinha(l);
    if (!v.desconto.zero())
        partes << QStringLiteral("DESCONTO ") + v.desconto.texto();
    if (!v.acrescimo.zero())
        partes << QStringLiteral("ACRÉSCIMO ") + v.acrescimo.texto();
    for (const Pagamento& p : v.pagamentos)
        partes << p.forma + QLatin1Char(' ') + p.valor.texto();
    QString texto = QStringLiteral("ATENDIMENTO N° %1: ").arg(v.codigo) + partes.join(QStringLiteral("; "));
    // The text is upper-cased before its length is checked, so the cut is measured on the text
    // that is stored.
    texto = texto.toUpper();
    if (texto.size() > tamanhoReferente)
        texto = texto.left(tamanhoReferente - 3) + QStringLiteral("...");
    return texto;
}

QString pergunta(const Dinheiro& total)
{
    return QStringLiteral("Atendimento finalizado: ") + total.texto()
           + QStringLiteral(".\r\rDeseja imprimir o recibo deste atendimento?");
}

// The visit is read again from the database, so the finish must already be written there on
// connection `conexao`.
void aoFinalizar(QWidget* pai, const QString& conexao, int codigo)
{
    const Visita v = ler(conexao, codigo);
    funcaoExibirNotificacao(pai, QStringLiteral("success"), QStringLiteral("Atendimento finalizado: ") + v.total.texto());
    MessageRequest r;
    r.title = ControlesAtendimento::tituloMensagem();
    r.text = pergunta(v.total);
    r.icon = QMessageBox::Question;
    r.buttons = BotaoTermico | BotaoNao;
    r.defaultButton = BotaoNao;
    r.buttonTexts = {{BotaoTermico, QStringLiteral("Recibo Térmico")}, {BotaoNao, QStringLiteral("Não Imprimir")}};
    // The A4 receipt acknowledges money taken now: with everything left to receive it has no value.
    if (v.recebido().positivo()) {
        r.buttons |= BotaoA4;
        r.buttonTexts.insert(BotaoA4, QStringLiteral("Recibo A4"));
    }
    // Only the two print buttons lead to a receipt; any other answer prints nothing.
    const QMessageBox::StandardButton resposta = MessageService::show(r);
    // A null or non-numeric client becomes 0 through toInt.
    const int cliente = v.cliente.toInt();
    if (resposta == BotaoTermico)
        DocumentosContas::reciboTermico(pai, cliente, v.nome, v.formas(), v.recebido().textoMilhares(),
                                        linhas(v));
    else if (resposta == BotaoA4)
        DocumentosContas::reciboA4(cliente, v.nome, v.recebido(), referente(v));
}

}  // namespace ReciboAtendimento
