#pragma once
// The rules behind the department's small slip windows: the package and
// prepaid list and its "recognized" mark, the change of a slip's requesting
// doctor, the ER charges of admitted patients and the entry of a new
// charge-slip number. Each runs on the session's connection; the windows
// gather the input and show the answers.
//
//   if (auto slip = unitrequests::FindSlipDoctor("C901X", "XR")) ...
//   unitrequests::ChangeDoctor({"C901X", "XR", "XRAY", "D002", "", "1001", "Change Requesting Doctor ..."});

#include <QString>

#include <optional>

namespace unitrequests {

// --- Package and prepaid requests --------------------------------------------

// The mode that lists prepaid requests; every other mode lists packages.
inline const QString PrepaidMode = QStringLiteral("PREPAID_MODULE");
inline const QString PackageMode = QStringLiteral("DUROVIDL_MODULE");
bool IsPrepaidMode(const QString &mode);
// The statement of the section's pending list in that mode.
QString PendingListStatement(const QString &mode, const QString &revenueId);
// Marks every line of the slip in the section recognized (its request form
// printed). Raises platform::DbError when the server refuses.
void RecognizeSlip(const QString &mode, const QString &slip, const QString &employee,
                   const QString &revenueId);
// The slip's requesting doctor and package name, "" when there is none.
QString RequestingDoctorOfSlip(const QString &slip, const QString &typeCode);
QString PackageNameOfSlip(const QString &slip);
// "Last, First" of an employee, "" when there is none.
QString EmployeeName(const QString &employee);

// --- Requesting doctor of a slip -------------------------------------------------

struct SlipDoctor {
    QString patientName, transDate, doctorName; // backticks shown as apostrophes
};
// The charge slip or official receipt in the section; nothing when the
// section has no such number.
std::optional<SlipDoctor> FindSlipDoctor(const QString &number, const QString &revenueId);

// A code whose number is 0 ("0", " 00") stands for a doctor without a code,
// given by name. The master's codes ("D002") are no numbers: they name a
// doctor of the master.
bool DoctorCodeIsZero(const QString &code);

struct DoctorChange {
    QString number;      // as looked up, trimmed for the server
    QString revenueId;   // the section it was found in
    QString sectionForm; // that section's form, for the audit row
    QString doctorId;    // trimmed; "0" for a doctor without a code
    QString doctorName;  // sent only with the code 0
    QString auditUser;
    QString auditText;
};
// The change and its audit row, together or not at all. Raises
// platform::DbError when either is refused; nothing is then changed.
void ChangeDoctor(const DoctorChange &change);

// --- ER charges of admitted patients ------------------------------------------

// The search over the date texts; every section when the sections are
// unified, else the current one.
QString AdmittedERStatement(const QString &criteria, const QString &start, const QString &end,
                            bool unifiedSections, const QString &revenueId);

// --- A new charge-slip number -----------------------------------------------------

// True when no slip number in use equals the trimmed number (exact case).
bool ChargeSlipIsFree(const QString &number);
// Stores the trimmed number for the section. The server refuses a number in
// use (platform::DbError), however many workstations try it at once.
void StoreChargeSlip(const QString &revenueId, const QString &number, const QString &employee);

} // namespace unitrequests
