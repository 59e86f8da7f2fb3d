/*
 * Checks the conversion, rounding, numeric-test and string functions of platform::vb against the
 * results a Visual Basic program expects. Most tests run a table of inputs through one function
 * and print the input when a row fails; the failure cases go through a helper that turns a thrown
 * VbError into its number. An invalid QVariant plays the part of Null throughout. The tests share
 * no state, so they can run in any order.
 */
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Currency;
using platform::VbError;
namespace vb = platform::vb;

namespace {
// Gives 0 when the call returns normally, so a missing error shows up as a mismatch with the
// expected number. An exception of another type is not caught here and fails the test by itself.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const VbError &e) {
        return e.Number();
    }
    return 0;
}

// The text must read as a Currency, because value() is taken without a check.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}
} // namespace

// Val reads as far as the text makes sense and drops the rest: "1,234" stops at the comma and
// gives 1, and "1e" gives 1 because no exponent follows. Blanks between digits are skipped. Hex of
// up to four digits is a signed 16-bit number, so &HFFFF is -1 while &H10000 is 65536.
TEST(Val, ReadsTheLeadingNumber)
{
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"123abc", 123},    {"  1 2 3", 123}, {"-12.5e2x", -1250}, {"&HFF", 255}, {"&HFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},     {"1,234", 1},        {"", 0},       {"abc", 0},
        {".5", 0.5},        {"1e", 1},        {"12.3.4", 12.3},    {"- 5", -5},   {"1d2", 100},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Anything past the half
// rounds normally, so 2.51 and the money value 2.5001 both give 3. True counts as -1.
TEST(Conversions, WholeNumbersRoundHalvesToEven)
{
    const struct {
        QVariant value;
        int expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.51, 3},
        {"2.5", 2},
        {" 7 ", 7},
        {"1,234.5", 1234},
        {true, -1},
        {QVariant::fromValue(money("2.5")), 2},
        {QVariant::fromValue(money("-3.5")), -4},
        {QVariant::fromValue(money("2.5001")), 3},
        {32767.4, 32767},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb::CInt(c.value), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(vb::CLng(c.value), c.expected) << c.value.toString().toStdString();
    }
    // The range is checked after rounding: 2147483647.4 comes down to the largest Long, and the
    // half in -2147483648.5 goes to the even -2147483648.
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(vb::CLng(-2147483648.5), -2147483648LL);
}

TEST(Conversions, RaiseTheLanguagesErrors)
{
    // The half rounds to the even 32768, one above the largest Integer. In the same way -32768.6
    // becomes -32769 and 2147483647.5 becomes 2147483648.
    EXPECT_EQ(errorOf([] { vb::CInt(32767.5); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(-32768.6); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { vb::CLng(2147483647.5); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(QStringLiteral("abc")); }), VbError::TypeMismatch);
    // Unlike Val, which gives 0 for empty text and stops at the first stray letter, the
    // conversions need the whole text to be a number.
    EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("")); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CCur(QStringLiteral("12abc")); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CCur(1e20); }), VbError::Overflow);
    // One unit of the fourth decimal above the largest Currency, 922337203685477.5807.
    EXPECT_EQ(errorOf([] { vb::CCur(QStringLiteral("922337203685477.5808")); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { vb::CDbl(QVariant()); }), VbError::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { vb::CStr(QVariant()); }), VbError::InvalidUseOfNull);
    // Positions count from 1, so a start of 0 is an invalid call and not the beginning of the
    // text.
    EXPECT_EQ(errorOf([] { vb::Mid(QStringLiteral("abc"), 0); }), VbError::InvalidCall);
    EXPECT_EQ(errorOf([] { vb::Asc(QString()); }), VbError::InvalidCall);
    const VbError e(VbError::TypeMismatch);
    EXPECT_EQ(e.Description(), QStringLiteral("Type mismatch"));
}

