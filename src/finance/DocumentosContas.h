#pragma once

#include "Dinheiro.h"

#include <QString>
#include <QStringList>

class QWidget;

// The receipts of a receivable: the thermal receipt and the A4 receipt.
namespace DocumentosContas {

// "CPF: 123.456.789-09" for 11 digits, "CPNJ: …" for 14, empty otherwise.
QString linhaDocumento(const QString& documento);

// What the client still owes over all his receivables, as money text.
QString totalRestante(int cliente);

// Fills the receipt values and shows the thermal printing window; `itens` lists what was paid
// for (a visit's services, products, discount and payments), a line each.
void reciboTermico(QWidget* pai, int cliente, const QString& nome, const QString& formaPagamento, const QString& valorPago,
                   const QStringList& itens = {});

// The A4 receipt of `valor` for the client (through the receipt window when the program has one).
void reciboA4(int cliente, const QString& nome, Dinheiro valor, const QString& referente);

}  // namespace DocumentosContas
