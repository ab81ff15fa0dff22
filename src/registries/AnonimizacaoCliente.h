#pragma once

#include "QueryFunctions.h"

#include <QDate>
#include <QString>

// Erases a client's personal data for good while the books stay whole: name and nickname become
// "ANONIMIZADO", every other personal column (documents, birth date, contacts, address,
// relatives, work, observations, photo, consent) is emptied, and the copies of the name in
// attendances, their payments, bookings and the remarks of the client's receivables and cash
// entries are replaced. The rows themselves and every amount stay as they are. One transaction:
// a failure half way leaves everything as it was.
namespace AnonimizacaoCliente {

inline const QString Anonimizado = QStringLiteral("ANONIMIZADO");

// What the confirmation names as kept.
QString textoConfirmacao(const QString& nomeCliente);

// Throws DatabaseError, also when the client does not exist.
void anonimizar(int cliente, const QDate& hoje, const QString& conexao = ConnectionNames::Banco);

}  // namespace AnonimizacaoCliente
