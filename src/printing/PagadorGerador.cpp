/*
 * Keeps the payers of stored documents in the generator's CLIENTES table and checks the payer's
 * CPF or CNPJ. valoresPagador collects the non-blank payer columns of a dataset row; gravarPagador
 * compares all of them with existing rows, treating null and blank alike, and inserts a new row
 * only when none matches. conferirDocumento reduces typed text to digits and chooses CPF or CNPJ
 * validation by length.
 */
#include "PagadorGerador.h"

#include "Dataset.h"
#include "FuncoesTexto.h"
#include "SqlRunner.h"
#include "funcaoCNPJCPF.h"

#include <QSqlDatabase>
#include <QSqlQuery>

const QStringList& colunasPagador()
{
    // Built once; the position of each column also names its parameter in gravarPagador (CLI_NOME
    // is p0, CLI_AV2 is p11).
    static const QStringList colunas{
        QStringLiteral("CLI_NOME"),        QStringLiteral("CLI_DOC_FIN"), QStringLiteral("CLI_DOC_ID"),
        QStringLiteral("CLI_LOGADOURO"),   QStringLiteral("CLI_NUMERO"),  QStringLiteral("CLI_COMPLEMENTO"),
        QStringLiteral("CLI_BAIRRO"),      QStringLiteral("CLI_CEP"),     QStringLiteral("CLI_CIDADE"),
        QStringLiteral("CLI_ESTADO"),      QStringLiteral("CLI_AV1"),     QStringLiteral("CLI_AV2"),
    };
    return colunas;
}

QVariantMap valoresPagador(const Dataset& clientes)
{
    QVariantMap valores;
    for (const QString& coluna : colunasPagador()) {
        // A column the dataset lacks is left out, so it later counts as blank.
        if (!clientes.hasField(coluna))
            continue;
        const QString texto = clientes.text(coluna).trimmed();
        if (!texto.isEmpty())
            valores.insert(coluna, texto);
    }
    return valores;
}

PagadorGravado gravarPagador(const QString& conexao, const QVariantMap& valores)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    // Column names come from the fixed list; the values are bound.
    QStringList condicoes;
    QStringList colunas;
    QStringList marcadores;
    QVariantMap parametros;
    QVariantMap inseridos;
    for (int i = 0; i < colunasPagador().size(); ++i) {
        const QString& coluna = colunasPagador().at(i);
        const QString p = QStringLiteral("p%1").arg(i);
        const QString valor = valores.value(coluna).toString().trimmed();
        // COALESCE makes a stored NULL equal the bound empty text; the conditions are joined with
        // AND, so a row matches only when every column is equal.
        condicoes << QStringLiteral("COALESCE(%1, '') = :%2").arg(coluna, p);
        // A null text would bind as NULL and match nothing.
        parametros.insert(p, valor.isEmpty() ? QStringLiteral("") : valor);
        // Only non-blank values go into the INSERT; the other columns take the table's defaults.
        if (!valor.isEmpty()) {
            colunas << coluna;
            marcadores << QLatin1Char(':') + p;
            inseridos.insert(p, valor);
        }
    }
    // MIN returns the lowest code when several identical rows exist, and null when there is none.
    const QVariant existente = SqlRunner::scalar(
        db, QStringLiteral("SELECT MIN(CLI_CODIGO) FROM CLIENTES WHERE ") + condicoes.join(QStringLiteral(" AND ")),
        parametros);
    if (!existente.isNull())
        return {existente.toLongLong(), false};

    QSqlQuery insercao = SqlRunner::prepare(
        db,
        colunas.isEmpty() ? QStringLiteral("INSERT INTO CLIENTES DEFAULT VALUES")
                          : QStringLiteral("INSERT INTO CLIENTES (%1) VALUES (%2)")
                                .arg(colunas.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
        inseridos);
    SqlRunner::exec(insercao);
    return {insercao.lastInsertId().toLongLong(), true};
}

ConferenciaDocumento conferirDocumento(const QString& digitado)
{
    ConferenciaDocumento r;
    r.texto = funcaoSoNumeros(digitado);
    // A blank box is accepted: empty text, no type and no warning.
    if (r.texto.isEmpty())
        return r;
    // Exactly 14 digits is checked as a CNPJ and 11 as a CPF; 12 digits, for instance, falls
    // through to the length message with the whole text selected.
    if (r.texto.size() == 14 || r.texto.size() == 11) {
        const bool cnpj = r.texto.size() == 14;
        const QString tipo = cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
        if (cnpj ? funcaoCNPJCPF::validarCNPJ(r.texto) : funcaoCNPJCPF::validarCPF(r.texto)) {
            // Only a valid number is formatted; an invalid one is returned as bare digits together
            // with the warning.
            r.texto = formatarCNPJCPF(r.texto);
            r.tipo = tipo;
        } else {
            r.aviso = tipo + QStringLiteral(" inválido. Favor verificar...");
        }
        return r;
    }
    r.aviso = QStringLiteral("Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\r"
                             "Preencha todos os digitos usando apenas números ou deixe em branco!");
    r.selecionarTudo = true;
    return r;
}
