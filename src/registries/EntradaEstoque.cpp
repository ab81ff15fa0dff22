/*
 * Applies a stock entry's lines to the products and checks the quantity typed for an entry. The
 * lines are applied in one TransactionGuard: each adds its quantity to the stock and sets the
 * purchase price. The first line whose product is gone throws ProdutoAusente carrying that line,
 * so commit is never reached.
 */
#include "EntradaEstoque.h"

#include "DinheiroSql.h"
#include "TransactionGuard.h"

#include <QRegularExpression>
#include <QVariant>

ProdutoAusente::ProdutoAusente(const LinhaEntrada& l)
    : std::runtime_error("produto ausente"), linha(l)
{
}

void confirmarEntradaNoEstoque(const QList<LinhaEntrada>& linhas, const QString& conexao)
{
    TransactionGuard transacao(conexao);
    for (const LinhaEntrada& linha : linhas) {
        // A sale of the same product committed meanwhile is retried over, as the sales do.
        const QVariant produto = transacao.executeRetrying(
            QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = COALESCE(PRO_QTD_ESTOQUE, 0) + :q, PRO_P_COMPRA = :p "
                           "WHERE PRO_CODIGO = :c RETURNING PRO_CODIGO"),
            {{QStringLiteral("q"), linha.quantidade},
             {QStringLiteral("p"), DinheiroSql::parametro(linha.preco)},
             {QStringLiteral("c"), linha.produto}});
        // RETURNING yields the code only when a row matched, so a null result means no product has
        // that code.
        if (produto.isNull())
            throw ProdutoAusente(linha);
    }
    transacao.commit();
}

int quantidadeDaEntrada(const QString& texto)
{
    // At most nine digits, so toInt cannot overflow an int, and a sign, comma or point fails the
    // match: " 12 " gives 12, while "2,5" and "-3" give 0.
    static const QRegularExpression inteiro(QStringLiteral(R"(^\s*\d{1,9}\s*$)"));
    if (!inteiro.match(texto).hasMatch())
        return 0;
    return texto.trimmed().toInt();
}

QString recusaDaQuantidade(const QString& texto)
{
    if (quantidadeDaEntrada(texto) > 0)
        return {};
    // Reached for 0 or an unmatched text. Empty, blank, "0", "-3" or ten digits match here and ask
    // for a quantity; "2,5" or "1.500" fall through to the whole-units message.
    static const QRegularExpression inteiro(QStringLiteral(R"(^\s*-?\d*\s*$)"));
    if (inteiro.match(texto).hasMatch())
        return QStringLiteral("Informe a quantidade.");
    return QStringLiteral("A quantidade é contada em unidades inteiras: informe um número sem vírgula nem ponto (ex.: 2).");
}
