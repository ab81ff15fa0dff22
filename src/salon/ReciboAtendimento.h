#pragma once

#include "Dinheiro.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// The receipt of a finished visit, made by the receipts the program already prints: the
// thermal receipt with a line per service, product, discount and payment, or the A4 receipt
// window prepared with the amount received and what it refers to.
namespace ReciboAtendimento {

struct Linha {
    QString nome;
    qint64 quantidadeMilesimos = 0;
    Dinheiro total;
};

struct Pagamento {
    QString forma;
    Dinheiro valor;
    bool contasReceber = false;
};

// One visit as the receipt shows it.
struct Visita {
    int codigo = 0;
    QVariant cliente;
    QString nome;
    Dinheiro subtotal;
    Dinheiro desconto;
    Dinheiro acrescimo;
    Dinheiro total;
    QList<Linha> servicos;
    QList<Linha> produtos;
    QList<Pagamento> pagamentos;

    // What was paid now (the payments not left to the receivables).
    Dinheiro recebido() const;
    // The forms paid now, each once, in the order paid ("PIX + DINHEIRO").
    QString formas() const;
};

// The visit `codigo` as the database holds it.
Visita ler(const QString& conexao, int codigo);

// The lines of the thermal receipt (services, products, sums, payments).
QStringList linhas(const Visita& v);
// What the A4 receipt refers to, within the 510 characters its column holds.
QString referente(const Visita& v);

// The corner notice "Atendimento finalizado: R$ …" and the question whether to print the
// receipt (A4 or thermal); the chosen one is shown.
void aoFinalizar(QWidget* pai, const QString& conexao, int codigo);

// The question and its answers.
QString pergunta(const Dinheiro& total);
constexpr auto BotaoTermico = QMessageBox::Yes;
constexpr auto BotaoA4 = QMessageBox::Save;
constexpr auto BotaoNao = QMessageBox::No;

}  // namespace ReciboAtendimento
