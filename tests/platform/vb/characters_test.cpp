// Text counted and cut as both servers count it: by characters, a letter
// beyond the Basic Multilingual Plane one, never cut in half.
#include "platform/vb/characters.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString Emoji = QStringLiteral("\U0001F600"); // two UTF-16 units
const QString Cjk = QStringLiteral("\U00020BB7");   // 𠮷, two UTF-16 units

TEST(Characters, ALetterBeyondThePlaneCountsOne)
{
    EXPECT_EQ(CharacterCount(QString()), 0);
    EXPECT_EQ(CharacterCount("a" + Emoji), 2);
    EXPECT_EQ(CharacterCount(Cjk + Cjk + "b"), 3);
    EXPECT_EQ(CharacterCount("a" + Emoji.left(1)), 2); // half a letter counts where it stands
}

TEST(Characters, ACutKeepsWholeCharacters)
{
    const struct {
        const char *name;
        QString text;
        int count;
        QString kept;
    } cases[] = {
        {"the emoji is the last that fits", "ab" + Emoji + "c", 3, "ab" + Emoji},
        {"the emoji does not fit", "ab" + Emoji + "c", 2, "ab"},
        {"a name starting with a supplementary letter", Cjk + "ANAKA", 3, Cjk + "AN"},
        {"shorter than the cut", "ab", 5, "ab"},
        {"nothing kept", Emoji, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeftCharacters(c.text, c.count), c.kept);
    }
}

TEST(Characters, HalfALetterIsFoundAndDropped)
{
    EXPECT_EQ(LoneSurrogateAt("ab" + Emoji), -1);
    EXPECT_EQ(LoneSurrogateAt("ab" + Emoji.left(1) + "c"), 2);
    EXPECT_EQ(LoneSurrogateAt(Emoji.right(1) + "c"), 0);
    EXPECT_EQ(WithoutLoneSurrogates("a" + Emoji.left(1) + "b" + Emoji + Emoji.right(1)), "ab" + Emoji);
}

} // namespace
