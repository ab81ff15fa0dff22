#pragma once

#include <QString>

class QWidget;

// Reminders of a booking sent by WhatsApp: the client's number, the message made from the
// template kept in the settings table, and the wa.me link that opens the conversation ready
// to send. Nothing here talks to the network: the link is handed to the desktop.
namespace LembreteWhatsApp {

// Settings-table key of the message template (edited in the general settings window).
inline const QString ChaveModelo = QStringLiteral("formAgendaSalao_LEMBRETE_WHATSAPP");

// The most characters of a template the settings table holds (its VALOR column).
int tamanhoModelo();

// The template used while none is configured.
QString modeloPadrao();

// The configured template, or the default when the key is empty.
QString modeloConfigurado();

// The birthday greeting's template: its settings-table key, default and configured text, with
// the fields {cliente} and {salao}.
inline const QString ChaveModeloParabens = QStringLiteral("formAniversariantes_PARABENS_WHATSAPP");
QString modeloParabensPadrao();
QString modeloParabensConfigurado();

// The values of the template's fields {cliente}, {data}, {hora}, {profissional}, {salao}.
struct Campos {
    QString cliente;
    QString data;          // "dd/MM/yyyy"
    QString hora;          // "hh:mm"
    QString profissional;
    QString salao;
};

// A name typed all in capitals as it is written in a message ("MARIA DA SILVA" -> "Maria da
// Silva"); any other name is kept as typed.
QString nomeParaMensagem(const QString& nome);

// The digits WhatsApp expects (country code first) of one phone number, or "" when it cannot
// be one: 10 or 11 digits are area code + number and get Brazil's 55; 12 or 13 digits starting
// with 55 already have it; a number written with "+" keeps its own country code.
QString numeroDoTelefone(const QString& telefone);

// The client's number: the mobile when usable, else the phone; "" when neither is.
QString numeroDoCliente(const QString& celular, const QString& telefone);

// The phone a list shows for the client: the one the message goes to, else whichever is filled.
QString telefoneMostrado(const QString& celular, const QString& telefone);

// The template with its fields replaced; unknown fields stay as written.
QString montarMensagem(const QString& modelo, const Campos& campos);

// "https://wa.me/<numero>?text=<mensagem percent-encoded as UTF-8>".
QString montarLink(const QString& numero, const QString& mensagem);

// The salon's short name (else its name) from the company data; "" without company data.
QString nomeDoSalao();

// Opens `link` through the desktop; a desktop that cannot is told in a message box (false).
bool abrirLink(const QString& link);

// Reads booking `hageCodigo` with its client, professional and the salon's name, opens the
// reminder's link through the desktop and marks the booking as reminded (HAGE_LEMBRETE).
// A client with no usable number, a booking that no longer exists or a link the desktop cannot
// open are told in a message box and mark nothing. True when the link was opened.
// Database errors are thrown (DatabaseError).
bool enviar(QWidget* parent, int hageCodigo);

// The birthday greeting of client `cliCodigo` from the birthday template, with the same number
// rules and messages as the reminder. True when the link was opened.
bool enviarParabens(int cliCodigo);

}  // namespace LembreteWhatsApp
