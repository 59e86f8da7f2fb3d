/*
 * Looks up doctors by code, employee or patient number, and keeps the logged-in user's doctor
 * identity and the section's default radiologist in the shared Prog state. The ModFunc functions
 * hand their answer back and change no state, while those in StoredProcs write to Prog.
 * LoadDefaultRadiologist depends on Prog.CurrentRevenueID, so the section must be chosen before it
 * is called.
 */
#include "common/doctors.h"

#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

using common::Prog;
namespace sql = common::statements;

namespace ModFunc {

bool DoctorExists(const QString &doctorCode)
{
    return !common::Open(sql::DoctorExists(doctorCode)).Eof();
}

QString GetDoctorName(const QString &doctorCode)
{
    platform::Recordset rs = common::Open(sql::DoctorName(doctorCode));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("DocName"));
}

QString GetDoctorFullName(const QString &doctorCode)
{
    platform::Recordset rs = common::Open(sql::DoctorFullName(doctorCode));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("Emp"));
}

QString GetDoctorTitle(const QString &doctorCode)
{
    try {
        // A missing row, an empty title and an exception all end in the same default, so this
        // look-up cannot stop its caller.
        platform::Recordset rs = common::Open(sql::DoctorRow(doctorCode));
        const QString title = rs.Eof() ? QString() : rs.Text(QStringLiteral("Title"));
        return title.isEmpty() ? QStringLiteral("M.D.") : title;
    } catch (const std::exception &) {
        return QStringLiteral("M.D.");
    }
}

QString GetDoctorSpecialization(const QString &doctorCode)
{
    platform::Recordset rs = common::Open(sql::DoctorSpecialization(doctorCode));
    if (rs.Eof()) return {};
    // The bar is there even when a part is empty, so the text can be split at it.
    return rs.Text(QStringLiteral("Doctor")) + QStringLiteral("|") + rs.Text(QStringLiteral("Position"));
}

QString GetAttendingDoctor(const QString &idNum)
{
    // The last character alone decides: "1234" is an admission, "1234B" and "" are not. The
    // emptiness test must come first, since back() needs at least one character.
    const bool admission = !idNum.isEmpty() && idNum.back().isDigit();
    platform::Recordset rs = common::Open(sql::AttendingDoctor(idNum, admission));
    // Exactly one row is required; two attending doctors give "" just as none does.
    return rs.RecordCount() == 1 ? rs.Text(QStringLiteral("DoctorID")) : QString();
}

} // namespace ModFunc

namespace StoredProcs {

void LoadDefaultRadiologist()
{
    platform::Recordset rs = common::Open(sql::DefaultRadiologist(Prog.CurrentRevenueID));
    if (rs.Eof()) return;
    // The display text puts the code and last name first, "7 - LAST, FIRST MIDDLE", while the name
    // below runs first, middle, last.
    Prog.DefaultRadiologistText = rs.Text(QStringLiteral("Code")) + QStringLiteral(" - ") +
                                  rs.Text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
                                  rs.Text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
                                  rs.Text(QStringLiteral("MiddleName")).trimmed();
    Prog.DefaultRadiologistCode = rs.Text(QStringLiteral("Code"));
    Prog.DefaultRadiologistName = rs.Text(QStringLiteral("FirstName")) + QStringLiteral(" ") +
                                  rs.Text(QStringLiteral("MiddleName")) + QStringLiteral(" ") +
                                  rs.Text(QStringLiteral("LastName"));
}

void LoadCurrentDoctor(QString &employeeCode)
{
    if (employeeCode.trimmed().isEmpty()) employeeCode = common::UserEmployeeCode();
    platform::Recordset rs = common::Open(sql::DoctorOfEmployee(employeeCode));
    if (rs.Eof()) {
        // All three values are reset, so an employee who is no doctor does not inherit the
        // identity loaded before.
        Prog.CurrentDoctorID.clear();
        Prog.CurrentDoctorName.clear();
        Prog.CurrentUserIsRadiologist = false;
        return;
    }
    Prog.CurrentDoctorID = rs.Text(QStringLiteral("DoctorID"));
    Prog.CurrentDoctorName = rs.Text(QStringLiteral("DoctorName"));
    // Text that cannot be read as a yes or no counts as no.
    Prog.CurrentUserIsRadiologist =
        common::TextToBool(rs.Text(QStringLiteral("isRadiologist"))).value_or(false);
}

void ClearCurrentDoctor()
{
    Prog.CurrentDoctorID.clear();
    Prog.CurrentDoctorName.clear();
}

} // namespace StoredProcs
