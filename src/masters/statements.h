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

// --- Film records: the films entry dialog, films used and wasted, the film
// inventory (statements_films.cpp) ------------------------------------------
namespace masters::sql {

// The section's films of the film master, at most seven.
QString SectionFilms(const QString &revenueId);
// The request with its waste data, technologist, done dates and release.
QString LoadRequestWaste(const QString &gtype, const QString &requestNum);
QString FilmsUsed(const QString &requestNum, const QString &revenueId);
// The eight counts as CountText gives them (" 3").
QString UpdateFilmsUsed(const QString &gtype, const QString &requestNum, const QStringList &counts);
// The waste update's sixteen values in the procedure's order (the code-8
// waste count last).
QString UpdateFilmsWaste(const QStringList &values);
// One film stock movement: kind, hospital and admission numbers, item, date
// text, slip, quantity text, employee.
QString PostFilmStock(const QString &kind, const QString &hospNum, const QString &idNum, const QString &item,
                      const QString &postDate, const QString &refNum, const QString &quantity,
                      const QString &employee);

} // namespace masters::sql
