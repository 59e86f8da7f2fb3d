// How a charged item is spread over a patient's fund accounts: the
// registered account first, the further ones in the fund's order, never more
// than the item, in doubles without rounding.
#include "cashier/fund_allocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using cashier::FundEntry;
using cashier::FundLine;
using cashier::SpreadOverFund;

namespace {

// Entry i (1-based) is account "A<i>", sequence "<i>".
std::vector<FundEntry> fundOf(const std::vector<double> &balances)
{
    std::vector<FundEntry> entries;
    for (size_t i = 0; i < balances.size(); ++i) {
        const QString n = QString::number(i + 1);
        entries.push_back({"A" + n, "C" + n, n, balances[i]});
    }
    return entries;
}

// Each line as (entry, amount).
std::vector<std::pair<int, double>> linesOf(const std::vector<FundLine> &lines)
{
    std::vector<std::pair<int, double>> out;
    for (const FundLine &l : lines)
        out.push_back({l.entry, l.amount});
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
        const std::vector<FundLine> lines = SpreadOverFund(fundOf(c.balances), c.registered, c.item);
        EXPECT_EQ(linesOf(lines), c.lines);
        double sum = 0;
        for (const FundLine &l : lines)
            sum += l.amount;
        EXPECT_LE(sum, std::max(c.item, 0.0));
    }
}

TEST(FundAllocation, EachLineNamesItsAccount)
{
    const std::vector<FundLine> lines = SpreadOverFund(fundOf({300, 500}), 300.0, 600);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].accountNum, "A1");
    EXPECT_EQ(lines[0].companyId, "C1");
    EXPECT_EQ(lines[0].seqNum, "1");
    EXPECT_EQ(lines[1].accountNum, "A2");
    EXPECT_EQ(lines[1].seqNum, "2");
}

TEST(FundAllocation, RemaindersAreThePlainDifferencesOfDoubles)
{
    // 0.3 - 0.1 is not 0.2 in doubles; the line carries what the
    // subtraction gives.
    const std::vector<FundLine> lines = SpreadOverFund(fundOf({0.1, 5}), 0.1, 0.3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].amount, 0.1);
    EXPECT_EQ(lines[1].amount, 0.3 - 0.1);
    EXPECT_NE(lines[1].amount, 0.2);

    // 0.1 + 0.2 drawn on accounts of 0.1 and 0.2: the second gets what is
    // left of 0.30000000000000004 once 0.1 is taken.
    const double item = 0.1 + 0.2;
    const std::vector<FundLine> two = SpreadOverFund(fundOf({0.1, 0.2, 1}), 0.1, item);
    ASSERT_GE(two.size(), 2u);
    EXPECT_EQ(two[1].amount, std::min(item - 0.1, 0.2));
}

TEST(FundAllocation, FiftyAccountsAtMostAndNoneDrawnTwice)
{
    // 60 accounts of 10: the list holds 50, so an item of 1000 draws 500
    // (entries 1 to 50 once each) and leaves the rest unposted.
    const std::vector<FundLine> lines = SpreadOverFund(fundOf(std::vector<double>(60, 10)), 10.0, 1000);
    ASSERT_EQ(lines.size(), 50u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].entry, static_cast<int>(i) + 1);
        EXPECT_EQ(lines[i].amount, 10);
    }
}
