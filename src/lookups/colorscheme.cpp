/*
 * Reads three window colours from the user's saved settings, each with a built-in colour to fall
 * back on when the saved text is not a number.
 */
#include "lookups/colorscheme.h"

#include "platform/settings.h"

#include <QString>

namespace lookups {

namespace {

long schemeColor(const char *key, long sample)
{
    // The default goes in as decimal text, so a missing setting parses back to the sample itself;
    // a saved "0xFF" fails the decimal parse and also yields the sample.
    const QString text = platform::GetSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"),
                                              QString::fromLatin1(key), QString::number(sample));
    bool ok = false;
    const long value = text.trimmed().toLong(&ok);
    return ok ? value : sample;
}

} // namespace

// The samples are the colour-scheme window's design colours (&HBBGGRR).
long SchemeBackColor()
{
    return schemeColor("BackColor", 0xF5EBE0L);
}
long SchemeBandColor()
{
    return schemeColor("BandColor", 0x804000L);
}
long SchemeOtherColor()
{
    return schemeColor("OtherColor", 0xFFFFFFL);
}

} // namespace lookups
