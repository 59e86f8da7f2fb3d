#include "common/server_time.h"

#include "common/state.h"
#include "platform/session/server_clock.h"

namespace StoredProcs {

QDateTime GetServerDate() { return platform::ServerNow(); }

QDateTime GetServerToday()
{
    const QDateTime dt = platform::ReadServerDateTime(
        QStringLiteral("Select convert(varchar(10),getdate(),101) as DateToday"), QStringLiteral("Datetoday"));
    return QDateTime(dt.date(), QTime(0, 0));
}

} // namespace StoredProcs

namespace ModFunc {

void LoadServerDateTime()
{
    common::Prog.ServerDateTime =
        platform::ReadServerDateTime(QStringLiteral("select GETDATE() AS Tdate"), QStringLiteral("Tdate"));
}

} // namespace ModFunc
