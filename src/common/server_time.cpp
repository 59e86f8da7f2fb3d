/*
 * Reads the server's clock through the platform: two functions return their result, the third
 * leaves it in Prog.
 */
#include "common/server_time.h"

#include "common/state.h"
#include "common/statements.h"
#include "platform/session/server_clock.h"
#include "platform/vb/wall_clock.h"

namespace StoredProcs {

QDateTime GetServerDate()
{
    return platform::ServerNow();
}

// Only the date of the reply is used, so any time in it is dropped.
QDateTime GetServerToday()
{
    const QDateTime dt =
        platform::ReadServerDateTime(common::statements::ServerToday(), QStringLiteral("Datetoday"));
    return platform::WallClock(dt.date());
}

} // namespace StoredProcs

namespace ModFunc {

void LoadServerDateTime()
{
    common::Prog.ServerDateTime =
        platform::ReadServerDateTime(common::statements::ServerNow(), QStringLiteral("Tdate"));
}

} // namespace ModFunc
