#pragma once
// Every statement of the masters' windows: the exam master and its rates and
// supplies, the film types, film records and inventory, releases, loans,
// folder numbers and turnaround-time targets. Every value goes in through
// platform::SqlLiteral. Each window's statements are defined in a
// statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace masters::sql {

using common::statements::LogUserUpdate;

} // namespace masters::sql

// --- Releases, loan status and turnaround-time targets ------------------------
namespace masters::sql {

// The turnaround targets of one exam of a section.
QString TurnaroundTargets(const QString &itemId, const QString &revenueId);
// Stores the targets: section, exam, complicated hours and minutes,
// uncomplicated hours and minutes, active flag, employee.
QString SaveTurnaroundTargets(const QStringList &values);
// The section's film loans: mode 1 all (or the text anywhere), 2 by
// borrower, 3 by patient name, 4 by request number.
QString BorrowedFilmStatus(const QString &revenueId, const QString &mode, const QString &text);
// The exams kept in the film folder of a request.
QString ExamsPerFolder(const QString &requestNum, const QString &revenueId);
// A request with its film record and release, by group type.
QString FilmReleaseRecord(const QString &gtype, const QString &requestNum);
// Records a release: group type, request, moment, releasing employee,
// received by, film only, result only, film and result.
QString UpdateFilmsReleased(const QStringList &values);

} // namespace masters::sql
