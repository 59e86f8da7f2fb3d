#pragma once
// What goes into the mail server's commands and a message's header lines:
// the check for the control characters that would end a command or a line
// and begin another.

#include <QString>

namespace common::mail {

// The first control character (U+0000 to U+001F, U+007F to U+009F: CR,
// LF, TAB and NUL among them) of a text, or -1.
qsizetype ControlCharacterAt(const QString &text);
// The text with each control character written out as its name in
// brackets ("[CR]", "[LF]", "[TAB]", "[NUL]", "[U+001B]"), for a message
// naming it.
QString Visible(const QString &text);

} // namespace common::mail
