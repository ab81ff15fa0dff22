#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

// A booking may name a client typed by hand, with no record. Before the visit needs a client,
// the user is offered to register one with the booked name already filled in.
namespace CadastroClienteAgendado {

QString pergunta(const QString& nome);

// Asks; on yes shows the client record editor on a new client named `nome`. The code of the
// client saved, or nothing when the user declined, may not register clients or left the
// editor without saving. With `agendamento` the booking takes the client as well.
std::optional<int> oferecer(QWidget* parent, const QString& connection, const QString& nome,
                            const QVariant& agendamento = {});

}  // namespace CadastroClienteAgendado
