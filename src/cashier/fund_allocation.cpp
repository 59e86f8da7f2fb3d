#include "cashier/fund_allocation.h"

#include <algorithm>

namespace cashier {

namespace {

bool freeEntry(const FundEntry &entry)
{
    return entry.accountNum.trimmed().isEmpty();
}

} // namespace

std::vector<FundLine> SpreadOverFund(const std::vector<FundEntry> &entries,
                                     std::optional<double> registeredBalance, double itemAmount)
{
    std::vector<FundLine> lines;
    if (itemAmount <= 0 || entries.empty()) return lines;
    const int count = std::min<int>(static_cast<int>(entries.size()), FundEntries);
    auto post = [&](int index, double amount) {
        const FundEntry &e = entries[index - 1];
        if (amount > 0 && !freeEntry(e))
            lines.push_back({index, e.accountNum, e.companyId, e.seqNum, amount});
    };

    double remaining = itemAmount;
    if (registeredBalance) {
        // An overdrawn account has nothing to give: were its balance
        // subtracted, more than the item would be spread.
        const double balance = std::max(*registeredBalance, 0.0);
        if (balance > itemAmount) {
            post(1, itemAmount);
            return lines;
        }
        post(1, balance);
        remaining = itemAmount - balance;
    }
    for (int index = 2; index <= count && remaining > 0; ++index) {
        const FundEntry &e = entries[index - 1];
        if (freeEntry(e)) break;
        const double balance = std::max(e.fundBalance, 0.0);
        if (remaining > balance) {
            remaining -= balance;
            post(index, balance);
        } else {
            post(index, remaining);
            remaining = 0;
        }
    }
    return lines;
}

} // namespace cashier
