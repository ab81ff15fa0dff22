#pragma once

#include <QString>

// The characters "0" to "9" of texto, in order.
QString funcaoSoNumeros(const QString& texto);

// "(" + area code + ") " + up to nine digits; no hyphen.
QString funcaoFormatarTelefone(const QString& texto);

// A plain check of the address's shape: local@domain with only letters, digits, ".", "-", "_",
// a domain of at least 5 characters with its first "." not among its last two.
bool funcaoVerificarEmail(const QString& texto);

// Portuguese accented letters (and ñ) to their base letters, keeping the case; for file names.
QString funcaoRemoverAcentos(const QString& texto);

// Cuts texto into pieces of largura characters. modo 2: the first piece only; modo 1: the pieces
// after the first, each preceded by CR LF; any other modo: all pieces joined by CR LF.
QString funcaoQuebraLinha(int largura, const QString& texto, int modo);

// MD5 of the characters taken as single bytes, as 32 upper-case hexadecimal digits.
QString funcaoMD5(const QString& texto);
