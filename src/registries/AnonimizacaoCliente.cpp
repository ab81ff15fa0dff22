/*
 * Replaces a client's name and nickname with the Anonimizado constant, sets every column listed in
 * colunasPessoais to NULL and stamps the change date. It then overwrites the copies of the name
 * held in attendances, attendance payments and bookings, and cuts the old name out of the client's
 * receivable and cash remarks by text replacement. Every statement runs on the one
 * TransactionGuard connection, and the guard is committed only after the last one.
 * textoConfirmacao only builds the dialog text shown before the call.
 */
#include "AnonimizacaoCliente.h"

#include "DatabaseError.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

namespace {

// Personal columns emptied; the code, group, credit limit, credit, registration date and status stay.
const char* const colunasPessoais[] = {
    "CLI_SEXO",       "CLI_CIVIL",      "CLI_DOC_FIN",    "CLI_DOC_ID",       "CLI_NASCIMENTO",   "CLI_TELEFONE",
    "CLI_FAX",        "CLI_CELULAR",    "CLI_EMAIL",      "CLI_CASA",         "CLI_PROFISSAO",    "CLI_EMPRESA",
    "CLI_SALARIO",    "CLI_LOGADOURO",  "CLI_NUMERO",     "CLI_COMPLEMENTO",  "CLI_BAIRRO",       "CLI_CEP",
    "CLI_CIDADE",     "CLI_ESTADO",     "CLI_PAIS",       "CLI_PAI",          "CLI_MAE",          "CLI_CONJUGUE",
    "CLI_OBS",        "CLI_FOTO",       "CLI_NACIONALIDADE", "CLI_NATURALIDADE", "CLI_CONSENTIMENTO",
};

// The client's attendances, for the rows that point at an attendance rather than at the client.
const QString atendimentosDoCliente = QStringLiteral("SELECT ATE_CODIGO FROM ATENDIMENTOS WHERE ATE_CLIENTE = :cliente");

// Shorter names would be replaced inside unrelated words of a remark.
constexpr int menorNomeSubstituido = 3;

}  // namespace

