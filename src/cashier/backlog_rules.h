#pragma once
// The back-log entry of a manual official receipt against an assessed
// charge slip: who the audit row names, and the save (the receipt recorded
// and its audit row, together or not at all).

#include <QString>

namespace cashier {

// The employee the back-log's audit row names: the one who last passed the
// administrator gate when the section asks for the gate, the logged-in user
// when it does not or nobody has passed it yet.
QString BackLogAuditUser(bool setupLoginId, const QString &authorizedEmployee, const QString &loggedInUser);

struct BackLogEntry {
    QString chargeSlip; // as typed: the audit text keeps it so
    QString orNumber;   // as typed
    QString auditUser;
    QString sectionForm;
};

// The audit row's action text.
QString BackLogAuditText(const QString &chargeSlip);

// Records the receipt (both numbers without their blanks) and the audit row
// in one transaction. Raises platform::DbError with the server's refusal;
// nothing is then written.
void SaveBackLog(const BackLogEntry &entry);

} // namespace cashier
