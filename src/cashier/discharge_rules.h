#pragma once
// The rules of the discharge clearance apart from its two windows: the
// laboratory's pending check, the notice record as the clearance window
// shows it, the clearing itself with its audit row, and the values of the
// patient ledger it prints.
//
//   if (cashier::LabReportsPending(idNum, Prog.CurrentRevenueID)) ... refuse
//   const auto notice = cashier::LoadNoticeRecord(idNum, Prog.CurrentRevenueID);
//   cashier::ClearForDischarge({idNum, Prog.CurrentRevenueID, employee, remarks, Prog.CurrentSectionForm});

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace cashier {

// A date-time as the discharge windows show it: the workstation's general
// date (short date, then long time, each part only when present); Null and
// nothing give "".
QString NoticeDateText(const QVariant &value);

// True when the laboratory reports work still pending for the admission (its
// number trimmed) in the section: a first row whose Total is above 0.
bool LabReportsPending(const QString &idNum, const QString &revenueId);

// One admission's discharge notice as the clearance window shows it, every
// value as text ("" for Null, dates in NoticeDateText's form).
struct NoticeRecord {
    QString hospNum, idNum, admDate, roomId, doctor;
    QString lastName, firstName, middleName;
    QString noticeDate, orderedDate, dischargeNurse, remarks;
    bool cleared = false;
    QString clearDate;    // "For clearing" while not cleared
    QString clearedBy;    // the clearer, or `notClearedBy` while not cleared
    QString clearRemarks; // only once cleared
};
// The first row of the notice query, nothing when there is none.
std::optional<NoticeRecord> LoadNoticeRecord(const QString &idNum, const QString &revenueId,
                                             const QString &notClearedBy);

// What clearing a patient sends: the admission as shown, the section, the
// employee it is recorded under, the remarks as typed (their apostrophes go
// as backticks) and the section's form for the audit row.
struct Clearance {
    QString idNum, revenueId, employee, remarks, sectionForm;
};
// The clearing statement and its audit row, together or not at all. Raises
// the database's error when either fails. A notice another workstation
// cleared since the window showed it keeps that clearance: nothing is sent
// and the notice as it now stands comes back.
std::optional<NoticeRecord> ClearForDischarge(const Clearance &clearance);
// The audit row's text.
QString ClearanceAuditText(const QString &idNum);

// The fourteen values of the patient ledger for the hospital number (as
// typed; sent trimmed) and the admission number (as shown): the header's
// columns, the institution's name and address as read at start-up.
QVariantList PatientLedgerValues(const QString &hospNum, const QString &idNum);

} // namespace cashier
