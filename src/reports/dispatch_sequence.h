#pragma once
// What Ok of a report launcher does, for every code of every launcher: the
// period checked, the code's catalogue row found, the steps the row asks for
// before its file, the file tested, the parameter values built in order, and
// the report opened and shown (or handed to the report component).
//
//   reports::RunReport(launcher, reports::DateRangeCatalogue());
//
// A code no row selects opens nothing and says nothing. A failure on the way
// is told in a message naming the report, and the launcher stays open.

#include "reports/catalogue_rows.h"

#include <QString>
#include <QVariantList>

namespace reports {

class ReportLauncher;

void RunReport(ReportLauncher &launcher, const Catalogue &catalogue);

// The values of a row's parameter fields, in order, as the launcher holds
// them now.
QVariantList ParameterValues(ReportLauncher &launcher, const std::vector<Value> &values);

} // namespace reports
