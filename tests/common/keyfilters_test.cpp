// Key filters and text helpers.
#include "common/keyfilters.h"

#include "platform/forms/forms.h"

#include <gtest/gtest.h>

using namespace ModFunc;

namespace {
const QString UserLogList = DigitChars() + LetterChars() + QStringLiteral(",.-/ ");
}

TEST(KeyFilters, FilterAllowedKeyUpperCasesAndKeepsControlKeys)
{
    struct Case {
        int key;
        int result;
    };
    const Case cases[] = {
        {'a', 'A'}, {'Z', 'Z'}, {'7', '7'}, {',', ','}, {' ', ' '}, {0xE9 /* e acute */, 0},
        {'@', 0},   {'\'', 0},  {8, 8},     {9, 9},     {13, 13},   {27, 27},
    };
    for (const Case &c : cases) {
        int key = c.key;
        EXPECT_EQ(FilterAllowedKey(UserLogList, key), c.result) << "key " << c.key;
    }
    int key = 'q';
    FilterAllowedKey(UserLogList, key);
    EXPECT_EQ(key, 'Q'); // the caller's key is upper-cased too
}

TEST(KeyFilters, FilterCommaKeyAllowsOneCommaAfterText)
{
    struct Case {
        const char *text;
        int key;
        int result;
    };
    const Case cases[] = {
        {"", ',', 0},       {"", ' ', 0},      {"   ", ',', 0},     {"", 'A', 'A'},
        {"CRUZ", ',', ','}, {"CRUZ,", ',', 0}, {"CRUZ,", ' ', ' '}, {"CRUZ, A", 'N', 'N'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterCommaKey(QString::fromLatin1(c.text), c.key), c.result) << c.text << " " << c.key;
}

TEST(KeyFilters, AllowKeyKeepsTheKeyUnchanged)
{
    struct Case {
        const char *allowed;
        bool backspace;
        int key;
        int result;
    };
    const Case cases[] = {
        {"+-/*", true, '+', '+'},        {"+-/*", true, 8, 8},
        {"+-/*", true, 13, 0},           {"+-/*", false, 8, 0},
        {"1234567890.", true, '.', '.'}, {"1234567890.", true, 'e', 0},
        {"ABC", true, 'b', 'b'}, // lower case passes and stays lower case
    };
    for (const Case &c : cases) {
        int key = c.key;
        EXPECT_EQ(AllowKey(key, QString::fromLatin1(c.allowed), c.backspace), c.result)
            << c.allowed << " " << c.key;
        EXPECT_EQ(key, c.key);
    }
}

// The code a key press hands on is the typed character's own: every letter
// of a name box is upper-cased, whichever keyboard or input method gave it.
TEST(KeyFilters, UpperCaseKeyGivesEachLetterItsCapital)
{
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'},           {u'\u00e9', u'\u00c9'}, // e acute
        {u'\u00f1', u'\u00d1'},                         // n tilde
        {u'\u00fc', u'\u00dc'},                         // u diaeresis
        {u'\u00ff', u'\u0178'},                         // y diaeresis, whose capital lies beyond Latin-1
        {u'\u0161', u'\u0160'},                         // s caron
        {u'\u0142', u'\u0141'},                         // l stroke
        {u'\u00df', u'\u00df'},                         // sharp s: no capital of one letter
        {u'\u00b5', u'\u00b5'},                         // micro sign: its capital would be Greek
        {u'A', u'A'},           {u'1', u'1'},           {u'`', u'`'}, {8, 8},
    };
    for (const auto &[key, capital] : cases)
        EXPECT_EQ(UpperCaseKey(key), capital) << int(key);
}

TEST(TextHelpers, IsLetterTrimUpperAndNullToDefault)
{
    QString text = "abc";
    EXPECT_TRUE(IsLetter(text));
    EXPECT_EQ(text, "a");
    text = "1x";
    EXPECT_FALSE(IsLetter(text));
    text = QString::fromUtf8("é");
    EXPECT_FALSE(IsLetter(text));
    text.clear();
    EXPECT_FALSE(IsLetter(text));

    EXPECT_EQ(TrimUpper("  dela cruz\t "), "DELA CRUZ\t"); // blanks only
    EXPECT_EQ(NullToDefault(QVariant(), "x").toString(), "x");
    EXPECT_EQ(NullToDefault(QVariant(QString("")), "x").toString(), ""); // empty is not Null
    EXPECT_EQ(NullToDefault(QVariant(5), "x").toInt(), 5);
}

class FilterBox : public platform::Form {
    RAD_FORM(FilterBox)
public:
    RAD_CONTROL(TextBox, txtSearch);
};

TEST(TextHelpers, FocusHelpersSelectAndColourTheBox)
{
    FilterBox &f = FilterBox::Default();
    f.txtSearch->SetText("CRUZ");
    SelectAllText(*f.txtSearch);
    EXPECT_EQ(f.txtSearch->SelStart(), 0);
    EXPECT_EQ(f.txtSearch->SelLength(), 4);
    HighlightTextBox(*f.txtSearch);
    EXPECT_EQ(f.txtSearch->BackColor(), 0xC0FFFF);
    UnhighlightTextBox(*f.txtSearch);
    EXPECT_EQ(f.txtSearch->BackColor(), 0xFFFFFF);
    platform::DestroyAllForms();
}
