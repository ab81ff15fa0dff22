/*
 * Builds the plain-text receipt of a received payment for a printer with a given number of
 * columns. funcaoGerarImpressaoReceberRecibo gathers the data: the company header from the
 * database, the receipt values the caller left in the Globais Recibo* variables, the logged-in
 * employee and the current time. textoReciboReceber lays them out, centring the header and footer,
 * wrapping long fields and drawing dashed separators. The Recibo* globals must be set before the
 * call.
 */
#include "funcaoGerarImpressaoReceberRecibo.h"

#include "Globais.h"
#include "ProgramVersion.h"
#include "Programa.h"
#include "TextoTermico.h"
#include "TformBanco.h"

#include <QStringList>

#include <stdexcept>

QString textoReciboReceber(const DadosReciboReceber& d, int colunas)
{
    // Wrapped text uses one column less than a full line; a 48-column printer wraps at 47.
    const int largura = colunas - 1;
    const QString quebra = QStringLiteral("\r\n");
    const QString tracos = RepetirTexto(colunas, QStringLiteral("-"));
    // Header lines are wrapped first and then centred, so a long company name or address still
    // fits the paper.
    auto cortadoCentrado = [&](const QString& texto) { return Centralizar(colunas, QuebrarColunas(largura, texto)); };

    const QStringList cabecalho{
        cortadoCentrado(d.empresaNome),
        cortadoCentrado(d.empresaLogradouro + QStringLiteral(", N°") + d.empresaNumero),
        cortadoCentrado(QStringLiteral("Bairro: ") + d.empresaBairro + QStringLiteral(" - CEP: ") + d.empresaCep),
        cortadoCentrado(d.empresaCidade + QLatin1Char('/') + d.empresaEstado),
        Centralizar(colunas, QStringLiteral("Fone: ") + d.empresaTelefone),
    };

    QStringList linhas;
    // A leading CR LF comes first, then the header as a single element, so the join below adds one
    // more break after it.
    linhas << quebra + cabecalho.join(quebra);
    linhas << QStringLiteral("IMPRESSO EM ") + d.impressoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    linhas << Centralizar(colunas, QStringLiteral("RECIBO DE PAGAMENTO"));
    linhas << tracos;
    linhas << QuebrarColunas(largura, QStringLiteral("Cliente: ") + d.clienteNome);
    linhas << d.clienteDocumento;
    // The item block and its two separators appear only when there are items.
    if (!d.itens.isEmpty()) {
        linhas << tracos;
        for (const QString& item : d.itens)
            linhas << QuebrarColunas(largura, item);
        linhas << tracos;
    }
    linhas << QuebrarColunas(largura, QStringLiteral("Forma: ") + d.formaPagamento);
    linhas << QStringLiteral("Valor Pago: ") + d.valorPago;
    linhas << tracos;
    if (!d.totalRestante.isEmpty())
        linhas << QStringLiteral("Total Restante: ") + d.totalRestante << QString();
    linhas << QStringLiteral("Atendente: ") + d.atendente;
    linhas << tracos;
    // The footer is joined into one element; the outer join then places it after the last
    // separator.
    linhas << QStringList{
        Centralizar(colunas, QStringLiteral("* Obrigado pela Preferência! *")),
        Centralizar(colunas, QStringLiteral("Volte Sempre!")),
        tracos,
        Centralizar(colunas, d.programa),
        Centralizar(colunas, d.enderecoWeb),
    }.join(quebra);
    return linhas.join(quebra);
}

QString funcaoGerarImpressaoReceberRecibo(int colunas, const QString& /*tipoImpressao*/)
{
    // The receipt cannot be built without the data module, so this throws std::runtime_error.
    if (!formBanco)
        throw std::runtime_error("Não há conexão com o banco de dados para montar o recibo.");
    Dataset* empresa = formBanco->qEmpresa;
    // The company dataset is opened when it is closed. Its fields are read from whatever its
    // current record is.
    if (!empresa->isActive())
        empresa->open();

    DadosReciboReceber d;
    d.empresaNome = empresa->text(QStringLiteral("EMP_NOME"));
    d.empresaLogradouro = empresa->text(QStringLiteral("EMP_LOGADOURO"));
    d.empresaNumero = empresa->text(QStringLiteral("EMP_NUMERO"));
    d.empresaBairro = empresa->text(QStringLiteral("EMP_BAIRRO"));
    d.empresaCep = empresa->text(QStringLiteral("EMP_CEP"));
    d.empresaCidade = empresa->text(QStringLiteral("EMP_CIDADE"));
    d.empresaEstado = empresa->text(QStringLiteral("EMP_ESTADO"));
    d.empresaTelefone = empresa->text(QStringLiteral("EMP_TELEFONE"));
    d.clienteNome = Globais::ReciboClienteNome;
    d.clienteDocumento = Globais::ReciboClienteDocumento;
    d.itens = Globais::ReciboItens;
    d.formaPagamento = Globais::ReciboFormaPagamento;
    d.valorPago = Globais::ReciboValorPago;
    d.totalRestante = Globais::ReciboTotalRestante;
    d.atendente = Globais::NomeFuncionarioLogado;
    // The program line holds the name and the version, separated by one space.
    d.programa = Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe();
    d.enderecoWeb = Programa::enderecoWeb();
    d.impressoEm = QDateTime::currentDateTime();
    return textoReciboReceber(d, colunas);
}
