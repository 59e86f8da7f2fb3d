#include "lookups/clsassessinfo.h"

#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/session.h"
#include "platform/dialogs/dialogs.h"

namespace lookups {

QString clsAssessInfo::statement(int category, int field, const QString &searchText)
{
    return sql::CashAssessmentInfo(category, field, ApostrophesToBackticks(searchText));
}

std::optional<platform::Recordset> clsAssessInfo::PatientList(int category, int field,
                                                              const QString &searchText)
{
    try {
        platform::Recordset rs = common::Open(statement(category, field, searchText));
        if (rs.RecordCount() > 0) return rs;
        rs.Close();
    } catch (const platform::DbError &e) {
        platform::MsgBox(e.Description() + QStringLiteral(" Patient Listing."), platform::vbOKOnly);
    }
    return std::nullopt;
}

bool clsAssessInfo::PatientInformationFound(int category, int field, const QString &searchText)
{
    try {
        platform::Recordset rs = common::Open(statement(category, field, searchText));
        const bool found = rs.RecordCount() == 1;
        if (found) {
            IdNum = rs.Text("IdNum");
            HospNum = rs.Text("HospNum");
            LastName = rs.Text("LastName");
            FirstName = rs.Text("FirstName");
            MiddleName = rs.Text("MiddleName");
            Address = rs.Text("Address");
            Sex = rs.Text("Sex");
            BirthDate = rs.Text("BirthDate");
            CivilStatus = rs.Text("CivilStatus");
            Age = rs.Text("Age");
            DoctorID = rs.Text("DoctorID");
        }
        rs.Close();
        return found;
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("PatientInformationFound ") + e.Description(), platform::vbOKOnly);
        return false;
    }
}

} // namespace lookups
