#pragma once

#include <QString>

// Check digits of the Brazilian taxpayer numbers: CPF (persons, 11 digits) and
// CNPJ (companies, 14 digits). Numbers of repeated digits pass, as the published rule allows.
// A text of another length is not valid; a non-digit character throws ConversionError.
namespace funcaoCNPJCPF {
bool validarCPF(const QString& texto);
bool validarCNPJ(const QString& texto);
} // namespace funcaoCNPJCPF

// Display form of a document number: NN.NNN.NNN/NNNN-NN for 14 digits,
// NNN.NNN.NNN-NN for 11 digits, the bare digits otherwise.
QString formatarCNPJCPF(const QString& texto);
