/*
 * Turns single words into text for a POSIX sh script or a cmd.exe batch file. Each function first
 * refuses what the target cannot carry, returns bare words unchanged and otherwise quotes; the cmd
 * variants end with escapeForCmdLine so the batch reader leaves the quoted text as written.
 */
#include "ShellQuote.h"

#include "PlatformError.h"

namespace {

// An empty word is never bare, so it is quoted as '' or "" and still reaches the program as one
// argument.
bool isBareWord(const QString& word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-' || u == u'.' || u == u'/' || u == u':' || u == u'@' || u == u'+';
        if (!ok)
            return false;
    }
    return true;
}

void refuseNul(const QString& word)
{
    if (word.contains(QChar(u'\0')))
        throw PlatformError(QStringLiteral("O texto \"%1\" contém um caractere nulo e não pode ir para o script.")
                                .arg(QString(word).replace(QChar(u'\0'), QLatin1Char(' '))));
}

void refuseLineBreak(const QString& word)
{
    refuseNul(word);
    if (word.contains(QLatin1Char('\n')) || word.contains(QLatin1Char('\r')))
        throw PlatformError(QStringLiteral("O texto \"%1\" contém uma quebra de linha e não pode ir para o "
                                           "arquivo de comandos.").arg(word));
}

// cmd.exe reads a batch line twice: %...% first (%% gives one %), then the
// operators, which count only outside double quotes.
QString escapeForCmdLine(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            // Each double quote flips the state, so operators between quotes stay unescaped; the
            // quote itself is still copied.
            quoted = !quoted;
        } else if (c == QLatin1Char('%')) {
            // Doubled inside quotes as well, because %...% is expanded before quotes are looked
            // at.
            out += QLatin1Char('%');
        } else if (!quoted && QStringLiteral("&|<>()^").contains(c)) {
            out += QLatin1Char('^');
        }
        out += c;
    }
    return out;
}

}  // namespace

namespace ShellQuote {

QString sh(const QString& word)
{
    refuseNul(word);
    if (isBareWord(word))
        return word;
    QString quoted = word;
    // it's becomes 'it'\''s': close the quotes, an escaped apostrophe, open them again.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString cmd(const QString& word)
{
    refuseLineBreak(word);
    if (isBareWord(word))
        return word;
    // A quote inside would end cmd.exe's quoting early and has no escape there, so the word is
    // refused.
    if (word.contains(QLatin1Char('"')))
        throw PlatformError(QStringLiteral("O texto \"%1\" contém aspas e não pode ir para o arquivo de comandos.")
                                .arg(word));
    return escapeForCmdLine(QLatin1Char('"') + word + QLatin1Char('"'));
}

QString cmdArgument(const QString& word)
{
    refuseLineBreak(word);
    if (isBareWord(word))
        return word;
    // The program's parser: a run of backslashes is literal unless a quote follows;
    // then each backslash is doubled and the quote escaped.
    QString quoted = QStringLiteral("\"");
    // Backslashes are counted and written only when the next character shows their role: a\"b
    // becomes "a\\\"b" (three backslashes, then the quote).
    qsizetype backslashes = 0;
    for (const QChar c : word) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
        }
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return escapeForCmdLine(quoted);
}

}  // namespace ShellQuote
