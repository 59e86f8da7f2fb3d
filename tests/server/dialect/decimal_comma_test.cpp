// T-SQL writes its numbers with a point, and the server reads and writes them
// so on every workstation: on one whose locale writes a decimal comma (German,
// French: the program's start takes the C library's locale from the
// environment) the embedded server's conversions, sums, comparisons and number
// texts give what they give under the C locale. Each case is run under both
// and checked against the figure written out.
#include "support/comma_locale.h"
#include "support/request_rows.h"
#include "support/test_backend.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *what, *tsql, *expected;
};

const Case kCases[] = {
    {"a decimal text is numeric", "SELECT ISNUMERIC('12.5'), ISNUMERIC('12,5')", "1|0"},
    {"a decimal text converted to float", "SELECT CONVERT(float, '12.5')", "12.5"},
    {"a decimal text converted to numeric", "SELECT CONVERT(numeric(12,2), '480.25')", "480.25"},
    {"a decimal text converted to money", "SELECT CONVERT(money, '480.25')", "480.25"},
    {"a float converted to numeric", "SELECT CONVERT(numeric(10,2), CONVERT(float, '1.235678'))", "1.24"},
    {"a decimal text with an exponent", "SELECT CAST('1.5e3' AS float)", "1500"},
    {"a decimal text plus a number", "SELECT '480.25' + 1.5", "481.75"},
    {"a decimal text times and over a number", "SELECT '2.5' * 2, '5.5' / 2", "5|2.75"},
    {"a decimal text compared with a number", "SELECT CASE WHEN '10.5' > 9.5 THEN 1 ELSE 0 END", "1"},
    {"a decimal text rounded", "SELECT ROUND('12.345', 2), ABS('-2.5'), CEILING('2.1')", "12.35|2.5|3"},
    {"sums over decimal texts",
     "SELECT SUM(v), SUM(CONVERT(float, v)), AVG(CONVERT(money, v)), MAX(v + 0.5) FROM "
     "(SELECT '480.25' AS v UNION ALL SELECT '19.75') t",
     "500|500|250|480.75"},
    {"a number written as text", "SELECT STR(12.5, 6, 2), STR(1234.567, 6, 2)", " 12.50|1234.6"},
    {"a float written as text",
     "SELECT CONVERT(varchar(30), CONVERT(float, '1e20')), "
     "CONVERT(varchar(30), CONVERT(float, '12.345678901234567'))",
     "1e+20|12.3456789012346"},
};

QString outcome(platform::Connection &db, const QString &tsql)
{
    try {
        return rows::allRows(db, tsql);
    } catch (const platform::DbError &e) {
        return QStringLiteral("refused: ") + e.Description();
    }
}

TEST(DecimalComma, TheServerReadsAndWritesNumbersAsUnderTheCLocale)
{
    testbackend::Place place(testbackend::Start::Schema);
    auto db = place.connect();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(*db, QLatin1String(c.tsql)), QLatin1String(c.expected));
    }
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.failure().toStdString();
    // A statement of the same text again, and another connection: nothing
    // the first run kept stands in for the reading under the comma.
    auto other = place.connect();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(*other, QLatin1String(c.tsql) + QLatin1Char(' ')), QLatin1String(c.expected));
    }
}

} // namespace