// The fourth decimal is also rounded half to even: 0.00005 becomes 0.0000 and 0.00015 becomes
// 0.0002. Parentheses or a trailing minus make the amount negative.
TEST(Conversions, MoneyKeepsFourDecimalsExactly)
{
    const struct {
        QVariant value;
        const char *expected;
    } cases[] = {
        {"1,234.56789", "1234.5679"},
        {"0.00005", "0.0000"},
        {"0.00015", "0.0002"},
        {0.1, "0.1000"},
        {"$12.50", "12.5000"},
        {"(5)", "-5.0000"},
        {"12-", "-12.0000"},
        {qlonglong(7), "7.0000"},
        {"1e3", "1000.0000"},
        {"922337203685477.5807", "922337203685477.5807"},
        {2.675, "2.6750"},
        {true, "-1.0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::CCur(c.value).toFixed4(), QString::fromLatin1(c.expected))
            << c.value.toString().toStdString();
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QVariant::fromValue(money("0.1"))), 0.1);
    // Serial day 0 is 30 December 1899, so 1 January 1900 is day 2 and noon adds a half.
    EXPECT_DOUBLE_EQ(vb::CDbl(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
}

TEST(Conversions, RoundingFunctions)
{
    EXPECT_EQ(vb::Round(2.5), 2);
    EXPECT_EQ(vb::Round(3.5), 4);
    EXPECT_EQ(vb::Round(-2.5), -2);
    EXPECT_DOUBLE_EQ(vb::Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(vb::Round(2.675, 2), 2.68); // the written half, not the binary 2.67499...
    EXPECT_DOUBLE_EQ(vb::Round(1234.5678, 2), 1234.57);
    // Fix cuts towards zero while Int goes down to the next lower whole number, so they differ on
    // negative fractions.
    EXPECT_EQ(vb::Fix(-2.5), -2);
    EXPECT_EQ(vb::Int(-2.5), -3);
    EXPECT_EQ(vb::Sgn(-0.1), -1);
    EXPECT_EQ(vb::Hex(255), QStringLiteral("FF"));
    EXPECT_EQ(vb::Hex(-1), QStringLiteral("FFFFFFFF"));
}

// The whole text has to read as one number, apart from blanks around it. A date value is not
// numeric, though it has a serial number.
TEST(IsNumeric, UsEnglishNumbers)
{
    const struct {
        QVariant value;
        bool expected;
    } cases[] = {
        {"123", true},
        {" 12.5 ", true},
        {"1,234", true},
        {"$1,234.50", true},
        {"(12)", true},
        {"12-", true},
        {"1e3", true},
        {"&HFF", true},
        {"-.5", true},
        {"", false},
        {" ", false},
        {"abc", false},
        {"12abc", false},
        {"1.2.3", false},
        {"-", false},
        {".", false},
        {"1e", false},
        {"(12", false},
        {QVariant(), false},
        {5, true},
        {true, true},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), false},
        {QVariant::fromValue(money("1.5")), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::IsNumeric(c.value), c.expected) << '"' << c.value.toString().toStdString() << '"';
}

TEST(Strings, BlanksAndPieces)
{
    // Trim takes off blanks but no tabs: the blank after the tab goes, the tab stays.
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(vb::Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(vb::Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5), QString());
    EXPECT_EQ(vb::InStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    EXPECT_EQ(vb::InStr(4, QStringLiteral("abcabc"), QStringLiteral("c")), 6);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("B"), vb::Compare::Text), 2);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("B")), 0);
    // The match has to end by position 5. The later "bc" covers 5 and 6, so the one at 2 is found.
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 5), 2);
    EXPECT_EQ(vb::Replace(QStringLiteral("it's"), QStringLiteral("'"), QStringLiteral("''")),
              QStringLiteral("it''s"));
    // The result begins at the start position, so the leading "a" is gone; the count of 1 leaves
    // the second X alone.
    EXPECT_EQ(vb::Replace(QStringLiteral("aXbXc"), QStringLiteral("x"), QStringLiteral("-"), 2, 1,
                          vb::Compare::Text),
              QStringLiteral("-bXc"));
    EXPECT_EQ(vb::Space(3) + vb::String(2, QStringLiteral("xy")), QStringLiteral("   xx"));
    // Code 0x80 is the euro sign in Windows-1252, not the Unicode control character of that
    // number.
    EXPECT_EQ(vb::Chr(65) + vb::Chr(0x80), QStringLiteral("A\u20AC"));
    EXPECT_EQ(vb::Asc(QStringLiteral("\u20AC")), 0x80);
    EXPECT_EQ(vb::Split(QStringLiteral("a,,b"), QStringLiteral(",")), QStringList({"a", "", "b"}));
    // Empty text splits into no pieces at all, not into one empty piece.
    EXPECT_TRUE(vb::Split(QString(), QStringLiteral(",")).isEmpty());
}
