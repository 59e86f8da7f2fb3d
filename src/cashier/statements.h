#pragma once
// Every statement of the cashier's windows: funds, discharge notices and
// clearance, credit memos, ledgers, reprints, professional fees and the cash
// patients' lists. Every value goes in through platform::SqlLiteral. Each
// window's statements are defined in a statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace cashier::sql {

using common::statements::LogUserUpdate;

} // namespace cashier::sql
