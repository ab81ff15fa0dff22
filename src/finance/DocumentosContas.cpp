/*
 * Fills in customer receipts: a thermal one through TformImpressaoTermica and an A4 one through
 * the GanchosFinanceiro hook. Both read the customer's document from CLIENTES through the shared
 * qExecuta, and the thermal one also the customer's outstanding balance on RECEBER.
 */
#include "DocumentosContas.h"

#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "TformBanco.h"
#include "TformImpressaoTermica.h"
#include "funcaoCNPJCPF.h"
#include "FuncoesTexto.h"
#include "funcaoGerarImpressaoReceberRecibo.h"

namespace DocumentosContas {

namespace {

QString documentoDoCliente(int cliente)
{
    // qExecuta is shared, so it is closed and cleared before its own query and closed after; the
    // two reads in reciboTermico run one after the other on it.
    Dataset& q = *formBanco->qExecuta;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT CLI_DOC_FIN FROM CLIENTES WHERE CLI_CODIGO = :c"));
    q.setParam(QStringLiteral("c"), cliente);
    q.open();
    const QString doc = q.isEmpty() ? QString() : q.text(QStringLiteral("CLI_DOC_FIN"));
    q.close();
    return doc;
}

}  // namespace

QString linhaDocumento(const QString& documento)
{
    const QString digitos = funcaoSoNumeros(documento);
    // Only the count of digits decides: "123.456.789-09" has 11 and gets the CPF line, 14 digits
    // get the company line, anything else none.
    if (digitos.size() == 11)
        return QStringLiteral("CPF: ") + formatarCNPJCPF(digitos);
    if (digitos.size() == 14)
        return QStringLiteral("CPNJ: ") + formatarCNPJCPF(digitos);
    return {};
}

QString totalRestante(int cliente)
{
    Dataset& q = *formBanco->qExecuta;
    q.close();
    q.clearParams();
    // A null received amount counts as zero, so an account with nothing paid owes its whole total.
    q.setSql(QStringLiteral("SELECT SUM(REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)) AS TOTALRESTANTE FROM RECEBER "
                            "WHERE REC_CLIENTE = :c"));
    q.setParam(QStringLiteral("c"), cliente);
    q.open();
    const Dinheiro resta = q.isEmpty() ? Dinheiro() : Dinheiro::deVariant(q.value(QStringLiteral("TOTALRESTANTE")));
    q.close();
    return resta.texto();
}

void reciboTermico(QWidget* pai, int cliente, const QString& nome, const QString& formaPagamento, const QString& valorPago,
                   const QStringList& itens)
{
    // The receipt's values go into Globais before the modal window runs, with
    // funcaoGerarImpressaoReceberRecibo as its text generator.
    Globais::ReciboClienteNome = nome;
    Globais::ReciboItens = itens;
    Globais::ReciboFormaPagamento = formaPagamento;
    Globais::ReciboValorPago = valorPago;
    Globais::ReciboTotalRestante = totalRestante(cliente);
    Globais::ReciboClienteDocumento = linhaDocumento(documentoDoCliente(cliente));
    TformImpressaoTermica janela(pai);
    janela.OrigemID = QStringLiteral("receber");
    janela.tipoImpressao.clear();
    janela.funcaoGerarTexto = funcaoGerarImpressaoReceberRecibo;
    janela.exec();
}

void reciboA4(int cliente, const QString& nome, Dinheiro valor, const QString& referente)
{
    // With no hook set nothing happens and the document is not read.
    if (!GanchosFinanceiro::mostrarReciboA4)
        return;
    GanchosFinanceiro::ReciboA4 r;
    r.cliente = cliente;
    r.clienteNome = nome;
    // The raw document text goes here, unlike the thermal receipt's formatted line.
    r.clienteDocumento = documentoDoCliente(cliente);
    r.valor = valor;
    r.referente = referente;
    GanchosFinanceiro::mostrarReciboA4(r);
}

}  // namespace DocumentosContas
