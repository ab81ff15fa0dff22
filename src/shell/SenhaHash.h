#pragma once

#include <QString>

// Salted password hashes as employee passwords are stored:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
namespace SenhaHash {

// PBKDF2-HMAC-SHA256 as recommended today; hashes made with fewer are redone at the next login.
inline constexpr int IteracoesPadrao = 600000;

// A new hash of `senha` with a fresh random salt.
QString gerar(const QString& senha, int iteracoes = IteracoesPadrao);

// True when `armazenado` has the form of a hash (anything else is an older clear-text value).
bool ehHash(const QString& armazenado);

// True when `armazenado` is a hash of `senha`; false for anything that is not a hash.
bool conferir(const QString& senha, const QString& armazenado);

// True when `armazenado` is a hash made with fewer iterations than IteracoesPadrao.
bool desatualizado(const QString& armazenado);

}  // namespace SenhaHash
