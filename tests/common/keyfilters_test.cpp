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

TEST(KeyFilters, UpperCaseKeyFollowsTheAnsiPage)
{
    EXPECT_EQ(UpperCaseKey('a'), 'A');
    EXPECT_EQ(UpperCaseKey(0xE9), 0xC9); // e acute
    EXPECT_EQ(UpperCaseKey(0xF1), 0xD1); // n tilde
    EXPECT_EQ(UpperCaseKey(0xFF), 0x9F); // y diaeresis
    EXPECT_EQ(UpperCaseKey(0xDF), 0xDF); // sharp s has no capital here
    EXPECT_EQ(UpperCaseKey('1'), '1');
    EXPECT_EQ(UpperCaseKey(8), 8);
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
