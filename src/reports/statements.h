#pragma once
// Every statement of the report windows. Every value goes in through
// platform::SqlLiteral.

#include "common/statements.h"

#include <QString>

namespace reports::sql {

using common::statements::LogUserUpdate;

// The ward's request whose form the viewer printed, to be marked printed.
QString WardRequestForUpdate(const QString &requestNum);

} // namespace reports::sql
