#pragma once
// How one charged item is paid from a patient's fund accounts: the
// registered account first, then the further accounts in the order the
// fund lists them, each drawn on up to its balance. Amounts are exact
// currency, so balances that cover the item to the cent leave a remainder
// of exactly 0, which draws on no further account.
//
//   entries = {{"PDAF-0001", "C0001", "1", 300}, {"PDAF-0002", "C0001", "2", 500},
//              {"PDAF-0003", "C0002", "3", 900}};
//   SpreadOverFund(entries, 300, 1000) // 300 from entry 1, 500 from 2, 200 from 3

#include "platform/vb/currency.h"

#include <QString>

#include <optional>
#include <vector>

namespace cashier {

// The fund's list holds this many accounts; further ones are not drawn on.
inline constexpr int FundEntries = 50;

// One fund account of the list, as the allocation query gives it.
struct FundEntry {
    QString accountNum; // empty: a free entry, the end of the list
    QString companyId;
    QString seqNum;
    platform::Currency fundBalance;
};

// One company-payment line to post.
struct FundLine {
    int entry = 0; // 1-based position in the list
    QString accountNum;
    QString companyId;
    QString seqNum;
    platform::Currency amount;
};

// The lines that pay `itemAmount` from `entries` (entry 1 is the registered
// account): `registeredBalance` is the registered account's balance, none
// when the registration names no account of the fund (entry 1 then pays
// nothing). The lines never add up to more than the item: a balance below 0
// counts as 0, and what the listed accounts cannot cover stays unposted. An
// item of 0 or less gives no line.
std::vector<FundLine> SpreadOverFund(const std::vector<FundEntry> &entries,
                                     std::optional<platform::Currency> registeredBalance,
                                     platform::Currency itemAmount);

} // namespace cashier
