/*
 * Checks that a loan's stored date and time is read alike from each listed text form, and that
 * empty or unreadable text gives an invalid value.
 */
#include "masters/loan_rules.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// A loan's stamp is shown back whatever form the recordset gives it,
// afternoon hours of one digit included.
TEST(LoanStamp, EveryFormTheServerGivesIsRead)
{
    const QDateTime afternoon(QDate(2026, 12, 13), QTime(13, 25, 0));
    const struct {
        const char *stored;
        QDateTime expected;
    } cases[] = {
        {"12/13/2026 1:25:00 PM", afternoon},
        {"12/13/2026 01:25:00 PM", afternoon},
        {"2026-12-13 13:25:00", afternoon},
        {"2026-12-13 13:25:00.000", afternoon},
        {"12/13/2026 9:05:00 AM", QDateTime(QDate(2026, 12, 13), QTime(9, 5, 0))},
        {"", QDateTime()},
        {"no date", QDateTime()},
    };
    for (const auto &c : cases) {
        const QDateTime read = masters::LoanDateTime(QString::fromLatin1(c.stored));
        EXPECT_EQ(read, c.expected) << c.stored;
        // Text that cannot be read compares equal to the default QDateTime, which is invalid and
        // has no time to format, so the second check is skipped.
        if (c.expected.isValid()) {
            EXPECT_EQ(masters::LoanTime(read), masters::LoanTime(c.expected)) << c.stored;
        }
    }
}

} // namespace
