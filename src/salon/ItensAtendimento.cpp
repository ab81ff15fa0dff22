/*
 * Adds and deletes the service lines, product lines and payments of an attendance, each in its own
 * transaction. Every change except adicionarPagamento's insert first locks the attendance row
 * while it is still open. Product lines that control stock change PRO_QTD_ESTOQUE in the same
 * transaction: stock is taken out on insert and put back on delete. Quantities are passed as
 * thousandths.
 */
#include "ItensAtendimento.h"

#include "DinheiroSql.h"
#include "RegrasAtendimento.h"
#include "SituacoesSalao.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

QString AtendimentoJaFinalizado::mensagem()
{
    return QStringLiteral("Este atendimento já foi finalizado em outra estação.");
}

namespace ItensAtendimento {

QString mensagemQuantidadeInteira()
{
    return QStringLiteral("Informe uma quantidade inteira: o estoque deste produto é controlado em unidades.");
}

namespace {

// The column names of one line table, so adicionar and excluir build the same SQL for services and
// for products.
struct Tabela {
    QString tabela;
    QString codigo;
    QString atendimento;
    QString item;
    QString nome;
    QString quantidade;
    QString unitario;
    QString total;
};

// Tipo::Servico picks the service table; any other value picks products.
const Tabela& tabela(Tipo tipo)
{
    static const Tabela servicos{"ATENDIMENTOS_SERVICOS", "ASER_CODIGO",      "ASER_ATENDIMENTO", "ASER_SERVICO",
                                 "ASER_NOME",             "ASER_QUANTIDADE",  "ASER_VR_UNITARIO", "ASER_VR_TOTAL"};
    static const Tabela produtos{"ATENDIMENTOS_PRODUTOS", "APROD_CODIGO",      "APROD_ATENDIMENTO", "APROD_PRODUTO",
                                 "APROD_NOME",            "APROD_QUANTIDADE",  "APROD_VR_UNITARIO", "APROD_VR_TOTAL"};
    return tipo == Tipo::Servico ? servicos : produtos;
}

// The attendance's row is held until the transaction ends: a finish waits for this write, and
// this write waits for a finish (and then finds it finished).
void segurarAberto(TransactionGuard& guard, int atendimento)
{
    // Setting ATE_STATUS to itself changes nothing but takes the row lock; the status filter makes
    // a finished attendance return null.
    const QVariant aberto = guard.executeRetrying(
        QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = ATE_STATUS WHERE ATE_CODIGO = :c AND ATE_STATUS = :aberto "
                       "RETURNING ATE_CODIGO"),
        {{QStringLiteral("c"), atendimento}, {QStringLiteral("aberto"), SituacaoAtendimento::Aberto}});
    if (aberto.isNull())
        throw AtendimentoJaFinalizado();
}

// Stock is a whole count; `unidades` is added (negative: taken out).
void moverEstoque(TransactionGuard& guard, int produto, qint64 unidades)
{
    guard.executeRetrying(
        QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = PRO_QTD_ESTOQUE + :q WHERE PRO_CODIGO = :p"),
        {{QStringLiteral("q"), unidades}, {QStringLiteral("p"), produto}});
}

}  // namespace

int adicionar(const QString& conexao, Tipo tipo, const Linha& l)
{
    const Tabela& t = tabela(tipo);
    TransactionGuard guard(conexao);
    segurarAberto(guard, l.atendimento);
    // The columns are joined with commas and no spaces, e.g. "ASER_ATENDIMENTO,ASER_SERVICO,...".
    QString colunas = QStringList{t.atendimento, t.item, t.nome, t.quantidade, t.unitario, t.total}.join(u',');
    QString valores = QStringLiteral(":atendimento, :item, :nome, :quantidade, :unitario, :total");
    QVariantMap params{{QStringLiteral("atendimento"), l.atendimento},
                       {QStringLiteral("item"), l.item},
                       {QStringLiteral("nome"), l.nome},
                       {QStringLiteral("quantidade"), RegrasAtendimento::decimalQuantidade(l.quantidadeMilesimos)},
                       {QStringLiteral("unitario"), DinheiroSql::parametro(l.unitario)},
                       {QStringLiteral("total"), DinheiroSql::parametro(l.total)}};
    if (tipo == Tipo::Produto) {
        colunas += QStringLiteral(",APROD_CON_ESTOQUE");
        valores += QStringLiteral(", :estoque");
        // APROD_CON_ESTOQUE records whether stock was moved, so excluir knows whether to put it
        // back.
        params.insert(QStringLiteral("estoque"), l.controlaEstoque ? 1 : 0);
        if (l.controlaEstoque) {
            // Stock-controlled products take whole units only: 2000 thousandths passes and removes
            // 2 units, while 1500 throws before the insert and commit is never reached.
            if (l.quantidadeMilesimos % 1000 != 0)
                throw DatabaseError(mensagemQuantidadeInteira());
            // The negative count takes the units out of stock before the line is inserted.
            moverEstoque(guard, l.item, -l.quantidadeMilesimos / 1000);
        }
    }
    const int codigo = guard
                           .executeRetrying(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                                .arg(t.tabela, colunas, valores, t.codigo),
                                            params, 1)
                           .toInt();
    guard.commit();
    return codigo;
}

