/*
 * Builds WhatsApp appointment-reminder and birthday messages from templates kept in the
 * configuration, falling back to built-in defaults, and opens each one as a wa.me link. enviar
 * reads an appointment with its client and professional, turns the client's phone into
 * international digits, fills the template's fields, opens the link and, only when it opened,
 * stamps the appointment's reminder time. enviarParabens follows the same path for a client,
 * without the stamp. Every query goes through the Banco connection.
 */
#include "LembreteWhatsApp.h"

#include "ControlesAtendimento.h"
#include "Desktop.h"
#include "FuncoesTexto.h"
#include "MessageService.h"
#include "QueryFunctions.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"
#include "funcaoConfiguracoes.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>
#include <QUrl>

namespace LembreteWhatsApp {

namespace {

void avisar(const QString& texto)
{
    MessageService::show(ControlesAtendimento::tituloMensagem(), texto, QMessageBox::Warning);
}

QString configurado(const QString& chave, const QString& padrao)
{
    // A blank or whitespace-only setting counts as unset, so the default template is used.
    const QString modelo = funcaoPegaConfig(chave);
    return modelo.trimmed().isEmpty() ? padrao : modelo;
}

QSqlDatabase banco()
{
    // The named connection is fetched without trying to open it.
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

const QString SemCelular = QStringLiteral("Este cliente não tem celular cadastrado.");

}  // namespace

QString modeloPadrao()
{
    return QStringLiteral("Olá, {cliente}! Lembramos do seu horário em {data} às {hora} com {profissional}. {salao}");
}

int tamanhoModelo()
{
    // The template is stored in the configuration's VALOR column, so its size limits the
    // template's length.
    return SchemaCatalogue::findColumn(SchemaDatabase::Main, u"VALOR")->size;
}

QString modeloConfigurado()
{
    return configurado(ChaveModelo, modeloPadrao());
}

QString modeloParabensPadrao()
{
    return QStringLiteral("Feliz aniversário, {cliente}! Toda a equipe do {salao} deseja a você um dia muito especial.");
}

QString modeloParabensConfigurado()
{
    return configurado(ChaveModeloParabens, modeloParabensPadrao());
}

QString nomeDoSalao()
{
    // The salon's short name when it has a non-blank one, its full name otherwise.
    return SqlRunner::toText(SqlRunner::scalar(
        banco(), QStringLiteral("SELECT FIRST 1 COALESCE(NULLIF(TRIM(EMP_APELIDO), ''), EMP_NOME) FROM EMPRESA")));
}

bool abrirLink(const QString& link)
{
    if (Desktop::abrirEndereco(link))
        return true;
    avisar(QStringLiteral("Não foi possível abrir o WhatsApp neste computador. Verifique se há um navegador "
                          "instalado e tente novamente."));
    return false;
}

QString nomeParaMensagem(const QString& nome)
{
    const QString simples = nome.simplified();
    // Only all-capital names are re-cased: "MARIA DA SILVA" becomes "Maria da Silva", "Ana Paula"
    // stays as typed, and a name without letters, empty included, is returned at once.
    if (simples != simples.toUpper() || simples == simples.toLower())
        return simples;
    static const QStringList particulas = {QStringLiteral("da"), QStringLiteral("de"), QStringLiteral("do"),
                                           QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("e")};
    QStringList palavras = simples.toLower().split(QLatin1Char(' '));
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        QString& palavra = palavras[i];
        if (i > 0 && particulas.contains(palavra))
            continue;
        // Every word has at least one character, since the name is simplified and an empty one
        // returned above; a particle is lowered everywhere but as the first word.
        palavra[0] = palavra[0].toUpper();
    }
    return palavras.join(QLatin1Char(' '));
}

QString numeroDoTelefone(const QString& telefone)
{
    const QString texto = telefone.trimmed();
    QString digitos = funcaoSoNumeros(texto);
    if (texto.startsWith(QLatin1Char('+')))
        return digitos.size() >= 8 && digitos.size() <= 15 ? digitos : QString();
    // A leading zero is the long-distance prefix ("(011) 98765-4321"), not part of the number.
    while (digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    // Example: "(011) 98765-4321" gives 011987654321, then 11987654321 (11 digits), then
    // 5511987654321 with the country code added.
    if (digitos.size() == 10 || digitos.size() == 11)
        return QStringLiteral("55") + digitos;
    if ((digitos.size() == 12 || digitos.size() == 13) && digitos.startsWith(QLatin1String("55")))
        return digitos;
    return {};
}

QString numeroDoCliente(const QString& celular, const QString& telefone)
{
    const QString numero = numeroDoTelefone(celular);
    return numero.isEmpty() ? numeroDoTelefone(telefone) : numero;
}

QString telefoneMostrado(const QString& celular, const QString& telefone)
{
    if (numeroDoCliente(celular, telefone).isEmpty())
        return celular.isEmpty() ? telefone : celular;
    // Shows the field the number came from: the mobile when it gives one, else the phone; with
    // neither usable, the mobile unless it is empty.
    return numeroDoTelefone(celular).isEmpty() ? telefone : celular;
}

QString montarMensagem(const QString& modelo, const Campos& campos)
{
    const std::pair<QLatin1String, const QString*> valores[] = {
        {QLatin1String("cliente"), &campos.cliente}, {QLatin1String("data"), &campos.data},
        {QLatin1String("hora"), &campos.hora},       {QLatin1String("profissional"), &campos.profissional},
        {QLatin1String("salao"), &campos.salao},
    };
    // One pass over the template, so a value that looks like a field is never replaced again.
    static const QRegularExpression campo(QStringLiteral("\\{([a-z]+)\\}"));
    QString resultado;
    qsizetype depois = 0;
    for (auto it = campo.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resultado += modelo.mid(depois, m.capturedStart() - depois);
        QString substituto = m.captured();
        for (const auto& [nome, valor] : valores) {
            if (m.capturedView(1) == nome)
                substituto = *valor;
        }
        resultado += substituto;
        depois = m.capturedEnd();
    }
    resultado += modelo.mid(depois);
    // Trimmed so a field left empty at either end, such as {salao}, leaves no stray space.
    return resultado.trimmed();
}

QString montarLink(const QString& numero, const QString& mensagem)
{
    // The message is percent-encoded whole, so accents and spaces survive in the link.
    return QStringLiteral("https://wa.me/") + numero + QStringLiteral("?text=")
        + QString::fromLatin1(QUrl::toPercentEncoding(mensagem));
}

bool enviar(QWidget* /*parent*/, int hageCodigo)
{
    QSqlQuery agendamento = SqlRunner::prepare(
        banco(),
        QStringLiteral("SELECT H.HAGE_DATA, H.HAGE_INICIO, H.HAGE_DESCRICAO, C.CLI_CELULAR, C.CLI_TELEFONE, F.FUN_NOME "
                       "FROM HORARIOS_AGENDADOS H "
                       "LEFT JOIN CLIENTES C ON C.CLI_CODIGO = H.HAGE_CLIENTE "
                       "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = H.HAG_PROFISSIONAL "
                       "WHERE H.HAGE_CODIGO = :codigo"),
        {{QStringLiteral("codigo"), hageCodigo}});
    SqlRunner::exec(agendamento);
    if (!agendamento.next()) {
        avisar(QStringLiteral("Este agendamento não foi encontrado; ele pode ter sido removido em outra estação."));
        return false;
    }
    const QDate data = agendamento.value(0).toDate();
    const QTime hora = agendamento.value(1).toTime();
    const QString cliente = agendamento.value(2).toString();
    const QString numero = numeroDoCliente(agendamento.value(3).toString(), agendamento.value(4).toString());
    const QString profissional = agendamento.value(5).toString();
    // The query is released before the salon's name and the stamp run further SQL on the same
    // connection.
    agendamento.finish();
    if (numero.isEmpty()) {
        avisar(SemCelular);
        return false;
    }

    const QString salao = nomeDoSalao();
    const Campos campos{nomeParaMensagem(cliente), data.toString(QStringLiteral("dd/MM/yyyy")),
                        hora.toString(QStringLiteral("HH:mm")), nomeParaMensagem(profissional),
                        nomeParaMensagem(salao)};
    const QString link = montarLink(numero, montarMensagem(modeloConfigurado(), campos));
    if (!abrirLink(link))
        return false;
    // The stamp is written only once the link opened, and then marks only that the message was
    // opened for sending.
    SqlRunner::execute(banco(),
                       QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_LEMBRETE = CURRENT_TIMESTAMP "
                                      "WHERE HAGE_CODIGO = :codigo"),
                       {{QStringLiteral("codigo"), hageCodigo}});
    return true;
}

bool enviarParabens(int cliCodigo)
{
    QSqlQuery cliente = SqlRunner::prepare(
        banco(), QStringLiteral("SELECT CLI_NOME, CLI_CELULAR, CLI_TELEFONE FROM CLIENTES WHERE CLI_CODIGO = :codigo"),
        {{QStringLiteral("codigo"), cliCodigo}});
    SqlRunner::exec(cliente);
    if (!cliente.next()) {
        avisar(QStringLiteral("Este cliente não foi encontrado; ele pode ter sido removido em outra estação."));
        return false;
    }
    const QString nome = cliente.value(0).toString();
    const QString numero = numeroDoCliente(cliente.value(1).toString(), cliente.value(2).toString());
    cliente.finish();
    if (numero.isEmpty()) {
        avisar(SemCelular);
        return false;
    }
    // Only client and salon are set; a template naming date, time or professional gets empty text
    // there.
    Campos campos;
    campos.cliente = nomeParaMensagem(nome);
    campos.salao = nomeParaMensagem(nomeDoSalao());
    return abrirLink(montarLink(numero, montarMensagem(modeloParabensConfigurado(), campos)));
}

}  // namespace LembreteWhatsApp
