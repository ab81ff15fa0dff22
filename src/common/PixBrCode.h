#pragma once

#include "Dinheiro.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// The static PIX charge printed as a QR code: the "copia e cola" text of the payment system
// (EMV merchant-presented format), built from the salon's key and the amount of a document.

struct CobrancaPix {
    QString chave;                  // CPF, CNPJ, phone "+55...", e-mail or random key
    QString nome;                   // who receives (accents removed, cut to 25 characters)
    QString cidade;                 // the receiver's city (accents removed, cut to 15)
    std::optional<Dinheiro> valor;  // none or zero: the payer types the amount
    QString referencia;             // letters and digits, cut to 25; "***" when none
};

namespace Pix {

// The key as the payment system writes it: CPF and CNPJ as digits (check digits must hold),
// mobile phones as "+55" with area code (landlines are no keys), e-mails and random keys in lower case. Empty when the text
// is none of these or too long to encode.
QString chaveNormalizada(const QString& chave);

// A Brazilian landline, "(19) 3234-5678" or "+55 19 3234-5678": written as a phone, but no key.
bool telefoneFixo(const QString& chave);

// The payload ending in its CRC, or empty when the charge cannot be encoded (no usable key,
// name or city, a negative amount or one too large for the field).
QString payload(const CobrancaPix& cobranca);

// CRC16-CCITT (polynomial 0x1021, initial 0xFFFF) as four upper-case hexadecimal digits.
QString crc16(QByteArrayView dados);

}  // namespace Pix
