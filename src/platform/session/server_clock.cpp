/*
 * Turns what the database answers into a QDateTime: the server-time query and callers' own
 * statements both end in ServerDateTimeValue, which takes the statement's text only to put it in
 * the error.
 */
#include "platform/session/server_clock.h"

#include "platform/session/session.h"
#include "platform/vb/wall_clock.h"

namespace platform {

QDateTime ReadServerDateTime(const QString &sql, const QString &field)
{
    Recordset rs = Open(sql);
    return ServerDateTimeValue(rs.Value(field), sql);
}

QDateTime ServerDateTimeValue(const QVariant &v, const QString &sql)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // Text forms the server may give: ISO or month/day/year.
    const QString text = v.toString().trimmed();
    // Tried in order, the first valid reading winning. Slashed dates put the month first, so
    // 03/04/2024 is 4 March.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                               "yyyy-MM-ddTHH:mm:ss", "MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        QDateTime dt = platform::ReadWallClock(text, QLatin1String(format));
        if (dt.isValid()) return dt;
    }
    throw DbError(13, QStringLiteral("Type mismatch"), sql);
}

QDateTime ServerNow()
{
    return ServerNow(Db());
}

QString ServerNowSql()
{
    // ServerNow reads the column by this alias, so the two must change together.
    return QStringLiteral("SELECT getdate() as serverdate");
}

QDateTime ServerNow(Connection &db)
{
    const QString sql = ServerNowSql();
    return ServerDateTimeValue(db.Execute(sql).Value(QStringLiteral("serverdate")), sql);
}

} // namespace platform
