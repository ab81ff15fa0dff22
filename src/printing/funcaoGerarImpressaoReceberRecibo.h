#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The receipt values the caller sets before opening the thermal printing window with the
// receipt builder (receivables, settlement).
namespace Globais {

inline QString ReciboClienteNome;
inline QString ReciboClienteDocumento;  // a whole line ("CPF: 123.456.789-09") or empty
inline QString ReciboFormaPagamento;
inline QString ReciboValorPago;
inline QString ReciboTotalRestante;     // may be empty
inline QStringList ReciboItens;         // what was paid for, a line each (a visit's); may be empty

}  // namespace Globais

// Everything one receipt shows.
struct DadosReciboReceber {
    // The company header (EMPRESA).
    QString empresaNome;
    QString empresaLogradouro;
    QString empresaNumero;
    QString empresaBairro;
    QString empresaCep;
    QString empresaCidade;
    QString empresaEstado;
    QString empresaTelefone;

    QString clienteNome;
    QString clienteDocumento;
    QStringList itens;  // printed between the client and the payment
    QString formaPagamento;
    QString valorPago;
    QString totalRestante;
    QString atendente;

    QString programa;      // program name + " " + version
    QString enderecoWeb;
    QDateTime impressoEm;
};

// The receipt text for `colunas` characters a line, lines joined by CR LF.
QString textoReciboReceber(const DadosReciboReceber& dados, int colunas);

// The receipt text of a received payment from formBanco's qEmpresa (opened when closed), the
// Recibo* globals, the employee logged in and the current time. `tipoImpressao` is unused.
// Throws when there is no data module.
QString funcaoGerarImpressaoReceberRecibo(int colunas, const QString& tipoImpressao);

