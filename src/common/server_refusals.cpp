#include "common/server_refusals.h"

#include "platform/database/database.h"

namespace common {

bool StoredOnceAlready(const platform::DbError &error)
{
    // A primary key's violation, and a unique index's.
    return error.Number() == 2627 || error.Number() == 2601;
}

bool ChangedSinceRead(const platform::DbError &error)
{
    return error.Number() == -2147217864;
}

bool RolledBackByServer(const platform::DbError &error)
{
    return error.Number() == 1205;
}

} // namespace common
