#pragma once
// When the date and time mark-ups hold: a Sunday, a fixed holiday, a time
// beyond the section's regular hours.

#include <QDate>
#include <QTime>

#include <optional>
#include <vector>

namespace charges {

bool IsSunday(const QDate &date);
// Whether the date is one of the fixed, active holidays (year included).
bool IsFixedHoliday(const QDate &date, const std::vector<QDate> &fixedHolidays);
// The set-up's From and To bound the period beyond regular hours, both
// included: across midnight when From is later in the day than To
// (17:00:00 to 08:00:00), within the day otherwise. Nothing when either
// bound is missing.
std::optional<bool> IsBeyondRegularHours(const QTime &time, const QTime &from, const QTime &to);

} // namespace charges
