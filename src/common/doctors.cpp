#include "common/doctors.h"

#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"

using common::Prog;
using platform::SqlLiteral;

namespace ModFunc {

bool DoctorExists(const QString &doctorCode)
{
    return !common::Open(QStringLiteral("Select DoctorID from Build_File..tbCoDoctor Where DoctorID = ") +
                         SqlLiteral(doctorCode))
                .Eof();
}

QString GetDoctorName(const QString &doctorCode)
{
    platform::Recordset rs = common::Open(QStringLiteral("Select Radiology.dbo.fn_GetDoctorsName(") +
                                          SqlLiteral(doctorCode) + QStringLiteral(") DocName "));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("DocName"));
}

QString GetDoctorFullName(const QString &doctorCode)
{
    platform::Recordset rs = common::Open(
        QStringLiteral("Select UPPER(Lastname + ', ' + Firstname + ' ' + Middlename) [Emp] FROM Build_File..tbCoDoctor "
                       "WHERE DoctorID = ") +
        SqlLiteral(doctorCode));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("Emp"));
}

QString GetDoctorTitle(const QString &doctorCode)
{
    try {
        platform::Recordset rs =
            common::Open(QStringLiteral("select * from BUILD_FILE..tbCoDoctor where DoctorID = ") + SqlLiteral(doctorCode));
        const QString title = rs.Eof() ? QString() : rs.Text(QStringLiteral("Title"));
        return title.isEmpty() ? QStringLiteral("M.D.") : title;
    } catch (const std::exception &) {
        return QStringLiteral("M.D.");
    }
}

QString GetDoctorSpecialization(const QString &doctorCode)
{
    platform::Recordset rs = common::Open(QStringLiteral("Radiology..spDoctor_Specialization") + SqlLiteral(doctorCode));
    if (rs.Eof()) return {};
    return rs.Text(QStringLiteral("Doctor")) + QStringLiteral("|") + rs.Text(QStringLiteral("Position"));
}

QString GetAttendingDoctor(const QString &idNum)
{
    const bool admission = !idNum.isEmpty() && idNum.back().isDigit();
    const QString sql =
        admission ? QStringLiteral("Select Top 1 IsNull(AttendingDR1,'') DoctorID From Patient_Data..tbPatient Where IDNum = ")
                  : QStringLiteral("Select Top 1 IsNull(DoctorID1,'') DoctorID From Patient_Data..tbOutPatient Where IDNum = ");
    platform::Recordset rs = common::Open(sql + SqlLiteral(idNum));
    return rs.RecordCount() == 1 ? rs.Text(QStringLiteral("DoctorID")) : QString();
}

} // namespace ModFunc

namespace StoredProcs {

void LoadDefaultRadiologist()
{
    platform::Recordset rs = common::Open(QStringLiteral("SELECT * FROM RADIOLOGY..tbRadDefaultRadiologist Where RevenueID = ") +
                                          SqlLiteral(Prog.CurrentRevenueID));
    if (rs.Eof()) return;
    Prog.DefaultRadiologistCode = rs.Text(QStringLiteral("Code"));
    Prog.DefaultRadiologistName = rs.Text(QStringLiteral("FirstName")) + QStringLiteral(" ") +
                                  rs.Text(QStringLiteral("MiddleName")) + QStringLiteral(" ") +
                                  rs.Text(QStringLiteral("LastName"));
}

void LoadCurrentDoctor(QString &employeeCode)
{
    if (employeeCode.trimmed().isEmpty()) employeeCode = common::UserEmployeeCode();
    Prog.SqlText = QStringLiteral("SELECT top 1 DoctorID, Radiology.dbo.fn_GetDoctorsName(DoctorID) DoctorName, ") +
                   QStringLiteral(" UserID as EmployeeID, Patient_Data.dbo.fn_GetEmployeeName(userid) EmployeeName, ") +
                   QStringLiteral(" case when isnull(radiologist,'') = 'Y' then 1 else 0 end as isRadiologist") +
                   QStringLiteral(" FROM Build_File..tbcoDoctor D ") + QStringLiteral(" WHERE userid = ") +
                   SqlLiteral(employeeCode);
    platform::Recordset rs = common::Open(Prog.SqlText);
    if (rs.Eof()) {
        Prog.CurrentDoctorID.clear();
        Prog.CurrentDoctorName.clear();
        Prog.CurrentUserIsRadiologist = false;
        return;
    }
    Prog.CurrentDoctorID = rs.Text(QStringLiteral("DoctorID"));
    Prog.CurrentDoctorName = rs.Text(QStringLiteral("DoctorName"));
    Prog.CurrentUserIsRadiologist = common::TextToBool(rs.Text(QStringLiteral("isRadiologist"))).value_or(false);
}

void ClearCurrentDoctor()
{
    Prog.CurrentDoctorID.clear();
    Prog.CurrentDoctorName.clear();
}

} // namespace StoredProcs
