#pragma once

#include "Dinheiro.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

// Issuing a receipt. Its number comes from the table of issued numbers in the main database
// (RECIBOS_NUMEROS), which every workstation shares; the payer and the receipt go to the
// generator's own file. Either both are stored or neither: the number is inserted in a
// main-database transaction, the payer and the receipt in one transaction on the generator's
// file, and the main commit comes last (when it fails the receipt is taken out of the file).

struct PedidoRecibo {
    QVariantMap pagador;  // columns of colunasPagador()
    Dinheiro valor;
    QDate data;
    QString referente;
    std::optional<qint64> numeroManual;  // as typed; automatic when empty
};

struct ReciboEmitido {
    qint64 codigo = 0;   // RECIBO_CODIGO in the generator's file
    qint64 numero = 0;   // the number printed
    qint64 pagador = 0;  // CLI_CODIGO of its payer
    QString extenso;     // the amount in words stored with it
};

// A manual number another receipt already has.
class NumeroReciboOcupado : public std::runtime_error {
public:
    explicit NumeroReciboOcupado(qint64 numero);
    qint64 numero() const { return m_numero; }
    QString mensagem() const;

private:
    qint64 m_numero;
};

// Where receipts are kept: the generator's file and the main database holding the numbers
// (empty when there is none, as in the generator run on its own: its file then keeps them).
struct ConexoesRecibo {
    QString gerador;
    QString numeros;
};

// The number the next automatic receipt will most likely get; another workstation may take it
// first. 1 when there is none yet.
qint64 proximoNumeroRecibo(const ConexoesRecibo& conexoes);

// Stores the receipt and gives what was stored. Throws NumeroReciboOcupado for a taken manual
// number and DatabaseError for any other failure; then nothing is stored and no number is used.
ReciboEmitido emitirRecibo(const PedidoRecibo& pedido, const ConexoesRecibo& conexoes);
