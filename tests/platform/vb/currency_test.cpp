#include "platform/vb/currency.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Currency;

TEST(Currency, ParsesAndPrintsExactly)
{
    struct Case {
        const char *text;
        std::int64_t raw;
        const char *shortest;
    };
    const Case cases[] = {
        {"150", 1500000, "150"},
        {"150.5", 1505000, "150.5"},
        {"1,234.56", 12345600, "1234.56"},
        {"-0.1234", -1234, "-0.1234"},
        {"0.00005", 0, "0"},      // half to even: 0.0000|5 -> 0
        {"0.00015", 2, "0.0002"}, // half to even: 0.0001|5 -> 0.0002
        {"0.000151", 2, "0.0002"},
        // Money's two ends: the negative one is a ten-thousandth further.
        {"922337203685477.5807", INT64_MAX, "922337203685477.5807"},
        {"-922337203685477.5808", INT64_MIN, "-922337203685477.5808"},
        {"-922337203685477.58075", INT64_MIN, "-922337203685477.5808"}, // half to even
    };
    for (const auto &c : cases) {
        auto v = Currency::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
        EXPECT_EQ(v->toString(), QString::fromLatin1(c.shortest)) << c.text;
    }
    EXPECT_FALSE(Currency::parse(QStringLiteral("abc")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("1.2.3")));
    // A ten-thousandth past either end is no money.
    EXPECT_FALSE(Currency::parse(QStringLiteral("922337203685477.5808")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("-922337203685477.5809")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("-922337203685477.58086")));
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toFixed4(), "-922337203685477.5808");
}

TEST(Currency, SumsOfTenthsStayExact)
{
    Currency total;
    for (int i = 0; i < 1000; ++i)
        total += Currency::fromDouble(0.1);
    EXPECT_EQ(total, Currency::fromUnits(100));
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((Currency::fromUnits(100) * 0.125).toFixed4(), QStringLiteral("12.5000"));
}

// A sum, a difference, a sign or a whole number made money past the range
// of money is the language's overflow, never a wrapped figure.
TEST(Currency, ArithmeticPastTheRangeIsTheLanguagesOverflow)
{
    const Currency top = Currency::fromRaw(INT64_MAX), bottom = Currency::fromRaw(INT64_MIN);
    const Currency cent = Currency::fromRaw(100);
    auto overflows = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const platform::VbError &e) {
            return e.Number() == platform::VbError::Overflow;
        }
        return false;
    };
    EXPECT_TRUE(overflows([&] { (void)(top + cent); }));
    EXPECT_TRUE(overflows([&] { (void)(bottom - cent); }));
    EXPECT_TRUE(overflows([&] { (void)(-bottom); }));
    EXPECT_TRUE(overflows([&] {
        Currency c = top;
        c += cent;
    }));
    EXPECT_TRUE(overflows([&] {
        Currency c = bottom;
        c -= cent;
    }));
    EXPECT_TRUE(overflows([] { (void)Currency::fromUnits(922337203685478); }));
    // Just inside, exact; a failed sum leaves the amount as it was.
    EXPECT_EQ((top - cent + cent).raw(), INT64_MAX);
    EXPECT_EQ((-top).raw(), -INT64_MAX);
    EXPECT_EQ(Currency::fromUnits(922337203685477).toFixed4(), QStringLiteral("922337203685477.0000"));
    Currency kept = top;
    EXPECT_TRUE(overflows([&] { kept += cent; }));
    EXPECT_EQ(kept, top);
}
