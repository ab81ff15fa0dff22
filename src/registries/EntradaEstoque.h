#pragma once

#include "Dinheiro.h"

#include <QList>
#include <QString>

#include <stdexcept>

// One line of a stock entry: `quantidade` units of product `produto` bought at `preco` each.
struct LinhaEntrada {
    int produto = 0;
    QString nome;
    int quantidade = 0;
    Dinheiro preco;
};

// A line whose product no longer exists (deleted at another workstation).
class ProdutoAusente : public std::runtime_error {
public:
    explicit ProdutoAusente(const LinhaEntrada& linha);
    LinhaEntrada linha;
};

// Adds every line to the stock in one transaction on `conexao` (the main connection), in list order: the
// stock moves by an atomic increment (another workstation's sale in between is kept) and the
// purchase price becomes the line's unit price. A line touching no product throws
// ProdutoAusente; any failure (DatabaseError too) leaves nothing applied.
void confirmarEntradaNoEstoque(const QList<LinhaEntrada>& linhas, const QString& conexao = QStringLiteral("Banco"));

// Quantity typed for an entry: a whole number above zero; 0 when it is not one.
int quantidadeDaEntrada(const QString& texto);
// Why the quantity typed cannot enter the stock (empty when it can): none or not above zero,
// or not a whole number of units ("2,5", "1.500").
QString recusaDaQuantidade(const QString& texto);