namespace AnonimizacaoCliente {

QString textoConfirmacao(const QString& nomeCliente)
{
    // The "\r\r" pairs split the message into paragraphs; the erased list it names should follow
    // colunasPessoais and the kept list the columns left out of it.
    return QStringLiteral("Anonimizar o cliente ") + nomeCliente
           + QStringLiteral("?\r\rSerão apagados definitivamente: nome e apelido (substituídos por \"ANONIMIZADO\"), "
                            "documentos, data de nascimento, telefones, e-mail, endereço, filiação, cônjuge, profissão, "
                            "empresa, salário, observações, foto e data de consentimento.\r\r"
                            "Serão mantidos, para a contabilidade: os atendimentos com seus serviços, produtos e "
                            "pagamentos, as contas a receber e os lançamentos do caixa, com todos os valores, e o "
                            "código, o grupo, o limite de crédito e a data de cadastro do cliente.\r\r"
                            "Esta operação não pode ser desfeita.");
}

void anonimizar(int cliente, const QDate& hoje, const QString& conexao)
{
    TransactionGuard guard(conexao);
    const QSqlDatabase db = guard.database();
    const QVariantMap porCliente{{QStringLiteral("cliente"), cliente}};

    // The old name is read before it is overwritten because the remark replacement further down
    // needs it; a null result, from a missing row or a null CLI_NOME, is reported as a missing
    // client.
    const QVariant nomeAntigo =
        SqlRunner::scalar(db, QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = :cliente"), porCliente);
    if (nomeAntigo.isNull())
        throw DatabaseError(QStringLiteral("Este cliente não existe mais; ele pode ter sido excluído em outra estação."));

    // Builds "CLI_SEXO = NULL, CLI_CIVIL = NULL, ..." from the array, so adding a name to
    // colunasPessoais is enough to have that column emptied.
    QStringList vazias;
    for (const char* coluna : colunasPessoais)
        vazias << QLatin1String(coluna) + QStringLiteral(" = NULL");
    // %1 is the constant and %2 the joined assignments; only the client code and the caller's date
    // are bound, so CLI_ALTERACAO takes the date the caller passes rather than the server's.
    SqlRunner::execute(db,
                       QStringLiteral("UPDATE CLIENTES SET CLI_NOME = '%1', CLI_APELIDO = '%1', %2, CLI_ALTERACAO = :hoje "
                                      "WHERE CLI_CODIGO = :cliente")
                           .arg(Anonimizado, vazias.join(QStringLiteral(", "))),
                       {{QStringLiteral("cliente"), cliente}, {QStringLiteral("hoje"), hoje}});

    // The copies of the name the money rows carry.
    SqlRunner::execute(db, QStringLiteral("UPDATE ATENDIMENTOS SET ATE_NOME = '%1' WHERE ATE_CLIENTE = :cliente").arg(Anonimizado),
                       porCliente);
    // A payment is caught either by its own client column or by belonging to one of the client's
    // attendances through the subquery, so payments carrying another client code on those
    // attendances are renamed too.
    SqlRunner::execute(db,
                       QStringLiteral("UPDATE ATENDIMENTOS_PAGAMENTOS SET APAG_NOME = '%1' WHERE APAG_CLIENTE = :cliente "
                                      "OR APAG_ATENDIMENTO IN (%2)")
                           .arg(Anonimizado, atendimentosDoCliente),
                       porCliente);
    // The whole booking description is replaced, not just the name inside it.
    SqlRunner::execute(db,
                       QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_DESCRICAO = '%1' WHERE HAGE_CLIENTE = :cliente")
                           .arg(Anonimizado),
                       porCliente);

    // Remarks such as "Referente ao atendimento N°12 do cliente MARIA SILVA (5)".
    const QString nome = nomeAntigo.toString().trimmed();
    // Names shorter than three characters are skipped, since "AB" would be replaced inside
    // unrelated words. A client already anonymised is skipped, because replacing "ANONIMIZADO"
    // with itself changes nothing. The name is trimmed so that surrounding blanks do not stop the
    // match.
    if (nome.size() >= menorNomeSubstituido && nome != Anonimizado) {
        const QVariantMap troca{{QStringLiteral("cliente"), cliente}, {QStringLiteral("nome"), nome}};
        // The parameter is cast in both places so it has a text type for REPLACE and CONTAINING;
        // only remarks of this client's receivables are touched.
        SqlRunner::execute(db,
                           QStringLiteral("UPDATE RECEBER SET REC_OBS = REPLACE(REC_OBS, CAST(:nome AS VARCHAR(100)), '%1') "
                                          "WHERE REC_CLIENTE = :cliente AND REC_OBS CONTAINING CAST(:nome AS VARCHAR(100))")
                               .arg(Anonimizado),
                           troca);
        // Cash entries are matched by their client, or, for entries of account 'ATENDIMENTO', by
        // CAIXA_VPAGAMENTO being one of the client's attendance codes.
        SqlRunner::execute(db,
                           QStringLiteral("UPDATE CAIXA SET CAIXA_OBS = REPLACE(CAIXA_OBS, CAST(:nome AS VARCHAR(100)), '%1') "
                                          "WHERE CAIXA_OBS CONTAINING CAST(:nome AS VARCHAR(100)) AND (CAIXA_CLIENTE = :cliente OR "
                                          "(CAIXA_CONTA = 'ATENDIMENTO' AND CAIXA_VPAGAMENTO IN (%2)))")
                               .arg(Anonimizado, atendimentosDoCliente),
                           troca);
    }
    // None of the updates above persist unless this line is reached; a throw from any earlier
    // statement skips the commit.
    guard.commit();
}

}  // namespace AnonimizacaoCliente
