#pragma once

#include <QString>
#include <QVariant>

// The database keeps text in WIN1252; anything else must be refused before it reaches the server.
namespace Win1252 {

bool canEncode(QChar c);
// Position of the first character WIN1252 cannot hold, or -1.
qsizetype firstUnsupported(const QString& text);

// Throws DatabaseError with a Portuguese message when `value` is text WIN1252 cannot hold.
// `fieldLabel` names the field in the message (may be empty).
void check(const QVariant& value, const QString& fieldLabel = {});

// Throws DatabaseError naming `fieldLabel` when `text` holds a control character; line breaks
// and tabs pass where `lineBreaks` (memos). The one rule of datasets and statements alike.
void checkControlCharacters(const QString& text, const QString& fieldLabel, bool lineBreaks);

}  // namespace Win1252
