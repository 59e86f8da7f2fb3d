/*
 * Builds the text of SQL statements and returns it; sending it and reading the reply is left to
 * the caller. The functions hold no state and do not depend on each other. Values passed in go
 * through SqlLiteral, which supplies the quoting, so the fixed text around them carries no quotes
 * of its own for them.
 */
#include "app/statements.h"

#include "common/statements.h"
#include "platform/database/database.h"

using platform::SqlLiteral;

namespace app::statements {

// --- Log-in and workstation ------------------------------------------------------

QString NextLoginSequence()
{
    // Max over an empty table is Null, and Null plus 1 stays Null: the reply then still has its
    // one row, but no number in it.
    return QStringLiteral(
        "Select Max(logsequence) + 1  as LogSequence from Radiology..tbRadiology_UserLogin");
}

QString WriteLogin(const QString &sequence, const QString &employeeCode, const QString &when)
{
    // The procedure takes its arguments by position: sequence, employee, the fixed text "LogIn:",
    // the time, and an empty fifth. Swapping two of them would still be valid SQL but would store
    // values in the wrong places.
    return QStringLiteral("Radiology..SP_Radiology_UserLogin ") + SqlLiteral(sequence) + QStringLiteral(",") +
           SqlLiteral(employeeCode) + QStringLiteral(", ") + SqlLiteral(QStringLiteral("LogIn:")) +
           QStringLiteral(", ") + SqlLiteral(when) + QStringLiteral(", ''");
}

QString WorkstationAccess(const QString &windowsUserName)
{
    return QStringLiteral("Radiology..Sp_RadioAccess '2', ") + SqlLiteral(windowsUserName);
}

// Only a rights row in force grants the cancellation of a verified result,
// as it alone grants the user's rights at his own log-in and the
// verification rights: a row set aside would open the cancellation to an
// employee through another user's session.
QString UserRightsRow(const QString &employeeCode)
{
    // RightsRowInForce is joined on as a bare condition without parentheses, so an OR at its top
    // level would bind more loosely than this AND and let in other employees' rows.
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioUserRights  WHERE EmployeeID = ") +
           SqlLiteral(employeeCode) + QStringLiteral(" AND ") + common::statements::RightsRowInForce();
}

// --- Main window -----------------------------------------------------------------

QString HolidayToday()
{
    return QStringLiteral("Exec Radiology..CheckIfHoliday");
}

QString StoredBackgroundPicture()
{
    return QStringLiteral(" Radiology..Radiology_SaveBGImage '1'");
}

QString DischargeNoticeCount(const QString &revenueId)
{
    return QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount ") + SqlLiteral(revenueId);
}

QString PendingAppointments(const QString &revenueId)
{
    return QStringLiteral("Radiology..spUltra_GetAppointment  ") + SqlLiteral(revenueId);
}

QString RevenueDepartmentCode(const QString &revenueId)
{
    return QStringLiteral("SELECT DepartmentCode FROM Build_File..tbcorevenuecode WHERE RevenueID = ") +
           SqlLiteral(revenueId);
}

QString RevenueOwnDepartmentCode(const QString &revenueId)
{
    // Writes to the shared code table: the row's own RevenueID becomes its DepartmentCode,
    // replacing what was there. Running it again changes nothing more, and a code without a row
    // updates nothing.
    return QStringLiteral(
               "UPDATE Build_File..tbcorevenuecode SET DepartmentCode = RevenueID WHERE RevenueID = ") +
           SqlLiteral(revenueId);
}

// --- Identity checks ---------------------------------------------------------------

QString InstitutionPassword()
{
    return QStringLiteral("SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo");
}

QString StoredFingerprints(const QString &employeeCode)
{
    // Selects by employee alone, so the reply can hold several rows, one finger differing from the
    // next.
    return QStringLiteral("Select * from RADIOLOGY..tbFingerPrint where Empnum = ") +
           SqlLiteral(employeeCode);
}

QString DeleteFingerprint(const QString &employeeCode, const QString &finger)
{
    // Both conditions are needed: with the employee number alone, the prints of the other fingers
    // would go too.
    return QStringLiteral("Delete RADIOLOGY..tbFingerPrint where Empnum = ") + SqlLiteral(employeeCode) +
           QStringLiteral(" and Finger = ") + SqlLiteral(finger);
}

} // namespace app::statements
