#pragma once
// Rows the pricing and mark-up tests put on a fresh server (ProgramTest):
// a section's mark-up set-up, a department's mark-up option, holidays, a
// ward request's STAT and station. Each builder takes the fixture's
// connection:
//
//   rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}, {"MarkUpOperator", "*"}});

#include "platform/database/database.h"

#include <QString>

#include <map>

namespace rows {

// A section's set-up row: every mark-up off (rate 0, operator "+"), regular
// hours 17:00:00 to 08:00:00 beyond them, switches off; `columns` replace
// these (the text "NULL" stores a Null).
void addMarkUpSetup(platform::Connection &db, const QString &section,
                    const std::map<QString, QString> &columns = {});
void addMarkUpOption(platform::Connection &db, const QString &department, const QString &markup,
                     const QString &op);
// A holiday of the holiday master ("yyyy-MM-dd").
void addHoliday(platform::Connection &db, const QString &date, bool fixed = true, bool active = true);

} // namespace rows
