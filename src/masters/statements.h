#pragma once
// Every statement of the masters' windows: the exam master and its rates and
// supplies, the film types, film records and inventory, releases, loans,
// folder numbers and turnaround-time targets. Every value goes in through
// platform::SqlLiteral. Each window's statements are defined in a
// statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace masters::sql {

using common::statements::LogUserUpdate;

} // namespace masters::sql
