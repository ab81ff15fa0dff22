#pragma once

#include "QueryFunctions.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Everything the salon keeps about one client, as one JSON document (UTF-8) the client may take
// away: the client row ("cliente"), their attendances with the services and products of each
// ("atendimentos"), the payments taken in them ("pagamentos"), their receivables
// ("contas_receber") and their bookings ("agendamentos"). Keys are the column names; amounts are
// exact decimal texts ("1234.50"), dates ISO 8601, the photo Base64.
namespace ExportacaoCliente {

// Throws DatabaseError, also when the client does not exist.
QByteArray json(int cliente, const QDateTime& geradoEm, const QString& conexao = ConnectionNames::Banco);

// The file name offered in the save dialog: "Dados_Cliente_00012.json".
QString nomeArquivo(int cliente);

}  // namespace ExportacaoCliente
