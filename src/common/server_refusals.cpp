/*
 * Classifies a database error for the windows: two checks forward to the platform's tests, the
 * third compares the error number itself.
 */
#include "common/server_refusals.h"

#include "platform/database/database.h"

namespace common {

bool StoredOnceAlready(const platform::DbError &error)
{
    return platform::StoredOnceAlready(error);
}

bool ChangedSinceRead(const platform::DbError &error)
{
    return error.Number() == -2147217864;
}

bool RolledBackByServer(const platform::DbError &error)
{
    return platform::RolledBackByServer(error);
}

} // namespace common
