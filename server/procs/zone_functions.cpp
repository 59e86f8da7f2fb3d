// The minutes between two of the department's date-times as its clocks ran,
// not as their faces read. A date-time is kept as the department's clocks
// showed it, without its zone; across a change of the clocks the difference
// of the two faces is an hour off: a result verified 30 minutes after its
// request when the clocks went forward reads 90 minutes, and -30 when they
// went back. The department server has the same function in
// server/pg/fn.sql, read in its sessions' zone (the department's); the
// embedded server's department is the workstation's zone.
#include "server/procs/functions.h"

#include "server/dialect/dates.h"
#include "server/procs/proc_support.h"

#include <QTimeZone>

#include <algorithm>
#include <optional>
#include <vector>

namespace server::functions {

namespace {

constexpr qint64 HourMs = 3600 * 1000;

// The moments (milliseconds since the epoch) at which the zone's clocks
// showed `face` (its date and time read as if in UTC): one as a rule, two in
// an hour the clocks went through twice, none in one they skipped. No zone
// moves its clocks twice within a day, so the offsets half a day either
// side are the ones before and after any change near it.
std::vector<qint64> momentsShowing(const QTimeZone &zone, qint64 face)
{
    std::vector<qint64> moments;
    for (const qint64 probe : {-14 * HourMs, qint64(0), 14 * HourMs}) {
        const int offset = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(face + probe, Qt::UTC));
        const qint64 moment = face - qint64(offset) * 1000;
        if (zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(moment, Qt::UTC)) == offset &&
            std::find(moments.begin(), moments.end(), moment) == moments.end())
            moments.push_back(moment);
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

std::optional<qint64> faceOf(const QString &text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    const std::optional<dialect::dates::DateTime> d = dialect::dates::parse(text.toStdString());
    if (!d) return std::nullopt;
    const QDateTime face(QDate(d->year, d->month, d->day), QTime(d->hour, d->minute, d->second, d->msec),
                         Qt::UTC);
    if (!face.isValid()) return std::nullopt;
    return face.toMSecsSinceEpoch();
}

qint64 minuteOf(qint64 ms)
{
    return ms >= 0 ? ms / 60000 : -((-ms + 59999) / 60000);
}

} // namespace

// fn_RadZoneMinutes(from, to): the minutes from `from` to `to` (minute
// boundaries crossed, as DATEDIFF(minute) counts them) in the department's
// zone. A time the clocks skipped is read at the offset they had before
// (as PostgreSQL reads it). A time the clocks went through twice is read as
// its first pass, unless that puts `to` before `from`: then `to` is its
// second pass, the one that came after. So a result verified half an hour
// after its request is half an hour whichever way the clocks moved between
// them, and the repeated hour never makes a result come before its request.
// NULL when either is no date.
QVariant zoneMinutes(ProcedureContext &, const QVariantList &args)
{
    const std::optional<qint64> from = faceOf(procs::argText(args, 0));
    const std::optional<qint64> to = faceOf(procs::argText(args, 1));
    if (!from || !to) return QVariant();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    auto read = [&](qint64 face, const std::vector<qint64> &moments) {
        if (!moments.empty()) return moments.front();
        const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(face - 14 * HourMs, Qt::UTC));
        return face - qint64(before) * 1000;
    };
    const qint64 start = read(*from, momentsShowing(zone, *from));
    const std::vector<qint64> ends = momentsShowing(zone, *to);
    qint64 end = read(*to, ends);
    if (!ends.empty()) {
        const auto after = std::find_if(ends.begin(), ends.end(), [start](qint64 m) { return m >= start; });
        end = after != ends.end() ? *after : ends.back();
    }
    return QVariant(int(minuteOf(end) - minuteOf(start)));
}

} // namespace server::functions
