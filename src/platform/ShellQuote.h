#pragma once

#include <QString>

// Quoting of single words for the two script languages of the hand-over.
// A word made only of letters, digits and _ - . / : @ + stays bare; anything else
// is quoted so the shell hands it over as one word, exactly as given.
// Texts a shell cannot carry (a line break for cmd.exe, a NUL anywhere) throw PlatformError.
namespace ShellQuote {

// POSIX sh: single quotes, an embedded apostrophe written as '\''.
QString sh(const QString& word);

// cmd.exe builtins (cd, mkdir, copy, start...): double quotes, % doubled for batch files.
// A double quote cannot be carried inside (Windows file names never hold one).
QString cmd(const QString& word);

// Argument of an outside program started from a batch file: quoted for the
// program's own command-line parser (backslashes before a quote doubled, \" for a
// quote), then escaped for cmd.exe (% doubled, ^ before & | < > ( ) ^ outside quotes).
QString cmdArgument(const QString& word);

}  // namespace ShellQuote
