// Date-time texts the server accepts in US English, and the ones it rejects.
#include "server/dialect/dialect.h"

#include <gtest/gtest.h>

namespace {

using server::dialect::parseDateTime;
using server::dialect::storageText;

// Each text goes through parseDateTime and back out through storageText, so the many accepted
// spellings are compared in one fixed form with milliseconds. Month comes before day when the year
// is last. Two-digit years split between 49 and 50: "1/2/49" is 2049, "1/2/50" is 1950. A time
// without a date falls on 1900-01-01, and the empty text gives midnight of that day.
TEST(DialectDates, AcceptedFormsReadAsTheSameInstant)
{
    struct {
        const char *text;
        const char *stored;
    } cases[] = {
        {"12/1/2026", "2026-12-01 00:00:00.000"},
        {"12/01/2026 2:05 PM", "2026-12-01 14:05:00.000"},
        {"12/1/2026 12:00:01 AM", "2026-12-01 00:00:01.000"},
        {"12/1/2026 12:30pm", "2026-12-01 12:30:00.000"},
        {"12/1/26 14:05:09.5", "2026-12-01 14:05:09.500"},
        {"1/2/49", "2049-01-02 00:00:00.000"},
        {"1/2/50", "1950-01-02 00:00:00.000"},
        {"12-01-2026", "2026-12-01 00:00:00.000"},
        {"2026-12-01", "2026-12-01 00:00:00.000"},
        {"2026-12-01T14:05:09.123", "2026-12-01 14:05:09.123"},
        {"2026-12-01 14:05:09.123", "2026-12-01 14:05:09.123"},
        {"20261201", "2026-12-01 00:00:00.000"},
        {"20261201 14:05", "2026-12-01 14:05:00.000"},
        {"Dec  1 2026  2:05PM", "2026-12-01 14:05:00.000"},
        {"1 December 2026", "2026-12-01 00:00:00.000"},
        {"December 1, 2026", "2026-12-01 00:00:00.000"},
        {"  12/1/2026  23:59:59.99 ", "2026-12-01 23:59:59.990"},
        {"14:05", "1900-01-01 14:05:00.000"},
        {"", "1900-01-01 00:00:00.000"},
        {"2/29/2024", "2024-02-29 00:00:00.000"},
        // The forms the windows format dates in before they write them.
        {"12/01/2026 02:05PM", "2026-12-01 14:05:00.000"},
        {"12/1/2026 2:05:09 PM", "2026-12-01 14:05:09.000"},
        {"2026/12/01 14:05:09", "2026-12-01 14:05:09.000"},
        {"2026/12/01", "2026-12-01 00:00:00.000"},
        {"December 01, 2026", "2026-12-01 00:00:00.000"},
        {"02:05:09 PM", "1900-01-01 14:05:09.000"},
    };
    for (const auto &c : cases) {
        const auto d = parseDateTime(QString::fromUtf8(c.text));
        // This must stop the test rather than go on, because the next line dereferences the
        // optional.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(storageText(*d).toStdString(), c.stored) << c.text;
    }
}

// The result must be empty, not a nearby date: 2/29/2026 may not roll over to March 1, since 2026
// is no leap year, though 2/29/2024 is accepted above.
TEST(DialectDates, RejectsTextThatIsNoDate)
{
    // 13/1/2026 fails because the month is not swapped with the day, and 13:00 PM because a
    // 24-hour time takes no PM.
    for (const char *text : {"13/1/2026", "2/29/2026", "12/32/2026", "12/1/2026 24:00", "12/1/2026 13:00 PM",
                             "abc", "12/1", "2026-13-01", "12/1/2026 2:05 XM", "1234", "12/1/202"}) {
        EXPECT_FALSE(parseDateTime(QString::fromUtf8(text)).has_value()) << text;
    }
}

} // namespace
