/*
 * Offers to register a client who was booked by name only. After a permission check and a yes to
 * the question, it opens the client record editor on one new row with the name filled in upper
 * case. When the editor saved a client, it returns that client's code and, if a booking was given,
 * links the client to it.
 */
#include "CadastroClienteAgendado.h"

#include "ControlesAtendimento.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "SqlRunner.h"
#include "TformModuloClientesCadastro.h"

#include <QSqlDatabase>

namespace CadastroClienteAgendado {

QString pergunta(const QString& nome)
{
    return QStringLiteral("O cliente \"") + nome
           + QStringLiteral("\" foi agendado sem cadastro.\r\rDeseja cadastrá-lo agora para continuar o atendimento?");
}

std::optional<int> oferecer(QWidget* parent, const QString& connection, const QString& nome, const QVariant& agendamento)
{
    const QString limpo = nome.trimmed();
    // A blank name leaves nothing to register, and a user without the CadastrarClientes permission
    // is never asked.
    if (limpo.isEmpty() || !funcaoVerificarPermissao(QStringLiteral("CadastrarClientes")))
        return std::nullopt;
    if (MessageService::show(ControlesAtendimento::tituloMensagem(), pergunta(limpo), QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return std::nullopt;
    QObject dono;
    Dataset* grupos = DefinicaoDataset::clientesGrupo(&dono);
    Dataset* clientes = DefinicaoDataset::clientes(&dono, grupos);
    // Only the new row: the editor needs no other client.
    clientes->setSql(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO IS NULL"));
    grupos->open();
    clientes->open();
    // The new row is started before CLI_NOME is set, so the name lands on the row the editor
    // shows.
    TformModuloClientesCadastro::novoCliente(*clientes);
    clientes->setValue(QStringLiteral("CLI_NOME"), limpo.toUpper());
    {
        // The editor lives in its own block, so it is destroyed before the dataset's state is read
        // below.
        TformModuloClientesCadastro editor({}, parent, clientes);
        editor.exec();
    }
    // Anything the editor left unposted is dropped; only a saved row counts.
    if (clientes->state() != Dataset::State::Browse)
        clientes->cancel();
    // No row or no CLI_CODIGO means the user left the editor without saving.
    if (clientes->isEmpty() || clientes->isNull(QStringLiteral("CLI_CODIGO")))
        return std::nullopt;
    const int codigo = clientes->value(QStringLiteral("CLI_CODIGO")).toInt();
    // The UPDATE fills only a booking with no client (NULL or 0), so a booking already linked to a
    // client keeps it; with no valid, non-null agendamento nothing is written.
    if (agendamento.isValid() && !agendamento.isNull())
        SqlRunner::execute(QSqlDatabase::database(connection),
                           QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_CLIENTE = :c WHERE HAGE_CODIGO = :h "
                                          "AND (HAGE_CLIENTE IS NULL OR HAGE_CLIENTE = 0)"),
                           {{QStringLiteral("c"), codigo}, {QStringLiteral("h"), agendamento}});
    return codigo;
}

}  // namespace CadastroClienteAgendado
