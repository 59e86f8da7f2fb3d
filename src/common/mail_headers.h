#pragma once
// The header lines of a mail message, written as RFC 5322 and RFC 2047 want
// them, and the check of what goes into the mail server's commands.
//
// A field is returned whole, "Name: value", without its last CRLF; a field
// longer than a line is folded (CRLF and a blank) at its blanks, so that no
// line passes 78 characters where a blank allows it and none passes 998 in
// any case. Text that is not printable ASCII is written in encoded words
// ("=?UTF-8?B?...?=") of at most 75 characters each, a character never
// split between two. Nothing given becomes a line of its own: a control
// character is never written as itself.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace common::mail {

// The first control character (U+0000 to U+001F, U+007F to U+009F: CR,
// LF, TAB and NUL among them) of a text, or -1.
qsizetype ControlCharacterAt(const QString &text);
// The text with each control character written out as its name in
// brackets ("[CR]", "[LF]", "[TAB]", "[NUL]", "[U+001B]"), for a message
// naming it.
QString Visible(const QString &text);

// Unstructured text (a subject): one line, each run of control characters
// written as one blank, the blanks at its ends left out. A word of
// printable ASCII that fits a line is written as it stands; other words
// (non-ASCII, a control character, "=?", longer than a line, or two blanks
// apart) in encoded words, the blanks between them inside.
QByteArray UnstructuredField(const QString &name, const QString &text);
// Addresses, "a@x.org, b@y.org", folded after their commas. They are
// checked before (no control character).
QByteArray AddressField(const QString &name, const QStringList &addresses);
// The date and time of `when` with its offset from UTC,
// "Thu, 10 Dec 2026 09:00:00 +0800", in English whatever the locale.
QByteArray DateField(const QString &name, const QDateTime &when);
// A new identifier, "<random@domain>": the domain of `sender`'s address
// when it is a plain host name, else "localhost".
QByteArray MessageIdField(const QString &name, const QString &sender);

} // namespace common::mail
