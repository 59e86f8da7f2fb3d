/*
 * Carries out the slip windows' lookups and changes by building each statement in sql and running
 * it on the session's connection. Slip numbers typed by the user are trimmed alike when looked up
 * and when written, so both steps mean the same number. FindSlipDoctor comes before ChangeDoctor,
 * and ChargeSlipIsFree before StoreChargeSlip.
 */
#include "unitrequests/slip_rules.h"

#include "unitrequests/statements.h"

#include "common/session.h"
#include "platform/database/save_runs.h"
#include "platform/vb/vb.h"

namespace unitrequests {

namespace {

QString shownText(const platform::Recordset &rs, const QString &field)
{
    return rs.Text(field).replace(QLatin1Char('`'), QLatin1Char('\''));
}

} // namespace

bool IsPrepaidMode(const QString &mode)
{
    return mode == PrepaidMode;
}

// A mode that is not exactly PrepaidMode, even an empty one, falls to the package list;
// RecognizeSlip branches on the same test, so a slip is marked in the kind of list it was shown
// in.
QString PendingListStatement(const QString &mode, const QString &revenueId)
{
    return IsPrepaidMode(mode) ? sql::PrepaidRequests(revenueId) : sql::PackageRequests(revenueId);
}

void RecognizeSlip(const QString &mode, const QString &slip, const QString &employee,
                   const QString &revenueId)
{
    // The employee is passed on for packages only; the prepaid statement takes none.
    common::Run(IsPrepaidMode(mode) ? sql::RecognizePrepaidSlip(slip, revenueId)
                                    : sql::RecognizePackageSlip(slip, employee, revenueId));
}

QString RequestingDoctorOfSlip(const QString &slip, const QString &typeCode)
{
    return common::FirstText(sql::RequestingDoctorOfSlip(slip, typeCode), QStringLiteral("DoctorName"));
}

QString PackageNameOfSlip(const QString &slip)
{
    return common::FirstText(sql::PackageNameOfSlip(slip), QStringLiteral("Package"));
}

QString EmployeeName(const QString &employee)
{
    platform::Recordset rs = common::Open(sql::EmployeeByCode(employee));
    if (rs.Eof()) return {};
    return rs.Text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.Text(QStringLiteral("FirstName"));
}

std::optional<SlipDoctor> FindSlipDoctor(const QString &number, const QString &revenueId)
{
    platform::Recordset rs = common::Open(sql::FindSlipForDoctorChange(number.trimmed(), revenueId));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    return SlipDoctor{shownText(rs, QStringLiteral("PatientName")),
                      shownText(rs, QStringLiteral("TransDate")),
                      shownText(rs, QStringLiteral("DoctorName"))};
}

// IsNumeric has to guard Val, which gives 0 for text without leading digits: "D002" would
// otherwise pass as zero. " 00" is trimmed, numeric and 0, so it is true.
bool DoctorCodeIsZero(const QString &code)
{
    const QString t = code.trimmed();
    return platform::vb::IsNumeric(t) && platform::vb::Val(t) == 0;
}

void ChangeDoctor(const DoctorChange &change)
{
    // The transaction is opened inside the lambda so that a repeated run starts a fresh one. Keep
    // effects outside the database out of it, since it may run more than once.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(sql::ChangeRequestingDoctor(change.number.trimmed(), change.revenueId, change.doctorId,
                                                change.doctorName));
        common::Run(sql::LogUserUpdate(change.auditUser, change.sectionForm, change.auditText));
        transaction.Commit();
    });
}

QString AdmittedERStatement(const QString &criteria, const QString &start, const QString &end,
                            bool unifiedSections, const QString &revenueId)
{
    return sql::AdmittedERCharges(criteria, start, end, unifiedSections ? QString() : revenueId);
}

// The comparison is made here rather than in SQL, which keeps it exact: "c901" does not match
// "C901". The answer holds only for the moment of reading; another workstation can take the number
// before StoreChargeSlip runs.
bool ChargeSlipIsFree(const QString &number)
{
    const QString wanted = number.trimmed();
    platform::Recordset rs = common::Open(sql::UsedChargeSlips());
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (rs.IsNull(QStringLiteral("RefNum"))) continue;
        if (rs.Text(QStringLiteral("RefNum")) == wanted) return false;
    }
    return true;
}

void StoreChargeSlip(const QString &revenueId, const QString &number, const QString &employee)
{
    common::Run(sql::StoreChargeSlip(revenueId, number.trimmed(), employee));
}

} // namespace unitrequests
