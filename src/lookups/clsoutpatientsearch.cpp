/*
 * Turns a registration number into one out-patient's record. An exact query decides the path: a
 * single row is read at once, while none or several open the registered out-patients list, whose
 * picked number goes through the same exact query. The properties are assigned only when a row is
 * at hand, after both failure exits, so they never mix two registrations.
 */
#include "lookups/clsoutpatientsearch.h"

#include "lookups/frmregisteredopd.h"
#include "lookups/statements.h"

#include "common/session.h"

#include <QDateTime>

using namespace platform;

namespace lookups {

namespace {
// Every registration, by its number.
QString exactStatement(const QString &number)
{
    return sql::RegisteredOPD(QStringLiteral("0"), QStringLiteral("1"), number);
}
// Null gives an empty text; 5 March 2024 gives "03/05/2024".
QString dateOf(const Recordset &rs, const QString &column)
{
    return rs.IsNull(column) ? QString()
                             : rs.Value(column).toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
}
// Twelve-hour clock: 14:05 gives "02:05PM".
QString timeOf(const Recordset &rs, const QString &column)
{
    return rs.IsNull(column) ? QString() : rs.Value(column).toDateTime().toString(QStringLiteral("hh:mmAP"));
}
} // namespace

bool clsOutpatientSearch::ValidatePatient(const QString &AdmNum)
{
    Recordset rs = common::Open(exactStatement(AdmNum));
    if (rs.RecordCount() != 1) {
        rs.Close();
        auto &list = frmRegisteredOPD::Default();
        // The list is a shared form, so its search text is set before it is shown. The modal Show
        // returns once the list is closed, and only then do Valid and ResultCode describe this
        // pick.
        list.PatientRecord = AdmNum;
        list.Show(vbModal);
        if (!list.Valid) return false;
        rs = common::Open(exactStatement(list.ResultCode));
    }
    // A picked number that is not found again is no registration: the caller
    // must not take it as found.
    if (rs.Eof()) {
        rs.Close();
        return false;
    }
    Idnumber = rs.Text("IdNum");
    HospitalNumber = rs.Text("HospNum");
    LastName = rs.Text("LastName");
    FirstName = rs.Text("FirstName");
    MiddleName = rs.Text("MiddleName");
    AccountNum = rs.Text("AccountNum");
    company = rs.Text("company");
    AdmDate = dateOf(rs, QStringLiteral("AdmDate"));
    // Date and time are two views of the same column, so a Null AdmDate empties both; DcrDate
    // works the same way.
    AdmTime = timeOf(rs, QStringLiteral("AdmDate"));
    DcrDate = dateOf(rs, QStringLiteral("DcrDate"));
    DcrTime = timeOf(rs, QStringLiteral("DcrDate"));
    BillingDate = dateOf(rs, QStringLiteral("BillingDate"));
    Sex = rs.Text("Sex");
    BirthDate = rs.Text("BirthDate");
    Age = rs.Text("Age");
    HouseStreet = rs.Text("HouseStreet");
    Barangay = rs.Text("Barangay");
    Town = rs.Text("Town");
    Province = rs.Text("Province");
    CivilStatus = rs.Text("CivilStatus");
    // A registration without a civil status gets the code "1", so the property is not empty after
    // a successful look-up.
    if (CivilStatus.isEmpty()) CivilStatus = QStringLiteral("1");
    rs.Close();
    return true;
}

} // namespace lookups
