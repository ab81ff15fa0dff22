/*
 * Checks whether text fits the WIN1252 code page and turns a refusal into a DatabaseError with a
 * Portuguese message. canEncode decides one UTF-16 unit at a time, firstUnsupported scans a string
 * with it, and check reports the first refused character of a text variant; checkControlCharacters
 * is a separate rule on control characters.
 */
#include "Win1252.h"

#include "DatabaseError.h"

namespace Win1252 {

bool canEncode(QChar c)
{
    const char16_t u = c.unicode();
    // U+0080 to U+009F are left out of the direct pass, since in WIN1252 those bytes hold the
    // characters listed below instead.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    // The 27 characters WIN1252 places in 0x80-0x9F.
    static constexpr char16_t extra[] = {
        0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178,
    };
    for (char16_t e : extra)
        if (u == e)
            return true;
    return false;
}

qsizetype firstUnsupported(const QString& text)
{
    // The scan is by UTF-16 unit, so an emoji fails on its high surrogate: "a" followed by an
    // emoji gives 1.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!canEncode(text.at(i)))
            return i;
    return -1;
}

void check(const QVariant& value, const QString& fieldLabel)
{
    // Numbers, dates and null variants pass untouched.
    if (value.typeId() != QMetaType::QString)
        return;
    const QString text = value.toString();
    const qsizetype at = firstUnsupported(text);
    if (at < 0)
        return;
    // Show the whole offending character, even when it is a surrogate pair.
    QString bad = text.mid(at, 1);
    if (text.at(at).isHighSurrogate() && at + 1 < text.size())
        bad = text.mid(at, 2);
    const QString where = fieldLabel.isEmpty() ? QStringLiteral("O texto informado")
                                               : QStringLiteral("O campo \"%1\"").arg(fieldLabel);
    throw DatabaseError(QStringLiteral("%1 contém o caractere \"%2\", que o banco de dados não aceita "
                                       "(emojis e letras de outros alfabetos não podem ser gravados).\n\n"
                                       "Remova esse caractere e tente novamente.")
                            .arg(where, bad));
}

void checkControlCharacters(const QString& text, const QString& fieldLabel, bool lineBreaks)
{
    for (QChar c : text) {
        if (c.category() != QChar::Other_Control)
            continue;
        // Without lineBreaks even a newline or a tab is refused.
        if (lineBreaks && (c == u'\n' || c == u'\r' || c == u'\t'))
            continue;
        throw DatabaseError(QStringLiteral("O campo \"%1\" não aceita caracteres de controle (código %2).")
                                .arg(fieldLabel)
                                .arg(c.unicode()));
    }
}

}  // namespace Win1252
