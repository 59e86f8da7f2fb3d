#pragma once
// Yes-or-no checks on a patient, an exam or a request.

#include <QString>

#include <functional>

namespace ModFunc {
// True when the user chose to drop the entry (the ward already asked for it).
bool CheckExamAlreadyRequested(const QString &admissionNumber, const QString &itemCode,
                               const QString &requestType);
// True when the user chose to drop the entry (already processed today).
bool CheckExamPostedToday(const QString &admissionNumber, const QString &itemCode,
                          const QString &requestType);
void CheckOldAccounts(const QString &admissionNumber);
// The cash-basis rule for in-patients. An empty revenueId becomes the current
// section's code (the caller sees it). Always False while setting 49 is 0.
bool IsExamAllowedForPatient(QString &revenueId, const QString &itemId, const QString &idNum);
bool HasPendingRequest(const QString &idNum);
} // namespace ModFunc

namespace StoredProcs {
void CheckCurrentCharges(const QString &idNum, const QString &revenueId, const QString &itemId,
                         const QString &examDescription);
bool IsResultVerified(const QString &requestNum, const QString &revenueId);
bool IsResultVerifiedAny(const QString &requestNum, const QString &revenueId);
// Marks a result released; a failure is reported and swallowed. The result
// table must be one of the section family's tables. A result marked runs
// common::AfterResultReleased.
void MarkResultReleased(const QString &requestNum, const QString &hospNum, const QString &resultTable);
// The mark alone, for a caller that releases inside its own transaction:
// raises on failure (a table name outside the family included) and runs no
// hook.
void MarkResultReleasedOrRaise(const QString &requestNum, const QString &hospNum, const QString &resultTable);
int GetChargeCount(const QString &revenueId, const QString &itemId);
bool IsEmailCharge(const QString &revenueId, const QString &itemId);
} // namespace StoredProcs

namespace common {
// Whether a name may stand as a table name in SQL text (letters, digits, _).
bool IsPlainSqlName(const QString &name);
// Called after a printed result was marked released, so that the worklist
// shows it so (the program installs it at start-up; empty by default).
std::function<void()> &AfterResultReleased();

// The section's table of kept result texts (versions and withdrawn texts),
// by the section's form.
QString ResultHistoryTableOfForm(const QString &sectionForm);

// A request's result as a window that shows it found it: whether its row
// was there, and how many times the request's result had been withdrawn.
// Another workstation may withdraw the result while the window stays open
// (and enter another since): the window then prints, releases and stores
// nothing of the one it shows.
struct ResultOnFile {
    bool stored = false;
    int withdrawals = 0;
};
ResultOnFile ReadResultOnFile(const QString &requestNum, const QString &revenueId);
// Only how many times the request's result was withdrawn (one statement,
// where the row's presence is known otherwise).
int ResultWithdrawals(const QString &requestNum, const QString &revenueId);
// The result shown then is no longer the one on file: its row is gone, or
// it was withdrawn since (perhaps resulted anew).
bool WithdrawnSince(const ResultOnFile &shown, const ResultOnFile &now);
} // namespace common
