#pragma once
// Withdrawing a result entered in error, so the request can be resulted
// again: a verified result checked against its patient and given a reason,
// or any result by its request number. The server moves the text into the
// result's history and leaves the request pending; the withdrawal and its
// audit entry are one transaction.

#include <QString>

#include <optional>

namespace results {

// What the verified-result cancellation shows before cancelling.
struct VerifiedResultDetails {
    QString exam, radiologist, dateVerified; // "mm/dd/yyyy hh:mm:ss"
    QString patientName;                     // first name, a blank, last name
    QString ageSex;                          // sex "/" age
};

// The result of the request in the section of that group, with its patient
// by hospital number; nothing when the request has no result. The numbers go
// to the server as typed.
std::optional<VerifiedResultDetails> FindVerifiedResult(const QString &gtype, const QString &requestNum,
                                                        const QString &hospNum);

// The same result as the user checked it: exam, radiologist and date.
bool SameResult(const VerifiedResultDetails &a, const VerifiedResultDetails &b);

struct VerifiedWithdrawal {
    QString requestNum, section, hospNum;
    QString employee;              // who cancels: the employee of the current connection
    QString reason;                // as typed
    QString patientName;           // for the audit remark
    QString auditEmployee;         // whose log-in row carries the remark
    QString gtype;                 // the section's group, to read the result again
    VerifiedResultDetails checked; // what the user retrieved and checked
};
// The result stored now is not the one the user checked (another
// workstation withdrew it, or saved or entered another since).
struct ResultChangedMeanwhile {};
// Withdraws the verified result and notes it in the audit trail, only while
// the result stored is still the one checked (else ResultChangedMeanwhile).
// A refusal of the server (no such result, another patient's) rises as a
// DbError. Either leaves everything as it was.
void WithdrawVerifiedResult(const VerifiedWithdrawal &w);

// The reason, once trimmed, is empty.
bool ReasonIsEmpty(const QString &reason);

// Withdraws the result of the request in the section and writes the audit
// row "CANCEL RESULT (<number as typed>)" for the user.
void CancelResultByRequest(const QString &requestNum, const QString &section, const QString &user,
                           const QString &sectionForm);

} // namespace results
