#include "common/mail_headers.h"

namespace common::mail {

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

} // namespace

qsizetype ControlCharacterAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isControl(text[i].unicode())) return i;
    return -1;
}

QString Visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (!isControl(c.unicode())) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case 0x00:
            out += QStringLiteral("[NUL]");
            break;
        case 0x09:
            out += QStringLiteral("[TAB]");
            break;
        case 0x0a:
            out += QStringLiteral("[LF]");
            break;
        case 0x0d:
            out += QStringLiteral("[CR]");
            break;
        default:
            out += QStringLiteral("[U+%1]").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

} // namespace common::mail
