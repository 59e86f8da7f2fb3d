/*
 * Looks up patients for cash assessment, either as a list to choose from or as one patient whose
 * details are copied into the object's fields. Both searches pass the text through
 * ApostrophesToBackticks before building the statement, and both turn a database error into a
 * message and an empty or false answer. AssessInfo() gives the whole program one shared object, so
 * a match stays readable there until the next one overwrites it.
 */
#include "lookups/clsassessinfo.h"

#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/session.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"

namespace lookups {

namespace {

// Puts the pointer back however the look-up ends.
class HourglassWhile {
public:
    HourglassWhile() { platform::SetScreenMousePointer(platform::vbHourglass); }
    ~HourglassWhile() { platform::SetScreenMousePointer(platform::vbDefault); }
    HourglassWhile(const HourglassWhile &) = delete;
    // Not copyable, as a copy's destructor would put the pointer back too early.
    HourglassWhile &operator=(const HourglassWhile &) = delete;
};

} // namespace

std::optional<platform::Recordset> clsAssessInfo::PatientList(int intOption1, int intOption2,
                                                              const QString &strSearch)
{
    try {
        platform::Recordset rs =
            common::Open(sql::CashAssessmentList(intOption1, intOption2, ApostrophesToBackticks(strSearch)));
        // The caller gets the recordset open; an empty one is closed here and gives nullopt, the
        // same answer as an error.
        if (rs.RecordCount() > 0) return rs;
        rs.Close();
    } catch (const platform::DbError &e) {
        platform::MsgBox(platform::DbErrorText(e) + QStringLiteral(" Patient Listing."), platform::vbOKOnly);
    }
    return std::nullopt;
}

bool clsAssessInfo::PatientInformationFound(int intOption1, int intOption2, const QString &strSearch)
{
    // Declared outside the try so that it lasts through the catch as well, until the method
    // returns.
    HourglassWhile hourglass;
    try {
        platform::DoEvents();
        platform::Recordset rs =
            common::Open(sql::CashAssessmentInfo(intOption1, intOption2, ApostrophesToBackticks(strSearch)));
        // Only exactly one match counts. With none or several the fields keep the values of the
        // previous match, so callers must test the result before reading them.
        const bool found = rs.RecordCount() == 1;
        if (found) {
            Idnumber = rs.Text("IdNum");
            HospNumber = rs.Text("HospNum");
            LastName = rs.Text("LastName");
            FirstName = rs.Text("FirstName");
            MiddleName = rs.Text("MiddleName");
            ZipCode = rs.Text("ZipCode");
            Barangay = rs.Text("Address");
            Sex = rs.Text("Sex");
            BirthDate = rs.Text("BirthDate");
            CivilStatus = rs.Text("CivilStatusId");
            Age = rs.Text("Age");
            ReqDocID = rs.Text("ReqDocID");
            ReqDocName = rs.Text("ReqDocName");
        }
        rs.Close();
        return found;
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("PatientInformationFound ") + platform::DbErrorText(e),
                         platform::vbOKOnly);
        return false;
    }
}

clsAssessInfo &AssessInfo()
{
    static clsAssessInfo instance;
    return instance;
}

} // namespace lookups
