/*
 * Holds a fixed payment record and, for each supported width, the exact lines a receipt built from
 * it must produce. Tests pass dados() to the receipt builder and compare the result with linhas()
 * at the same width. Every value is fixed, including the printing moment, so the expected lines
 * never depend on the clock or on defaults. The widths differ in where the long client name wraps
 * and in how the centred lines are padded.
 */
#pragma once

#include "funcaoGerarImpressaoReceberRecibo.h"

#include <QStringList>

// One received payment and its receipt lines at 32, 42 and 48 columns, written out by hand.
namespace ReciboExemplo {

// Sets every field. Once prefixed by "Cliente: ", the client name takes 46 characters. That is
// longer than 32 and 42 columns and fits within 48, so each of the three widths handles the name
// differently.
inline DadosReciboReceber dados()
{
    DadosReciboReceber d;
    d.empresaNome = QStringLiteral("Salão Bela Flor");
    d.empresaLogradouro = QStringLiteral("Rua das Acácias");
    d.empresaNumero = QStringLiteral("120");
    d.empresaBairro = QStringLiteral("Centro");
    d.empresaCep = QStringLiteral("01310-100");
    d.empresaCidade = QStringLiteral("São Paulo");
    d.empresaEstado = QStringLiteral("SP");
    d.empresaTelefone = QStringLiteral("(11) 3333-4444");
    d.clienteNome = QStringLiteral("Maria Aparecida dos Santos Figueiredo");
    d.clienteDocumento = QStringLiteral("CPF: 123.456.789-09");
    d.formaPagamento = QStringLiteral("CARTÃO DE CRÉDITO");
    d.valorPago = QStringLiteral("R$ 150,50");
    d.totalRestante = QStringLiteral("R$ 49,50");
    d.atendente = QStringLiteral("Ana");
    d.programa = QStringLiteral("Velora Salão de Beleza 1.0.0.0");
    d.enderecoWeb = QStringLiteral("www.velorasistemas.com.br");
    // A fixed moment keeps the "IMPRESSO EM" line identical on every run; that line is left
    // unpadded at every width.
    d.impressoEm = QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7));
    return d;
}

// Centred lines get floor((columns − length) / 2) blanks on each side, so an odd leftover loses a
// column. At 32 the 15-character company name gets 8 + 8 and spans 31, while the 22-character
// street line gets 5 + 5 and spans 32. Dashed rules fill the full width. Any width other than 32,
// 42 or 48 returns an empty list.
inline QStringList linhas(int colunas)
{
    // The client line breaks mid-word after columns minus one characters (31 here, 41 at 42), and
    // the rest of the name goes on the next line, unpadded.
    if (colunas == 32)
        return {
            "",
            "        Salão Bela Flor        ",
            "     Rua das Acácias, N°120     ",
            "Bairro: Centro - CEP: 01310-100",  // exactly 31: cut to one piece, no room to centre
            "          São Paulo/SP          ",
            "      Fone: (11) 3333-4444      ",
            "IMPRESSO EM 13/12/2026 09:05:07",
            "      RECIBO DE PAGAMENTO      ",
            "--------------------------------",
            "Cliente: Maria Aparecida dos Sa",
            "ntos Figueiredo",
            "CPF: 123.456.789-09",
            "Forma: CARTÃO DE CRÉDITO",
            "Valor Pago: R$ 150,50",
            "--------------------------------",
            "Total Restante: R$ 49,50",
            "",
            "Atendente: Ana",
            "--------------------------------",
            " * Obrigado pela Preferência! * ",
            "         Volte Sempre!         ",
            "--------------------------------",
            " Velora Salão de Beleza 1.0.0.0 ",
            "   www.velorasistemas.com.br   ",
        };
    if (colunas == 42)
        return {
            "",
            "             Salão Bela Flor             ",
            "          Rua das Acácias, N°120          ",
            "     Bairro: Centro - CEP: 01310-100     ",
            "               São Paulo/SP               ",
            "           Fone: (11) 3333-4444           ",
            "IMPRESSO EM 13/12/2026 09:05:07",
            "           RECIBO DE PAGAMENTO           ",
            "------------------------------------------",
            "Cliente: Maria Aparecida dos Santos Figue",
            "iredo",
            "CPF: 123.456.789-09",
            "Forma: CARTÃO DE CRÉDITO",
            "Valor Pago: R$ 150,50",
            "------------------------------------------",
            "Total Restante: R$ 49,50",
            "",
            "Atendente: Ana",
            "------------------------------------------",
            "      * Obrigado pela Preferência! *      ",
            "              Volte Sempre!              ",
            "------------------------------------------",
            "      Velora Salão de Beleza 1.0.0.0      ",
            "        www.velorasistemas.com.br        ",
        };
    // At 48 the 46-character client line fits whole, so this list has one line fewer than those
    // for 32 and 42.
    if (colunas == 48)
        return {
            "",
            "                Salão Bela Flor                ",
            "             Rua das Acácias, N°120             ",
            "        Bairro: Centro - CEP: 01310-100        ",
            "                  São Paulo/SP                  ",
            "              Fone: (11) 3333-4444              ",
            "IMPRESSO EM 13/12/2026 09:05:07",
            "              RECIBO DE PAGAMENTO              ",
            "------------------------------------------------",
            "Cliente: Maria Aparecida dos Santos Figueiredo",
            "CPF: 123.456.789-09",
            "Forma: CARTÃO DE CRÉDITO",
            "Valor Pago: R$ 150,50",
            "------------------------------------------------",
            "Total Restante: R$ 49,50",
            "",
            "Atendente: Ana",
            "------------------------------------------------",
            "         * Obrigado pela Preferência! *         ",
            "                 Volte Sempre!                 ",
            "------------------------------------------------",
            "         Velora Salão de Beleza 1.0.0.0         ",
            "           www.velorasistemas.com.br           ",
        };
    return {};
}

}  // namespace ReciboExemplo
