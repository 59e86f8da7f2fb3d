#include "unitrequests/statements.h"

#include "platform/database/database.h"

namespace unitrequests::sql {

using platform::SqlLiteral;

} // namespace unitrequests::sql
