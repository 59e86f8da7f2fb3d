#pragma once
// The statements the main window, the log-in and the identity checks send to
// the server, each with its values quoted by platform::SqlLiteral, so that a
// window reads as its events and rules. The text of each statement is the
// department's own.

#include <QString>

namespace app::statements {

// --- Log-in and workstation ------------------------------------------------------
QString NextLoginSequence();
QString WriteLogin(const QString &sequence, const QString &employeeCode, const QString &when);
QString WorkstationAccess(const QString &windowsUserName);
QString UserRightsRow(const QString &employeeCode);

// --- Main window -----------------------------------------------------------------
QString HolidayToday();
QString StoredBackgroundPicture();
QString DischargeNoticeCount(const QString &revenueId);
QString PendingAppointments(const QString &revenueId);
QString RevenueDepartmentCode(const QString &revenueId);
QString RevenueOwnDepartmentCode(const QString &revenueId);

// --- Identity checks ---------------------------------------------------------------
// The institution's shared password.
QString InstitutionPassword();
QString StoredFingerprints(const QString &employeeCode);
QString DeleteFingerprint(const QString &employeeCode, const QString &finger);

} // namespace app::statements
