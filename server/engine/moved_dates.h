#pragma once
// A copy of the demo department moved to another day: every date of its
// rows moves by the same number of days, so that the copy's "today" is the
// day it is opened on and each row keeps its place around it (yesterday's
// requests, tomorrow's appointments). Calendar rows (the holidays) stay on
// their dates.

#include <QString>

namespace server::engine {

// Moves the dates of the server file at `serverFile` by `days` (negative
// moves them back), in one transaction. Raises platform::DbError when it
// cannot; the file is then as it was.
void moveDatesByDays(const QString &serverFile, int days);

} // namespace server::engine
