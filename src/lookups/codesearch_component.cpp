#include "lookups/codesearch_component.h"

#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

namespace Sollen {

bool clsCodeSearch::SearchListing(const QString &criteria, int listNumber)
{
    if (listNumber != 1) return false;
    namespace sql = lookups::sql;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = sql::CodeSearchDoctor(t);
    steps.count = sql::CodeSearchDoctorCount(t);
    steps.messageWhenNone = false;
    steps.pick = {QStringLiteral("Doctors"), t, sql::CodeSearchDoctorList()};
    steps.reread = [](const QString &code) { return sql::CodeSearchDoctorById(code); };
    const auto row = lookups::RunLookup(steps);
    if (!row) {
        doctor_ = DoctorFound{};
        return false;
    }
    doctor_.ResultCode = row->Text(QStringLiteral("DoctorID"));
    doctor_.LastName = row->Text(QStringLiteral("LastName"));
    doctor_.FirstName = row->Text(QStringLiteral("FirstName"));
    doctor_.MiddleName = row->Text(QStringLiteral("MiddleName"));
    return true;
}

} // namespace Sollen
