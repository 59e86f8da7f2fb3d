#pragma once
// The server's clock, read through the session's connection: business dates
// and times come from it so that every workstation agrees.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform {

class Connection;

// The server's date and time now.
QDateTime ServerNow();
// The statement ServerNow runs (to read it ahead with other reads).
QString ServerNowSql();
// The same, read on `db`.
QDateTime ServerNow(Connection &db);
// The date-time column `field` of the first row of `sql`, in whichever form
// the server gives it (a date-time, ISO or month/day/year text). Raises
// DbError 13 ("Type mismatch") when it is not a date.
QDateTime ReadServerDateTime(const QString &sql, const QString &field);
// A date-time value `sql` read, as ReadServerDateTime takes it.
QDateTime ServerDateTimeValue(const QVariant &value, const QString &sql);

} // namespace platform
