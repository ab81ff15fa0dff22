/*
 * Builds the static PIX text: chaveNormalizada decides which kind of key it is given, textoSimples
 * and referenciaDe clean the texts, and campo wraps each value in an id and a length. payload
 * joins the fields in a fixed order and closes them with crc16. Every value is kept to ASCII, so a
 * character count is a byte count, both for the two-digit lengths and for the toLatin1 bytes that
 * go into the CRC.
 */
#include "PixBrCode.h"

#include "FuncoesTexto.h"
#include "funcaoCNPJCPF.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// 99 minus the 18 characters of "0014br.gov.bcb.pix" and the 4 of the key's own id and length
// leaves 77.
constexpr qsizetype maxChave = 77;   // the merchant account field holds 99 characters
constexpr qsizetype maxNome = 25;
constexpr qsizetype maxCidade = 15;
constexpr qsizetype maxReferencia = 25;
constexpr qsizetype maxValor = 13;

// One field: its id, two digits of length and the value (ASCII only, so characters are bytes).
QString campo(const char* id, const QString& valor)
{
    // The length is padded to two digits, so campo("58", "BR") gives "5802BR".
    return QLatin1String(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

// Names and cities go in plain printable ASCII: accents removed, anything else dropped.
QString textoSimples(const QString& texto, qsizetype limite)
{
    QString r;
    // Accents are removed first, so "São" keeps its letter as "Sao" instead of losing it.
    for (QChar c : funcaoRemoverAcentos(texto)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            r += c;
    }
    // simplified collapses inner runs of blanks; the second trim drops a blank left at the end
    // when the cut falls on one.
    return r.simplified().left(limite).trimmed();
}

QString referenciaDe(const QString& texto)
{
    QString r;
    for (QChar c : funcaoRemoverAcentos(texto)) {
        // Only ASCII letters and digits stay, so "Pedido 12-A" becomes "Pedido12A".
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            r += c;
    }
    r.truncate(maxReferencia);
    return r.isEmpty() ? QStringLiteral("***") : r;
}

bool soAscii(const QString& texto)
{
    // The blank (0x20) is excluded too, so an e-mail containing a space is rejected.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
}

const QRegularExpression& aleatoria()
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Phone keys are mobile numbers: area code, then nine digits starting with 9.
bool celular(const QString& digitos)
{
    // Position 2 is the first digit after the two of the area code, as in "11987654321".
    return digitos.size() == 11 && digitos.at(2) == QLatin1Char('9');
}

// Digits with the usual punctuation of documents and phones.
bool soNumero(const QString& t)
{
    static const QRegularExpression numero(QStringLiteral("^\\+?[0-9 .()/-]+$"));
    return numero.match(t).hasMatch();
}

// The digits after "+55" or of "(DD) ...", when the text is written as a Brazilian phone.
std::optional<QString> digitosDeTelefone(const QString& t)
{
    if (!soNumero(t))
        return std::nullopt;
    const QString digitos = funcaoSoNumeros(t);
    // "+55 11 98765-4321" has the digits "5511987654321" and gives "11987654321"; any other
    // country code gives nothing.
    if (t.startsWith(QLatin1Char('+')))
        return digitos.startsWith(QLatin1String("55")) ? std::optional<QString>(digitos.mid(2)) : std::nullopt;
    // Without a "+" or a "(", the digits are tried as a CPF or a CNPJ instead.
    if (t.contains(QLatin1Char('(')))
        return digitos;  // "(11) 98765-4321": written as a phone, so it is one
    return std::nullopt;
}

}  // namespace

namespace Pix {

QString chaveNormalizada(const QString& chave)
{
    const QString t = chave.trimmed();
    if (t.isEmpty())
        return {};
    QString r;
    if (t.contains(QLatin1Char('@'))) {
        // One "@", no blanks, and a domain with at least one dot whose parts are not empty.
        static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
        if (soAscii(t) && email.match(t).hasMatch())
            r = t.toLower();
    } else if (aleatoria().match(t).hasMatch()) {
        r = t.toLower();
    } else {
        if (!soNumero(t))
            return {};
        const QString digitos = funcaoSoNumeros(t);
        // Text written as a phone is never taken as a CPF; a 10-digit landline leaves r empty.
        if (const auto fone = digitosDeTelefone(t)) {
            if (celular(*fone))
                r = QStringLiteral("+55") + *fone;
        } else if (digitos.size() == 11 && funcaoCNPJCPF::validarCPF(digitos)) {
            r = digitos;
        } else if (digitos.size() == 14 && funcaoCNPJCPF::validarCNPJ(digitos)) {
            r = digitos;
        }
    }
    // A key too long for the account field gives empty, just as an unknown key does.
    return r.size() <= maxChave ? r : QString();
}

bool telefoneFixo(const QString& chave)
{
    const auto fone = digitosDeTelefone(chave.trimmed());
    return fone && fone->size() == 10;
}

QString payload(const CobrancaPix& c)
{
    const QString chave = chaveNormalizada(c.chave);
    const QString nome = textoSimples(c.nome, maxNome);
    const QString cidade = textoSimples(c.cidade, maxCidade);
    if (chave.isEmpty() || nome.isEmpty() || cidade.isEmpty())
        return {};
    QString valor;
    // A zero amount leaves field 54 out so the payer types the amount; a negative one rejects the
    // charge.
    if (c.valor) {
        if (c.valor->negativo())
            return {};
        if (c.valor->positivo())
            valor = c.valor->toString();
        if (valor.size() > maxValor)
            return {};
    }
    // "6304" is the CRC field's id and length; it is part of the bytes the CRC covers, and its
    // value is appended last.
    QString p = campo("00", QStringLiteral("01"))
                + campo("26", campo("00", QStringLiteral("br.gov.bcb.pix")) + campo("01", chave))
                + campo("52", QStringLiteral("0000")) + campo("53", QStringLiteral("986"));
    if (!valor.isEmpty())
        p += campo("54", valor);
    p += campo("58", QStringLiteral("BR")) + campo("59", nome) + campo("60", cidade)
         + campo("62", campo("05", referenciaDe(c.referencia))) + QStringLiteral("6304");
    return p + crc16(p.toLatin1());
}

QString crc16(QByteArrayView dados)
{
    quint16 crc = 0xFFFF;
    for (const char byte : dados) {
        // Each byte enters the high half and is processed most significant bit first, over eight
        // shifts.
        crc ^= quint16(quint8(byte)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace Pix
