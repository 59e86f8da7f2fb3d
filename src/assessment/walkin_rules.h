#pragma once
// The walk-in patients' rules, apart from their windows: the next walk-in
// number, the age from a birth date, and the number handed to the
// assessment window.

#include <QString>

#include <functional>

namespace platform {
class Connection;
}

namespace assessment {

// The number after a counter's last one: its prefix letter followed by the
// digits plus one, without leading zeros ("W0099" gives "W100").
QString NextAfter(const QString &lastOpd);

// Draws the next walk-in number no walk-in patient has, advancing the
// counter past every number tried. Call it inside the save's transaction:
// the counter row is held from its read to the commit, so two workstations
// never draw the same number. Raises DbError when there is no counter row.
QString NextWalkInNumber(platform::Connection &db);

// The age a birth date gives this year: calendar years, day and month not
// considered. Empty when the text is no date.
QString AgeFromBirth(const QString &birth, int currentYear);

// Hands a new walk-in number to the assessment window, which installs it
// while it is open; registration opened from its patient list calls it.
using WalkInHandBack = std::function<void(const QString &hospNum)>;
WalkInHandBack &AssessmentHandBack();

} // namespace assessment
