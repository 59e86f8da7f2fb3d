#include "common/server_time.h"

#include "common/session.h"
#include "common/state.h"

namespace {
QDateTime dateField(const QString &sql, const QString &field)
{
    platform::Recordset rs = common::Open(sql);
    const QVariant v = rs.Value(field);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // Text forms the server may give: ISO or month/day/year.
    const QString text = v.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                               "yyyy-MM-ddTHH:mm:ss", "MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid()) return dt;
    }
    throw platform::DbError(13, QStringLiteral("Type mismatch"), sql);
}
} // namespace

namespace StoredProcs {

QDateTime GetServerDate() { return dateField(QStringLiteral("SELECT getdate() as serverdate"), QStringLiteral("serverdate")); }

QDateTime GetServerToday()
{
    const QDateTime dt = dateField(QStringLiteral("Select convert(varchar(10),getdate(),101) as DateToday"),
                                   QStringLiteral("Datetoday"));
    return QDateTime(dt.date(), QTime(0, 0));
}

} // namespace StoredProcs

namespace ModFunc {

void LoadServerDateTime()
{
    common::Prog.ServerDateTime = dateField(QStringLiteral("select GETDATE() AS Tdate"), QStringLiteral("Tdate"));
}

} // namespace ModFunc
