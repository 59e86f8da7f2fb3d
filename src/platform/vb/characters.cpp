/*
 * Counts, cuts, checks and cleans UTF-16 text, with one helper setting the step of every loop, so
 * that all agree on where a character starts.
 */
#include "platform/vb/characters.h"

namespace platform {

namespace {

// The UTF-16 units of the character starting at `i`: two for a whole pair.
qsizetype unitsOfCharacterAt(const QString &text, qsizetype i)
{
    // The bounds test must precede the look at `i + 1`: a high surrogate may end the text.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

int CharacterCount(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsOfCharacterAt(text, i))
        ++count;
    return count;
}

QString LeftCharacters(const QString &text, int count)
{
    qsizetype i = 0;
    // With "ab😀c" and 3, `i` goes 1, 2, 4; a count of zero or less leaves it 0, giving an empty
    // text.
    for (int n = 0; n < count && i < text.size(); ++n)
        i += unitsOfCharacterAt(text, i);
    return text.left(i);
}

qsizetype LoneSurrogateAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsOfCharacterAt(text, i);
        // A pair gives two units, so a surrogate of one unit has no partner.
        if (units == 1 && text.at(i).isSurrogate()) return i;
        i += units;
    }
    return -1;
}

QString WithoutLoneSurrogates(const QString &text)
{
    if (LoneSurrogateAt(text) < 0) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsOfCharacterAt(text, i);
        if (units == 2 || !text.at(i).isSurrogate()) out += text.mid(i, units);
        i += units;
    }
    return out;
}

} // namespace platform