void excluir(const QString& conexao, Tipo tipo, int codigoLinha)
{
    const Tabela& t = tabela(tipo);
    TransactionGuard guard(conexao);
    // The attendance is looked up through the line, since the caller passes only the line's code.
    const QVariant atendimento = SqlRunner::scalar(
        guard.database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(t.atendimento, t.tabela, t.codigo),
        {{QStringLiteral("c"), codigoLinha}});
    if (atendimento.isNull())
        return;  // already gone
    segurarAberto(guard, atendimento.toInt());
    // What is given back to stock is what the deleted row held, read as it is deleted.
    QSqlQuery q = SqlRunner::prepare(
        guard.database(),
        tipo == Tipo::Produto
            ? QStringLiteral("DELETE FROM ATENDIMENTOS_PRODUTOS WHERE APROD_CODIGO = :c "
                             "RETURNING APROD_PRODUTO, APROD_QUANTIDADE, APROD_CON_ESTOQUE")
            : QStringLiteral("DELETE FROM ATENDIMENTOS_SERVICOS WHERE ASER_CODIGO = :c RETURNING ASER_SERVICO, 0, 0"),
        {{QStringLiteral("c"), codigoLinha}});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    // Stock goes back only when a row was deleted, its product is not null and its flag is 1.
    if (q.next() && !q.value(0).isNull() && q.value(2).toInt() == 1) {
        const int produto = q.value(0).toInt();
        const qint64 quantidade = RegrasAtendimento::quantidadeDoBanco(q.value(1));
        q.finish();
        // Thousandths are rounded half up to units and added back: 2000 gives 2, 2499 gives 2,
        // 2500 gives 3.
        moverEstoque(guard, produto, (quantidade + 500) / 1000);
    }
    // This finish covers the path where the stock branch did not run.
    q.finish();
    guard.commit();
}

int adicionarPagamento(const QString& conexao, const Pagamento& p)
{
    TransactionGuard guard(conexao);
    segurarAberto(guard, p.atendimento);
    const int codigo =
        guard
            .executeRetrying(
                QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_FORMA, APAG_CLIENTE, "
                               "APAG_NOME, APAG_DESTINO) VALUES (:a, :valor, :forma, :cliente, :nome, :destino) "
                               "RETURNING APAG_CODIGO"),
                {{QStringLiteral("a"), p.atendimento},
                 {QStringLiteral("valor"), DinheiroSql::parametro(p.valor)},
                 {QStringLiteral("forma"), p.forma},
                 {QStringLiteral("cliente"), p.cliente},
                 {QStringLiteral("nome"), p.nome.isEmpty() ? QVariant() : QVariant(p.nome)},
                 {QStringLiteral("destino"), p.contasReceber ? DestinoPagamento::ContasReceber : DestinoPagamento::LivroCaixa}},
                1)
            .toInt();
    guard.commit();
    return codigo;
}

void excluirPagamento(const QString& conexao, int codigoPagamento)
{
    TransactionGuard guard(conexao);
    // The attendance is found through the payment; a payment already gone returns without writing
    // anything.
    const QVariant atendimento =
        SqlRunner::scalar(guard.database(), QStringLiteral("SELECT APAG_ATENDIMENTO FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_CODIGO = :c"),
                          {{QStringLiteral("c"), codigoPagamento}});
    if (atendimento.isNull())
        return;
    // A finished attendance throws here, so its payments cannot be deleted.
    segurarAberto(guard, atendimento.toInt());
    guard.executeRetrying(QStringLiteral("DELETE FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_CODIGO = :c"),
                          {{QStringLiteral("c"), codigoPagamento}}, 1);
    guard.commit();
}

}  // namespace ItensAtendimento
