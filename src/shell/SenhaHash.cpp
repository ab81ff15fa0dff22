/*
 * Makes and checks stored password hashes of the form prefix$iterations$salt$key. separar parses
 * and validates that text for ehHash, conferir and desatualizado, while gerar builds it from a
 * random salt and derivar. Checking derives a key again with the stored salt, iteration count and
 * key length, then compares it with iguais.
 */
#include "SenhaHash.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

#include <stdexcept>

namespace SenhaHash {

namespace {

const QString Prefixo = QStringLiteral("pbkdf2-sha256");
constexpr int TamanhoSal = 16;
constexpr int TamanhoChave = 32;
// A stored count above this is refused rather than computed for minutes.
constexpr int IteracoesMaximas = 10000000;

struct Partes {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray chave;
};

bool separar(const QString& armazenado, Partes& partes)
{
    const QStringList campos = armazenado.split(QLatin1Char('$'));
    // Base64 never contains '$', so a well-formed hash splits into exactly four fields.
    if (campos.size() != 4 || campos.at(0) != Prefixo)
        return false;
    bool ok = false;
    partes.iteracoes = campos.at(1).toInt(&ok);
    // Iteration counts outside 1 to IteracoesMaximas, or text that is not a number, make the value
    // count as not being a hash at all.
    if (!ok || partes.iteracoes < 1 || partes.iteracoes > IteracoesMaximas)
        return false;
    const auto decodificar = [](const QString& texto, QByteArray& destino) {
        // With AbortOnBase64DecodingErrors, any character outside base64 fails the decode, and an
        // empty salt or key is refused too.
        const auto resultado = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        destino = resultado.decoded;
        return resultado.decodingStatus == QByteArray::Base64DecodingStatus::Ok && !destino.isEmpty();
    };
    return decodificar(campos.at(2), partes.sal) && decodificar(campos.at(3), partes.chave);
}

// PBKDF2-HMAC-SHA256; an empty result (never equal to a stored key) when the library fails.
QByteArray derivar(const QString& senha, const QByteArray& sal, int iteracoes, int tamanho)
{
    const QByteArray texto = senha.toUtf8();
    QByteArray chave(tamanho, Qt::Uninitialized);
    // A return value other than 1 from OpenSSL means failure, and the empty array it produces
    // fails the size check in iguais against any non-empty stored key.
    if (PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                          int(sal.size()), iteracoes, EVP_sha256(), tamanho, reinterpret_cast<unsigned char*>(chave.data()))
        != 1)
        return {};
    return chave;
}

// Compares without stopping at the first difference.
bool iguais(const QByteArray& a, const QByteArray& b)
{
    // Only the lengths leak through timing. Equal-length inputs are fully scanned, with every
    // differing bit ORed into diferenca.
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diferenca == 0;
}

}  // namespace

QString gerar(const QString& senha, int iteracoes)
{
    QByteArray sal(TamanhoSal, Qt::Uninitialized);
    // The system generator is used, so each salt comes from the operating system's random source.
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    const QByteArray chave = derivar(senha, sal, iteracoes, TamanhoChave);
    if (chave.isEmpty())
        throw std::runtime_error("PBKDF2 failed");
    return QStringList{Prefixo, QString::number(iteracoes), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(chave.toBase64())}
        .join(QLatin1Char('$'));
}

bool ehHash(const QString& armazenado)
{
    Partes partes;
    return separar(armazenado, partes);
}

bool conferir(const QString& senha, const QString& armazenado)
{
    Partes partes;
    if (!separar(armazenado, partes))
        return false;
    // The key is derived at the stored key's length, so a hash written with another key length
    // still compares correctly.
    return iguais(derivar(senha, partes.sal, partes.iteracoes, int(partes.chave.size())), partes.chave);
}

bool desatualizado(const QString& armazenado)
{
    Partes partes;
    // For example, a stored count of 100000 is below the standard 600000 and reports true, while
    // text that is not a hash reports false.
    return separar(armazenado, partes) && partes.iteracoes < IteracoesPadrao;
}

}  // namespace SenhaHash
