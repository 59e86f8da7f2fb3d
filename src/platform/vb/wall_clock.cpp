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
    auto offsetAt = [](qint64 moment) {
        return QDateTime::fromMSecsSinceEpoch(moment, Qt::LocalTime).offsetFromUtc();
    };
    const int before = offsetAt(asUtc - qint64(86400) * 1000);
    const int after = offsetAt(asUtc + qint64(86400) * 1000);
    // Read at the offset before, a time past the gap's first moment would
    // come after moments the clocks showed once they had moved (New York's
    // 02:30 on 8 March 2026 after its 03:15): it is held at the gap's end,
    // the first moment the clocks showed after it, at the offset that keeps
    // its date and time. The gap's end lies between the time read at the
    // offset after (still before the change) and at the offset before.
    qint64 early = asUtc - qint64(after) * 1000, late = asUtc - qint64(before) * 1000;
    if (after == before || early >= late || offsetAt(late) != after)
        return QDateTime(date, time, Qt::OffsetFromUTC, before);
    while (late - early > 1) {
        const qint64 middle = early + (late - early) / 2;
        (offsetAt(middle) == after ? late : early) = middle;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, int((asUtc - late) / 1000));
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
