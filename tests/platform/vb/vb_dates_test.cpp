#include "platform/services/services.h"
#include "platform/vb/vb.h"
#include "platform/vb/wall_clock.h"
#include "support/workstation_zone.h"

#include <gtest/gtest.h>

namespace vb = platform::vb;

namespace {
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

// The workstation clock held still for a test.
class FixedClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30, 456)); });
    }
    void TearDown() override { platform::SetClock({}); }
};
} // namespace

using DateText = FixedClock;

TEST_F(DateText, IsDateAcceptsTheUsEnglishForms)
{
    const struct {
        QVariant value;
        bool expected;
    } cases[] = {
        {"12/31/2024", true},
        {"2/29/2024", true},
        {"2/29/2023", false},
        {"2/30/2024", false},
        {"12-31-24", true},
        {"2024-12-31", true},
        {"2024/12/31", true},
        {"Dec 31, 2024", true},
        {"31 December 2024", true},
        {"31-Dec-2024", true},
        {"Tuesday, December 31, 2024", true},
        {"12/31/2024 2:05 PM", true},
        {"12/31/2024 14:05:09", true},
        {"14:30", true},
        {"2 PM", true},
        {"25:00", false},
        {"12:60", false},
        {"12/31", true},
        {"13/31/2024", false},
        {"31/12/2024", true},
        {"abc", false},
        {"", false},
        {"12", false},
        {"1.5", false},
        {"12/31/2024 13:00 PM", false},
        {"Foo 1, 2024", false},
        {45000, false},
        {at(2024, 1, 1), true},
        {QVariant(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::IsDate(c.value), c.expected) << '"' << c.value.toString().toStdString() << '"';
}

TEST_F(DateText, CDateReadsFieldsAndYearWindow)
{
    EXPECT_EQ(vb::CDate(QStringLiteral("12/31/24 14:30")), at(2024, 12, 31, 14, 30));
    EXPECT_EQ(vb::CDate(QStringLiteral("31/12/2024")), at(2024, 12, 31));
    EXPECT_EQ(vb::CDate(QStringLiteral("1/2/30")), at(1930, 1, 2));
    EXPECT_EQ(vb::CDate(QStringLiteral("1/2/29")), at(2029, 1, 2));
    EXPECT_EQ(vb::CDate(QStringLiteral("12/31")), at(2024, 12, 31)); // this year, from the clock
    EXPECT_EQ(vb::CDate(QStringLiteral("Mar 2024")), at(2024, 3, 1));
    EXPECT_EQ(vb::CDate(QStringLiteral("12:00 AM")), at(1899, 12, 30, 0, 0));
    EXPECT_EQ(vb::CDate(QStringLiteral("12:15 pm")), at(1899, 12, 30, 12, 15));
    EXPECT_EQ(vb::CDate(45356.75), at(2024, 3, 5, 18, 0));
    EXPECT_THROW(vb::CDate(QStringLiteral("soon")), platform::VbError);
}

TEST_F(DateText, ClockDrivesNowDateTimeAndTimer)
{
    EXPECT_EQ(vb::Now(), at(2024, 6, 15, 10, 20, 30));
    EXPECT_EQ(vb::Date(), at(2024, 6, 15));
    EXPECT_EQ(vb::Time(), at(1899, 12, 30, 10, 20, 30));
    EXPECT_DOUBLE_EQ(vb::Timer(), 37230.456);
}

TEST(DateAdd, MonthEndsLeapYearsAndTimes)
{
    const struct {
        const char *interval;
        double number;
        QDateTime from;
        QDateTime expected;
    } cases[] = {
        {"m", 1, at(2024, 1, 31), at(2024, 2, 29)},
        {"m", 1, at(2023, 1, 31), at(2023, 2, 28)},
        {"m", -1, at(2024, 3, 31), at(2024, 2, 29)},
        {"q", 1, at(2024, 11, 30), at(2025, 2, 28)},
        {"yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
        {"yyyy", 4, at(2024, 2, 29), at(2028, 2, 29)},
        {"d", 1, at(2024, 12, 31, 8), at(2025, 1, 1, 8)},
        {"y", 60, at(2024, 1, 1), at(2024, 3, 1)},
        {"w", 1, at(2024, 1, 1), at(2024, 1, 2)},
        {"ww", 2, at(2024, 2, 20), at(2024, 3, 5)},
        {"h", 1, at(2024, 12, 31, 23, 30), at(2025, 1, 1, 0, 30)},
        {"n", -90, at(2024, 1, 1, 0, 30), at(2023, 12, 31, 23, 0)},
        {"s", 86400, at(2024, 2, 28, 12), at(2024, 2, 29, 12)},
        {"d", 1.5, at(2024, 1, 1), at(2024, 1, 3)}, // halves to even
        {"d", 0.5, at(2024, 1, 1), at(2024, 1, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::DateAdd(QString::fromLatin1(c.interval), c.number, c.from), c.expected)
            << c.interval << " " << c.number << " " << c.from.toString().toStdString();
    EXPECT_EQ(vb::DateAdd(QStringLiteral("d"), 1, QStringLiteral("2/28/2024")), at(2024, 2, 29));
    EXPECT_THROW(vb::DateAdd(QStringLiteral("x"), 1, at(2024, 1, 1)), platform::VbError);
    EXPECT_THROW(vb::DateAdd(QStringLiteral("yyyy"), 8000, at(2024, 1, 1)), platform::VbError);
}

TEST(DateDiff, CountsBoundariesCrossed)
{
    const struct {
        const char *interval;
        QDateTime a, b;
        std::int64_t expected;
    } cases[] = {
        {"d", at(2024, 1, 1, 23, 59), at(2024, 1, 2, 0, 1), 1},
        {"d", at(2024, 3, 1), at(2024, 2, 1), -29},
        {"d", at(2024, 2, 28), at(2024, 3, 1), 2},
        {"d", at(2023, 2, 28), at(2023, 3, 1), 1},
        {"yyyy", at(2023, 12, 31), at(2024, 1, 1), 1},
        {"yyyy", at(1990, 12, 31), at(2024, 6, 15), 34},
        {"m", at(2024, 1, 31), at(2024, 2, 1), 1},
        {"m", at(2024, 3, 1), at(2023, 12, 31), -3},
        {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
        {"h", at(2024, 1, 1, 10, 59), at(2024, 1, 1, 11, 0), 1},
        {"h", at(2024, 1, 1, 23), at(2024, 1, 2, 1), 2},
        {"n", at(2024, 1, 1, 10, 0, 59), at(2024, 1, 1, 10, 1, 0), 1},
        {"n", at(2024, 1, 1, 10, 0), at(2024, 1, 1, 9, 0), -60},
        {"s", at(2024, 1, 1, 23, 59, 59), at(2024, 1, 2), 1},
        {"w", at(2024, 1, 6), at(2024, 1, 12), 0},
        {"w", at(2024, 1, 6), at(2024, 1, 13), 1},
        {"ww", at(2024, 1, 6), at(2024, 1, 7), 1},  // Saturday to Sunday
        {"ww", at(2024, 1, 7), at(2024, 1, 13), 0}, // Sunday to Saturday
        {"ww", at(2024, 1, 13), at(2024, 1, 6), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::DateDiff(QString::fromLatin1(c.interval), c.a, c.b), c.expected)
            << c.interval << " " << c.a.toString().toStdString() << " -> " << c.b.toString().toStdString();
    // Weeks starting on Monday: Sunday to Monday crosses one.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("ww"), at(2024, 1, 7), at(2024, 1, 8), vb::vbMonday), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("ww"), at(2024, 1, 6), at(2024, 1, 7), vb::vbMonday), 0);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("D"), QStringLiteral("1/1/2024"), QStringLiteral("1/31/2024")), 30);
}

TEST(DateParts, WeekdaysWeeksAndSerials)
{
    EXPECT_EQ(vb::Weekday(at(2024, 1, 7)), 1); // Sunday
    EXPECT_EQ(vb::Weekday(at(2024, 1, 13)), 7);
    EXPECT_EQ(vb::Weekday(at(2024, 1, 8), vb::vbMonday), 1);
    EXPECT_EQ(vb::WeekdayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(vb::WeekdayName(1, true, vb::vbMonday), QStringLiteral("Mon"));
    EXPECT_EQ(vb::MonthName(2, true), QStringLiteral("Feb"));
    EXPECT_EQ(vb::DatePart(QStringLiteral("ww"), at(2024, 1, 6)), 1);
    EXPECT_EQ(vb::DatePart(QStringLiteral("ww"), at(2024, 1, 7)), 2);
    EXPECT_EQ(vb::DatePart(QStringLiteral("ww"), at(2021, 1, 3), vb::vbMonday, vb::vbFirstFourDays), 53);
    EXPECT_EQ(vb::DatePart(QStringLiteral("q"), at(2024, 7, 1)), 3);
    EXPECT_EQ(vb::DatePart(QStringLiteral("y"), at(2024, 12, 31)), 366);
    EXPECT_EQ(vb::DateSerial(2024, 13, 1), at(2025, 1, 1));
    EXPECT_EQ(vb::DateSerial(2024, 3, 0), at(2024, 2, 29));
    EXPECT_EQ(vb::DateSerial(2024, 0, 1), at(2023, 12, 1));
    EXPECT_EQ(vb::TimeSerial(25, 0, 0), at(1899, 12, 31, 1));
    EXPECT_DOUBLE_EQ(vb::ToSerial(at(1900, 1, 1)), 2);
    EXPECT_DOUBLE_EQ(vb::ToSerial(at(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(vb::FromSerial(-1.25), at(1899, 12, 29, 6));
    EXPECT_EQ(vb::FromSerial(45356.5), at(2024, 3, 5, 12));
    EXPECT_EQ(vb::Year(QStringLiteral("3/5/2024")) * 100 + vb::Month(QStringLiteral("3/5/2024")), 202403);
    EXPECT_EQ(vb::Hour(QStringLiteral("2:05 PM")), 14);
}

// A date whose midnight the workstation's zone skipped (its clocks put
// forward at 00:00: Manila on 28 March 1977 and 21 May 1990, Santiago on 15
// October 1972, Havana on 30 April 1972, Sao Paulo on 25 October 1986) is
// that date in every way the program reaches it: typed, built from its parts,
// read as a serial number or a day added, shown, and ordered after every
// moment of the day before. Qt takes a local date-time the zone skipped for
// no date at all, and a birth date on such a day was lost.
TEST(SkippedMidnight, ADateIsTheDateWrittenInEveryZone)
{
    const struct {
        const char *zone;
        int y, m, d;
        const char *typed;
    } cases[] = {
        {"Asia/Manila", 1977, 3, 28, "03/28/1977"},        {"Asia/Manila", 1990, 5, 21, "May 21, 1990"},
        {"America/Santiago", 1972, 10, 15, "10/15/72"},    {"America/Havana", 1972, 4, 30, "1972-04-30"},
        {"America/Sao_Paulo", 1986, 10, 25, "10/25/1986"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.typed);
        const WorkstationZone zone(c.zone);
        const QDate day(c.y, c.m, c.d);
        const QString written = day.toString(QStringLiteral("MM/dd/yyyy"));
        // The zone really skipped that midnight: Qt has no local time for it.
        ASSERT_FALSE(QDateTime(day, QTime(0, 0)).isValid());

        const double serial = double(QDate(1899, 12, 30).daysTo(day));
        const std::pair<const char *, QDateTime> reached[] = {
            {"typed", vb::CDate(QString::fromLatin1(c.typed))},
            {"a date value", vb::CDate(QVariant(day))},
            {"its parts", vb::DateSerial(c.y, c.m, c.d)},
            {"the date of a time that day", vb::DateValue(written + QStringLiteral(" 3:00 PM"))},
            {"a serial number", vb::CDate(serial)},
            {"a day after the day before", vb::DateAdd(QStringLiteral("d"), 1, QVariant(day.addDays(-1)))},
            {"a month after", vb::DateAdd(QStringLiteral("m"), 1, QVariant(day.addMonths(-1)))},
        };
        for (const auto &[how, got] : reached) {
            SCOPED_TRACE(how);
            ASSERT_TRUE(got.isValid());
            EXPECT_EQ(got.date(), day);
            EXPECT_EQ(got.time(), QTime(0, 0));
            EXPECT_EQ(vb::Format(got, QStringLiteral("mm/dd/yyyy")), written);
            EXPECT_EQ(vb::CStr(got), day.toString(QStringLiteral("M/d/yyyy")));
            EXPECT_EQ(vb::ToSerial(got), serial);
        }
        // Ordered among the other moments as the clock reads them: after
        // the day before's last minute, no later than the first hour the
        // clocks showed that day, the same as itself made again.
        const QDateTime midnight = vb::CDate(QString::fromLatin1(c.typed));
        EXPECT_LT(vb::CDate(written + QStringLiteral(" 11:59 PM")).addDays(-1), midnight);
        EXPECT_LE(midnight, QDateTime(day, QTime(1, 0)));
        EXPECT_EQ(midnight, vb::DateSerial(c.y, c.m, c.d));
        EXPECT_EQ(vb::DateDiff(QStringLiteral("d"), QVariant(day.addDays(-1)), QVariant(midnight)), 1);
    }
}

// A time inside an hour the clocks skipped (New York's 02:30 on 8 March
// 2026, its clocks put forward from 02:00 to 03:00; Santiago's 00:30 on
// 6 September 2026, from 00:00 to 01:00) keeps its date and time and sorts
// among the moments as the clock reads them: after the last minute before
// the gap, and no later than the gap's end, before the quarter past it.
TEST(SkippedHour, ATimeTheClocksSkippedSortsBeforeTheMomentsAfterTheGap)
{
    const struct {
        const char *zone;
        QDate day;
        QTime skipped, lastBefore, firstAfter, quarterPast;
    } cases[] = {
        {"America/New_York", QDate(2026, 3, 8), QTime(2, 30), QTime(1, 59), QTime(3, 0), QTime(3, 15)},
        {"America/Santiago", QDate(2026, 9, 6), QTime(0, 30), QTime(0, 0), QTime(1, 0), QTime(1, 15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const WorkstationZone zone(c.zone);
        // The zone really skipped that time.
        ASSERT_FALSE(QDateTime(c.day, c.skipped).isValid());
        const QDateTime skipped = platform::WallClock(c.day, c.skipped);
        ASSERT_TRUE(skipped.isValid());
        EXPECT_EQ(skipped.date(), c.day);
        EXPECT_EQ(skipped.time(), c.skipped);
        const QDateTime before = c.lastBefore == QTime(0, 0)
                                     ? platform::WallClock(c.day.addDays(-1), QTime(23, 59))
                                     : platform::WallClock(c.day, c.lastBefore);
        EXPECT_LT(before, skipped);
        EXPECT_LE(skipped, platform::WallClock(c.day, c.firstAfter));
        EXPECT_LT(skipped, platform::WallClock(c.day, c.quarterPast));
        EXPECT_EQ(skipped, platform::WallClock(c.day, c.skipped));
    }
}
