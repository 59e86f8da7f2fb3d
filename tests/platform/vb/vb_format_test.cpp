/*
 * Checks what Format makes of dates, numbers, money, text and Null under named and hand-written
 * patterns, and the shorthands built for regional number and date forms. Most tests hand a table
 * of cases to one helper, which formats the value and compares the text exactly, blanks included.
 * The kind of value and the pattern together decide the outcome: text that reads as a number or
 * date is formatted as one, and other text passes through a number or date pattern unchanged. The
 * same general date form is also expected from CStr and from the database layer's field text.
 */
#include "platform/database/database.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using platform::Currency;
using platform::vb::Format;

namespace {
// Month 3, day 5, hour 14, minute 7 and second 9 all differ, so a pattern letter taken for the
// wrong field shows in the result.
const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9)); // a Tuesday

// One row of a table: the name appears in the failure message, and the pattern and expected text
// are read as UTF-8.
struct Case {
    const char *name;
    // A QVariant, so that one table can mix dates, numbers, text and Null, and the type reaches
    // Format as it was given.
    QVariant value;
    const char *pattern;
    const char *expected;
};

// A mismatch is recorded without stopping, so one run reports every failing row of the table.
void check(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.name << ": pattern \"" << c.pattern << "\"";
}
} // namespace

// The letter m means minutes right after an hour or right before seconds, and the month elsewhere;
// its case makes no difference. Hence "YYYY/MM/DD HH:MM:SS" gives 03 for the first MM and 07 for
// the second.
TEST(Format, DatePatternsReadMinutesAfterHoursAndMonthsElsewhere)
{
    // An AM/PM mark anywhere in the pattern turns the hours to the 12-hour clock: 14 becomes 02,
    // half past midnight reads 12:30 AM and noon 12:00 PM. The y of "q y" is the day of the year,
    // 31 + 29 + 5 = 65 in the leap year 2024. The day number 45356.5 is 5 March 2024 at noon, the
    // half being half a day.
    check({
        {"month first", afternoon, "mm/dd/yyyy", "03/05/2024"},
        {"upper-case month", afternoon, "MM/dd/yyyy", "03/05/2024"},
        {"all upper case", afternoon, "MM/DD/YYYY", "03/05/2024"},
        {"date and 24-hour time", afternoon, "MM/dd/yyyy hh:mm", "03/05/2024 14:07"},
        {"with seconds", afternoon, "mm/dd/yyyy hh:mm:ss", "03/05/2024 14:07:09"},
        {"upper-case hours", afternoon, "MM/dd/yyyy HH:mm:ss", "03/05/2024 14:07:09"},
        {"12-hour with seconds", afternoon, "mm/dd/yyyy hh:mm:ss AM/PM", "03/05/2024 02:07:09 PM"},
        {"shouting pattern", afternoon, "YYYY/MM/DD HH:MM:SS", "2024/03/05 14:07:09"},
        {"dotted stamp", afternoon, "yyyy.MM.dd.hh.mm.ss", "2024.03.05.14.07.09"},
        {"long weekday and month", afternoon, "dddd, dd mmmm yyyy", "Tuesday, 05 March 2024"},
        {"time only", afternoon, "hh:mm", "14:07"},
        {"12-hour", afternoon, "hh:mm AM/PM", "02:07 PM"},
        {"12-hour glued", afternoon, "hh:mmAM/PM", "02:07PM"},
        {"AMPM word", afternoon, "MM/dd/yyyy hh:mmAMPM", "03/05/2024 02:07PM"},
        {"lower-case a/p", afternoon, "h:nn a/p", "2:07 p"},
        {"seconds", afternoon, "hh:mm:ss", "14:07:09"},
        {"minutes before seconds", afternoon, "mm:ss", "07:09"},
        {"ISO date", afternoon, "yyyy-mm-dd", "2024-03-05"},
        {"short month", afternoon, "mmm dd, yyyy", "Mar 05, 2024"},
        {"long month", afternoon, "mmmm dd, yyyy", "March 05, 2024"},
        {"weekday name", afternoon, "dddd", "Tuesday"},
        {"no padding", afternoon, "d-mmm-yy", "5-Mar-24"},
        {"quarter and day of year", afternoon, "q y", "1 65"},
        {"quoted and escaped literals", afternoon, "\"Day\" d \\o\\f m", "Day 5 of 3"},
        {"Long Date", afternoon, "Long Date", "Tuesday, March 5, 2024"},
        {"Medium Date", afternoon, "Medium Date", "05-Mar-24"},
        {"Short Date", afternoon, "Short Date", "3/5/2024"},
        {"General Date", afternoon, "General Date", "3/5/2024 2:07:09 PM"},
        {"Long Time", afternoon, "Long Time", "2:07:09 PM"},
        {"Medium Time", afternoon, "Medium Time", "02:07 PM"},
        {"Short Time", afternoon, "Short Time", "14:07"},
        {"half past midnight", QDateTime(QDate(2024, 3, 5), QTime(0, 30)), "hh:mm AM/PM", "12:30 AM"},
        {"noon", QDateTime(QDate(2024, 3, 5), QTime(12, 0)), "h:mm AM/PM", "12:00 PM"},
        {"date text", QStringLiteral("3/5/2024"), "mm/dd/yyyy", "03/05/2024"},
        {"ISO date-time text", QStringLiteral("2024-03-05 14:07:09"), "MM/dd/yyyy hh:mm", "03/05/2024 14:07"},
        {"day number", 45356.5, "mm/dd/yyyy hh:mm", "03/05/2024 12:00"},
        {"QDate", QDate(2024, 3, 5), "dd-mm-yyyy", "05-03-2024"},
    });
}

