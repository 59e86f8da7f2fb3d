// How a charged item is spread over a patient's fund accounts: the
// registered account first, the further ones in the fund's order, never more
// than the item, in exact currency.
#include "cashier/fund_allocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using cashier::FundEntry;
using cashier::FundLine;
using cashier::SpreadOverFund;
using platform::Currency;

namespace {

// Entry i (1-based) is account "A<i>", sequence "<i>".
std::vector<FundEntry> fundOf(const std::vector<double> &balances)
{
    std::vector<FundEntry> entries;
    for (size_t i = 0; i < balances.size(); ++i) {
        const QString n = QString::number(i + 1);
        entries.push_back({"A" + n, "C" + n, n, Currency::fromDouble(balances[i])});
    }
    return entries;
}

// Each line as (entry, amount).
std::vector<std::pair<int, double>> linesOf(const std::vector<FundLine> &lines)
{
    std::vector<std::pair<int, double>> out;
    for (const FundLine &l : lines)
        out.push_back({l.entry, l.amount.toDouble()});
    return out;
}

} // namespace

TEST(FundAllocation, SpreadsTheItemOverTheAccountsInTheirOrder)
{
    struct Case {
        const char *name;
        std::vector<double> balances; // entry 1's is the list's, not the registered one
        std::optional<double> registered;
        double item;
        std::vector<std::pair<int, double>> lines;
    };
    const Case cases[] = {
        {"registered account covers the item", {1000}, 1000.0, 400, {{1, 400}}},
        {"item equal to the registered balance", {400, 900}, 400.0, 400, {{1, 400}}},
        {"registered 300, then 500 and 900", {300, 500, 900}, 300.0, 1000, {{1, 300}, {2, 500}, {3, 200}}},
        {"no registered account: entry 1 pays nothing", {1000, 1000}, std::nullopt, 700, {{2, 700}}},
        {"an empty account passes the remainder on", {100, 0, 900}, 100.0, 600, {{1, 100}, {3, 500}}},
        {"only entry 1: the rest stays unposted", {300}, 300.0, 1000, {{1, 300}}},
        {"remainder equal to an entry's balance", {100, 400, 900}, 100.0, 500, {{1, 100}, {2, 400}}},
        {"item of 0", {1000}, 1000.0, 0, {}},
        {"item below 0", {1000}, 1000.0, -50, {}},
        {"no accounts", {}, std::nullopt, 100, {}},
        // An overdrawn account counts as empty: subtracting its balance
        // would spread more than the item.
        {"registered account overdrawn", {-200, 500}, -200.0, 300, {{2, 300}}},
        {"further account overdrawn", {100, -300, 1000}, 100.0, 400, {{1, 100}, {3, 300}}},
        {"registered row read 50, list says 900: the row counts",
         {900, 1000},
         50.0,
         300,
         {{1, 50}, {2, 250}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FundLine> lines =
            SpreadOverFund(fundOf(c.balances),
                           c.registered ? std::optional(Currency::fromDouble(*c.registered)) : std::nullopt,
                           Currency::fromDouble(c.item));
        EXPECT_EQ(linesOf(lines), c.lines);
        Currency sum;
        for (const FundLine &l : lines)
            sum += l.amount;
        EXPECT_LE(sum, std::max(Currency::fromDouble(c.item), Currency()));
    }
}

TEST(FundAllocation, EachLineNamesItsAccount)
{
    const std::vector<FundLine> lines =
        SpreadOverFund(fundOf({300, 500}), Currency::fromUnits(300), Currency::fromUnits(600));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].accountNum, "A1");
    EXPECT_EQ(lines[0].companyId, "C1");
    EXPECT_EQ(lines[0].seqNum, "1");
    EXPECT_EQ(lines[1].accountNum, "A2");
    EXPECT_EQ(lines[1].seqNum, "2");
}

TEST(FundAllocation, BalancesCoveringTheItemToTheCentLeaveNothingForAnotherAccount)
{
    // 349.90 + 0.10 = 350.00: the third account gives nothing (in doubles
    // 350 - 349.9 - 0.1 leaves 2.3e-14, a line the fund refuses).
    const std::vector<FundLine> lines =
        SpreadOverFund(fundOf({349.90, 0.10, 2000}), Currency::parse("349.90"), *Currency::parse("350.00"));
    EXPECT_EQ(linesOf(lines), (std::vector<std::pair<int, double>>{{1, 349.90}, {2, 0.10}}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].amount.toString(), "349.9");
    EXPECT_EQ(lines[1].amount.toString(), "0.1");

    // 0.30 over accounts of 0.10, 0.20 and 1.00: 0.10 and 0.20, exactly.
    const std::vector<FundLine> two =
        SpreadOverFund(fundOf({0.1, 0.2, 1}), Currency::parse("0.1"), *Currency::parse("0.3"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].amount, *Currency::parse("0.2"));
}

TEST(FundAllocation, FiftyAccountsAtMostAndNoneDrawnTwice)
{
    // 60 accounts of 10: the list holds 50, so an item of 1000 draws 500
    // (entries 1 to 50 once each) and leaves the rest unposted.
    const std::vector<FundLine> lines = SpreadOverFund(fundOf(std::vector<double>(60, 10)),
                                                       Currency::fromUnits(10), Currency::fromUnits(1000));
    ASSERT_EQ(lines.size(), 50u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].entry, static_cast<int>(i) + 1);
        EXPECT_EQ(lines[i].amount, Currency::fromUnits(10));
    }
}
