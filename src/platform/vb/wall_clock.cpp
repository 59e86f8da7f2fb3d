#include "platform/vb/wall_clock.h"

namespace platform {

QDateTime WallClock(const QDate &date, const QTime &time)
{
    QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid()) return local;
    // The zone skipped this time. The offset it had before its clocks
    // moved is the one of a moment a day earlier: a gap is a few hours at
    // most (a whole day, where a zone crossed the date line), and a zone
    // moves its clocks months apart.
    const qint64 asUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int before =
        QDateTime::fromMSecsSinceEpoch(asUtc - qint64(86400) * 1000, Qt::LocalTime).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, before);
}

QDateTime ReadWallClock(const QString &text, const QString &format)
{
    // Read as a time in UTC, which skips nothing, then made the wall clock
    // it writes.
    const QDateTime read = QDateTime::fromString(text + QStringLiteral(" Z"), format + QStringLiteral(" t"));
    if (!read.isValid()) return {};
    return WallClock(read.date(), read.time());
}

} // namespace platform