// Without a pattern a date shows the parts that carry something: midnight drops the time, and 30
// December 1899, serial day 0, drops the date. When both are zero the time is still written, so
// the result is never blank.
TEST(Format, GeneralDateLeavesOutMidnightAndTheZeroDay)
{
    check({
        {"date and time", afternoon, "", "3/5/2024 2:07:09 PM"},
        {"midnight", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "", "3/5/2024"},
        {"time of day only", QDateTime(QDate(1899, 12, 30), QTime(9, 5, 0)), "", "9:05:00 AM"},
        {"a QTime", QTime(23, 59, 59), "General Date", "11:59:59 PM"},
        {"the zero itself", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "", "12:00:00 AM"},
    });
    EXPECT_EQ(platform::vb::CStr(afternoon), QStringLiteral("3/5/2024 2:07:09 PM"));
    // Field text uses the same form.
    EXPECT_EQ(platform::valueText(QDateTime(QDate(1899, 12, 30), QTime(9, 5))), QStringLiteral("9:05:00 AM"));
    // A QDate has no time of day, so its field text is the date alone.
    EXPECT_EQ(platform::valueText(QDate(2024, 3, 5)), QStringLiteral("3/5/2024"));
}

TEST(Format, NumberPatterns)
{
    // A comma after the last digit place divides by a thousand, so 1234567 becomes 1234.567 and
    // then 1,235. A percent sign multiplies by a hundred. A # place shows no zero, which is why 0
    // under "#,###" is empty and 1 under "#.##" keeps a bare point. The sign is settled after
    // rounding: -0.001 at two decimals is 0.00 without a minus.
    check({
        {"grouped two decimals", 1234.5, "#,##0.00", "1,234.50"},
        {"negative grouped", -1234.5, "#,##0.00", "-1,234.50"},
        {"zero keeps its zero", 0, "#,##0.00", "0.00"},
        {"millions", 1234567.891, "#,##0", "1,234,568"},
        {"halves away from zero", 2.5, "0", "3"},
        {"negative halves away from zero", -2.5, "0", "-3"},
        {"decimal halves as written", 1.005, "0.00", "1.01"},
        {"another written half", 2.675, "0.00", "2.68"},
        {"two decimals", 3.14159, "0.00", "3.14"},
        {"leading zeros", 5, "00000", "00005"},
        {"more digits than places", 123456, "00000", "123456"},
        {"ten digits", 123, "0000000000", "0000000123"},
        {"zeros both sides", 12.5, "0000.0000", "0012.5000"},
        {"optional whole digits", 12.3, "#####.00", "12.30"},
        {"no whole places", 12.5, ".00", "12.50"},
        {"negative section", -1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {"positive with negative section", 1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
        {"zero section", 0, "0.00;(0.00);\"nil\"", "nil"},
        {"empty for zero", 0, "#,###", ""},
        {"fraction only", 0.5, "#.##", ".5"},
        {"point stays", 1, "#.##", "1."},
        {"optional decimals dropped", 1.5, "0.0#", "1.5"},
        {"optional decimals used", 1.567, "0.0#", "1.57"},
        {"scientific", 12345, "0.00E+00", "1.23E+04"},
        {"small scientific", 0.000123, "0.00E-00", "1.23E-04"},
        {"thousands scaling", 1234567, "#,##0,", "1,235"},
        {"percent", 0.256, "0.00%", "25.60%"},
        {"dollar literal", 12, "$#,##0.00", "$12.00"},
        {"minus before literal", -12, "$#,##0.00", "-$12.00"},
        {"no negative zero", -0.001, "0.00", "0.00"},
        {"Currency", 1234.5, "Currency", "$1,234.50"},
        {"negative Currency", -1234.5, "Currency", "($1,234.50)"},
        {"Fixed", 1234.5, "Fixed", "1234.50"},
        {"Standard", 1234.5, "Standard", "1,234.50"},
        {"Percent", 0.5, "Percent", "50.00%"},
        {"General Number", 1234.5, "General Number", "1234.5"},
        {"Scientific", 1234.5, "Scientific", "1.23E+03"},
        {"Yes/No", 0, "Yes/No", "No"},
        {"True/False", 5, "True/False", "True"},
        {"On/Off", 5, "On/Off", "On"},
        {"no pattern", 1234.5, "", "1234.5"},
        {"no pattern, binary noise", 0.1 + 0.2, "", "0.3"},
        {"integer", qlonglong(42), "0.00", "42.00"},
        {"boolean as number", true, "0", "-1"},
        {"boolean as text", true, "", "True"},
    });
}

// Currency values keep their four decimals as they are formatted, and an exact half still goes up:
// 0.125 gives 0.13.
TEST(Format, MoneyFormatsExactly)
{
    // The large amount has 19 digits and a double carries about 15 to 17, so this row would fail
    // if money took a detour through floating point.
    check({
        {"rounded half up", QVariant::fromValue(Currency::parse(QStringLiteral("1234.5678")).value()),
         "#,##0.00", "1,234.57"},
        {"exact half", QVariant::fromValue(Currency::parse(QStringLiteral("0.125")).value()), "0.00", "0.13"},
        {"large", QVariant::fromValue(Currency::parse(QStringLiteral("922337203685477.5807")).value()),
         "#,##0.0000", "922,337,203,685,477.5807"},
        {"no pattern", QVariant::fromValue(Currency::parse(QStringLiteral("150.50")).value()), "", "150.5"},
    });
    // The second section supplies its own parentheses, so no minus is added in front: -5 gives
    // (5.00).
    EXPECT_EQ(Format(Currency::fromUnits(-5), QStringLiteral("#,##0.00;(#,##0.00)")),
              QStringLiteral("(5.00)"));
}

// Text is first read as a number or date and then formatted, so " 12 " under "000" gives 012. With
// no pattern it is left alone, and "0012" keeps its zeros.
TEST(Format, TextIsFormattedAsWhatItReadsAs)
{
    check({
        {"number text", QStringLiteral("1234.5"), "#,##0.00", "1,234.50"},
        {"padded number text", QStringLiteral(" 12 "), "000", "012"},
        {"grouped number text", QStringLiteral("1,234"), "0.00", "1234.00"},
        {"plain text meets a number pattern", QStringLiteral("abc"), "0.00", "abc"},
        {"plain text meets a date pattern", QStringLiteral("N/A"), "mm/dd/yyyy", "N/A"},
        {"empty text", QStringLiteral(""), "0.00", ""},
        {"text without a pattern", QStringLiteral("0012"), "", "0012"},
    });
}

// An @ place without a character becomes a blank, while an & place becomes nothing. Places fill
// from the right unless the pattern starts with !, so "ab" under "@@@@" has its two blanks in
// front. Text longer than the pattern is not cut. A second section after the semicolon serves
// empty text.
TEST(Format, TextPatterns)
{
    check({
        {"right-aligned", QStringLiteral("ab"), "@@@@", "  ab"},
        {"surplus in front", QStringLiteral("abcdef"), "@@@", "abcdef"},
        {"left-aligned", QStringLiteral("ab"), "!@@@@", "ab  "},
        {"optional places", QStringLiteral("ab"), "&&&&", "ab"},
        {"upper case", QStringLiteral("abc"), ">", "ABC"},
        {"lower case", QStringLiteral("ABC"), "<", "abc"},
        {"literal between places", QStringLiteral("12345"), "@@-@@@", "12-345"},
        {"empty text section", QStringLiteral(""), "@;\"(none)\"", "(none)"},
        {"number through a text pattern", 42, "@@@@", "  42"},
    });
}

// An invalid QVariant, a typed null and an unset QDateTime all count as Null. They give empty text
// unless the pattern has a fourth section, which is used in their place.
TEST(Format, NullGivesEmptyText)
{
    check({
        {"date pattern", QVariant(), "mm/dd/yyyy", ""},
        {"number pattern", QVariant(), "#,##0.00", ""},
        {"no pattern", QVariant(), "", ""},
        {"typed null", QVariant(QMetaType::fromType<QString>()), "@@@", ""},
        {"unset date", QDateTime(), "mm/dd/yyyy", ""},
        {"null section", QVariant(), "0;-0;\"zero\";\"none\"", "none"},
    });
}

TEST(Format, RegionalShorthands)
{
    namespace vb = platform::vb;
    // Two decimals and grouping by thousands are the defaults.
    EXPECT_EQ(vb::FormatNumber(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(vb::FormatNumber(299.6, 0), QStringLiteral("300"));
    // With the leading digit switched off, the zero before the point is dropped.
    EXPECT_EQ(vb::FormatNumber(-0.5, 1, vb::Tristate::False), QStringLiteral("-.5"));
    EXPECT_EQ(vb::FormatNumber(QStringLiteral("1234"), 0, vb::Tristate::UseDefault, vb::Tristate::True),
              QStringLiteral("1,234"));
    // Negative currency stands in parentheses by default, whereas FormatNumber writes a minus.
    EXPECT_EQ(vb::FormatCurrency(-1234.5), QStringLiteral("($1,234.50)"));
    EXPECT_EQ(vb::FormatPercent(0.125, 1), QStringLiteral("12.5%"));
    EXPECT_EQ(vb::FormatNumber(QVariant()), QString());
    // Format passes text that is no number through unchanged, but the shorthand raises an error
    // for it. Null still gives empty text here.
    EXPECT_THROW(vb::FormatNumber(QStringLiteral("abc")), platform::VbError);
    EXPECT_EQ(vb::FormatDateTime(afternoon, vb::vbLongDate), QStringLiteral("Tuesday, March 5, 2024"));
    EXPECT_EQ(vb::FormatDateTime(afternoon, vb::vbShortTime), QStringLiteral("14:07"));
}
