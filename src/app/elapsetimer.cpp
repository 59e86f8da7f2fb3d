/*
 * Turns a start time into a short text: Elapsed finds the whole seconds up to now, and
 * FormatElapsed, which needs no clock, cuts them into the parts the chosen display shows.
 */
#include "app/elapsetimer.h"

#include "platform/services/services.h"
#include "platform/vb/wall_clock.h"

namespace {
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

QString ElapseTimer::Elapsed(const QVariant &tmrStartTime, int timeDisPlay) const
{
    QDateTime start;
    // The stored type decides: text that merely looks like a date is not converted and leaves
    // start invalid.
    if (tmrStartTime.metaType().id() == QMetaType::QDateTime)
        start = tmrStartTime.toDateTime();
    else if (tmrStartTime.metaType().id() == QMetaType::QDate)
        start = platform::WallClock(tmrStartTime.toDate());
    if (!start.isValid()) return QString();
    return FormatElapsed(start.secsTo(platform::ClockNow()), timeDisPlay);
}

QString ElapseTimer::FormatElapsed(qint64 seconds, int timeDisPlay)
{
    // Both are totals, not clock parts: 3725 seconds give 62 minutes and 1 hour, so display 2
    // shows "62" while display 4 takes 62 % 60 and shows "1 hr 2 min 05".
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    switch (timeDisPlay) {
    case 1:
        return twoDigits(seconds % 60);
    case 2:
        return minutes == 60 ? QStringLiteral("00") : QString::number(minutes);
    case 3:
        return QString::number(hours);
    case 4:
        if (seconds < 60) return twoDigits(seconds);
        if (seconds < 3600)
            return QString::number(minutes) + QStringLiteral(" min ") + twoDigits(seconds % 60);
        return QString::number(hours) + QStringLiteral(" hr ") + QString::number(minutes % 60) +
               QStringLiteral(" min ") + twoDigits(seconds % 60);
    default:
        return QString();
    }
}
