#pragma once
// A date and a time of day as the department writes them: a birth date, the
// moment a request was charged, the first moment of a day searched. The
// program carries them as QDateTime in the workstation's local time, which
// cannot hold a time the workstation's zone skipped: the hour its clocks
// were put forward over, at midnight in many zones (Manila on 28 March 1977,
// Sao Paulo, Havana, Tehran, Cairo). Qt makes such a local date-time
// invalid: read from the database it was no date at all (a birth date lost
// in the window that shows it, then saved over), and a day's first moment
// moved to 01:00.
//
// Every date-time made of a date and a time of day is made here. Where the
// zone has that time it is the local date-time it always was, so that it
// compares with the clock and with every other local value as before. Where
// the zone skipped it, it is the same date and time at an offset of its
// own: the gap's first moment (a skipped midnight) at the offset the zone
// had just before its clocks moved, as PostgreSQL reads a skipped local
// time, and any later time of the gap held at the gap's end, the first
// moment the clocks showed after it: valid, its date() and time() those
// written, and so every text made of it; equal to the same date and time
// made again, after every moment of the day before, and no later than the
// first moment the zone's clocks show after the gap. A time the zone went through twice
// (its clocks put back) is a local date-time as before: date() and time()
// are those written.
//
// Arithmetic on one made at an offset keeps the offset (addDays moves its
// date and keeps its time); made again here from its new date and time it
// is the local one, where the zone has it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform {

// The date and time of day as written; invalid only when either is.
QDateTime WallClock(const QDate &date, const QTime &time = QTime(0, 0));

// A text read with a QDateTime format ("MM/dd/yyyy hh:mm AP") into the date
// and time it writes; invalid when the text does not match the format or
// names no real date. (QDateTime::fromString and QLocale::toDateTime read it
// as a local time, which refuses one the zone skipped.)
QDateTime ReadWallClock(const QString &text, const QString &format);

} // namespace platform
