#pragma once
// Every statement of the set-up and administration windows: the section
// set-up row, the workstation and program settings, colours, user and
// verification rights, user logs, the section master, the default
// radiologist, doctors' titles and the consignment lists. Every value goes in
// through platform::SqlLiteral. Each window's statements are defined in a
// statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace setup::sql {

using common::statements::LogUserUpdate;

} // namespace setup::sql
