/*
 * Spreads one item's amount over the fund accounts in a single pass that keeps a running
 * remainder. Entry 1 is settled first from the registered balance; the loop then goes on from
 * entry 2 until nothing remains, a free entry ends the list or the limit is reached. Each line
 * goes through `post`, which drops zero amounts and free entries.
 */
#include "cashier/fund_allocation.h"

#include <algorithm>

namespace cashier {

using platform::Currency;

namespace {

bool freeEntry(const FundEntry &entry)
{
    return entry.accountNum.trimmed().isEmpty();
}

} // namespace

std::vector<FundLine> SpreadOverFund(const std::vector<FundEntry> &entries,
                                     std::optional<Currency> registeredBalance, Currency itemAmount)
{
    std::vector<FundLine> lines;
    const Currency zero;
    if (itemAmount <= zero || entries.empty()) return lines;
    const int count = std::min<int>(static_cast<int>(entries.size()), FundEntries);
    // `index` counts from 1, as FundLine::entry does, so entry 2 is read from entries[1].
    auto post = [&](int index, Currency amount) {
        const FundEntry &e = entries[index - 1];
        if (amount > zero && !freeEntry(e))
            lines.push_back({index, e.accountNum, e.companyId, e.seqNum, amount});
    };

    Currency remaining = itemAmount;
    if (registeredBalance) {
        // An overdrawn account has nothing to give: were its balance
        // subtracted, more than the item would be spread.
        const Currency balance = std::max(*registeredBalance, zero);
        if (balance > itemAmount) {
            post(1, itemAmount);
            return lines;
        }
        post(1, balance);
        remaining = itemAmount - balance;
    }
    for (int index = 2; index <= count && remaining > zero; ++index) {
        const FundEntry &e = entries[index - 1];
        if (freeEntry(e)) break;
        const Currency balance = std::max(e.fundBalance, zero);
        // Item 600, registered balance 100, entry 2 with 0, entry 3 with 500: entry 2 gives no
        // line but does not stop the loop, and entry 3 pays the remaining 500 in the else branch.
        if (remaining > balance) {
            remaining -= balance;
            post(index, balance);
        } else {
            post(index, remaining);
            remaining = zero;
        }
    }
    return lines;
}

} // namespace cashier
