/*
 * Reads a name list from raw bytes and registers its names as clients or suppliers.
 * linhasDoArquivo decodes and splits the text. importarNomes first checks every non-blank line
 * against the WIN1252 character set and the length limit, throwing ListaRecusada before any write.
 * It then, in one transaction, skips names already present regardless of case and inserts the rest
 * dated today. tabela picks the SQL pair for the destination.
 */
#include "ImportacaoLista.h"

#include "SqlRunner.h"
#include "TransactionGuard.h"
#include "Win1252.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

constexpr int TamanhoNome = 100;

struct Tabela {
    const char* existe;
    const char* inserir;
};

Tabela tabela(DestinoImportacao destino)
{
    // Any destination other than Fornecedores goes to CLIENTES.
    if (destino == DestinoImportacao::Fornecedores)
        return {"SELECT COUNT(*) FROM FORNECEDORES WHERE UPPER(FOR_NOME) = UPPER(:nome)",
                "INSERT INTO FORNECEDORES (FOR_NOME, FOR_CADASTRO, FOR_STATUS) VALUES (:nome, :hoje, 1)"};
    return {"SELECT COUNT(*) FROM CLIENTES WHERE UPPER(CLI_NOME) = UPPER(:nome)",
            "INSERT INTO CLIENTES (CLI_NOME, CLI_CADASTRO, CLI_STATUS) VALUES (:nome, :hoje, 1)"};
}

}  // namespace

QStringList linhasDoArquivo(const QByteArray& conteudo)
{
    // Decoding is stateless, so hasError covers this whole buffer; one invalid sequence switches
    // the entire file to Latin-1, which accepts every byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(conteudo);
    if (utf8.hasError())
        texto = QString::fromLatin1(conteudo);
    // A byte-order mark survives decoding as U+FEFF and would otherwise stick to the first name.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // \r\n is tried before its parts, so a Windows line end gives one break rather than an empty
    // line between; empty lines left over are skipped by importarNomes.
    return texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

ResultadoImportacao importarNomes(const QStringList& linhas, DestinoImportacao destino, const QString& conexao)
{
    // The whole list is checked before anything is written.
    QStringList nomes;
    // Line numbers in the messages are i + 1 and count blank lines too, so they match the file as
    // opened in an editor.
    for (int i = 0; i < linhas.size(); ++i) {
        const QString nome = linhas.at(i).trimmed();
        if (nome.isEmpty())
            continue;
        // The position lets the message quote the offending character; a high surrogate takes two
        // code units, so a character outside the BMP is shown whole.
        const qsizetype ruim = Win1252::firstUnsupported(nome);
        if (ruim >= 0)
            throw ListaRecusada(QStringLiteral("A linha %1 tem um caractere que não pode ser gravado (\"%2\"): %3\r\r"
                                               "Corrija o arquivo e tente novamente. Nenhum cadastro foi importado.")
                                    .arg(i + 1)
                                    .arg(nome.mid(ruim, nome.at(ruim).isHighSurrogate() ? 2 : 1), nome));
        if (nome.size() > TamanhoNome)
            throw ListaRecusada(QStringLiteral("A linha %1 tem mais de %2 caracteres: %3\r\r"
                                               "Corrija o arquivo e tente novamente. Nenhum cadastro foi importado.")
                                    .arg(i + 1)
                                    .arg(TamanhoNome)
                                    .arg(nome));
        nomes << nome;
    }

    const Tabela t = tabela(destino);
    ResultadoImportacao resultado;
    TransactionGuard guarda(conexao);
    // Taken once, so every row of one import carries the same registration date.
    const QDate hoje = QDate::currentDate();
    for (const QString& nome : nomes) {
        // The list's own earlier lines count as registered: they are in this transaction.
        if (SqlRunner::scalar(guarda.database(), QLatin1String(t.existe), {{QStringLiteral("nome"), nome}}).toInt() > 0) {
            ++resultado.ignorados;
            continue;
        }
        SqlRunner::execute(guarda.database(), QLatin1String(t.inserir),
                           {{QStringLiteral("nome"), nome}, {QStringLiteral("hoje"), hoje}});
        ++resultado.importados;
    }
    // Reached only when every query succeeded; any exception above skips the commit.
    guarda.commit();
    return resultado;
}
