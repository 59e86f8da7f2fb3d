/*
 * Date and time tests for the mark-ups, computed from their arguments alone without reading a
 * clock.
 */
#include "charges/markup_conditions.h"

#include <algorithm>

namespace charges {

bool IsSunday(const QDate &date)
{
    return date.dayOfWeek() == Qt::Sunday;
}

bool IsFixedHoliday(const QDate &date, const std::vector<QDate> &fixedHolidays)
{
    return std::find(fixedHolidays.begin(), fixedHolidays.end(), date) != fixedHolidays.end();
}

std::optional<bool> IsBeyondRegularHours(const QTime &time, const QTime &from, const QTime &to)
{
    if (!from.isValid() || !to.isValid()) return std::nullopt;
    // With 17:00 to 08:00, a time of 20:00 passes the first test and 07:00 the second, while 12:00
    // fails both.
    if (from > to) return time >= from || time <= to;
    return time >= from && time <= to;
}

} // namespace charges
