#include "lookups/codesearch_component.h"

#include "lookups/lookup_pattern.h"

namespace Sollen {

namespace {
const QString kDoctors =
    QStringLiteral("SELECT DoctorID, Lastname AS LastName, Firstname AS FirstName, Middlename AS MiddleName "
                   "FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' ");
} // namespace

bool clsCodeSearch::SearchListing(const QString &criteria, int listNumber)
{
    if (listNumber != 1) return false;
    using platform::SqlLiteral;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = kDoctors + QStringLiteral("AND (DoctorID = %1 OR Lastname = %1)").arg(SqlLiteral(t));
    steps.count =
        QStringLiteral("SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = "
                       "'A' AND (DoctorID LIKE %1 OR Lastname LIKE %1 OR Firstname LIKE %1)")
            .arg(SqlLiteral(t + QLatin1Char('%')));
    steps.messageWhenNone = false;
    steps.pick = {
        QStringLiteral("Doctors"), t,
        QStringLiteral("SELECT Lastname + ', ' + ISNULL(Firstname, '') + ' ' + ISNULL(Middlename, '') AS "
                       "Name, DoctorID FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' AND "
                       "(DoctorID LIKE '##%' OR Lastname LIKE '##%' OR Firstname LIKE '##%') "
                       "ORDER BY Lastname, Firstname")};
    steps.reread = [](const QString &code) {
        return kDoctors + QStringLiteral("AND DoctorID = %1").arg(platform::SqlLiteral(code));
    };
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
