#pragma once
// Every statement of the request charges, one function per statement, each
// value through the quoting helper: the mark-up settings and conditions
// (statements_markups.cpp), then the saving, file numbers and send for
// payment (statements_saving.cpp). Values go in as the windows hold them;
// where a statement trims a value or turns apostrophes into backticks, the
// function does so. A statement of values in order checks their count.

#include "common/request_grid.h"
#include "common/statements.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace charges::sql {

// ---- Mark-ups -------------------------------------------------------------

// The section's set-up row (mark-ups, hours, switches); no row when the
// section has none. Request entry reads it before confirming a code.
QString SectionSetupRow(const QString &section);
// The department's mark-up option.
QString MarkUpOption(const QString &department);
// The server's date and time, its date, its time of day ("hh:mm:ss").
QString ServerTime();
QString ServerDate();
QString ServerTimeOfDay();
// The fixed, active holidays.
QString FixedHolidays();
// The ward communication of a request number (STAT mark, requesting
// station); the number trimmed.
QString WardCommunication(const QString &requestNum);

// ---- Saving, file numbers, send for payment --------------------------------

// An in-patient exam line's charge: values 1 to 36 in order; `clientTail`
// the client's additions ("N" and the technologist, and at one client the
// second reason), empty elsewhere.
QString SaveInCharge(const QStringList &values, const QStringList &clientTail);
// The same with the contrast pushes: values 1 to 41.
QString SaveInChargePushContrast(const QStringList &values, const QStringList &clientTail);
// An out-patient exam line's charge: values 1 to 37; `clientTail` values 38
// to 41 at the clients that send them.
QString SaveOutCharge(const QStringList &values, const QStringList &clientTail);
// A doctor's charge: source "I" or "O", then values 2 to 6 (a reader's or
// PF doctor's fee) or 2 to 7 (a doctor line).
QString DoctorCharge(const QString &source, const QStringList &values);
// An out-patient reader's or PF doctor's fee: values 2 to 8.
QString DoctorCharge1(const QStringList &values);
// A request row without a charge of its own: 22, 20, 14 or 13 values.
QString SaveRequestOnly(const QStringList &values);
// The ward request of a line charged; `reference` is the line's own ward
// request number.
QString InNurseUpdate(const QString &hospNum, const QString &stayNumber, const QString &code,
                      const QString &section, const QString &reference);
// The patient's stored e-mail addresses, and one address stored.
QString DeleteEmailAddresses(common::RequestKind kind, const QString &hospNum);
QString SaveEmailAddress(common::RequestKind kind, const QString &hospNum, const QString &slip,
                         const QString &address, int index);
// The patient's schedules charged; `section` "" for every section.
QString ScheduleCharged(const QString &stayNumber, const QString &section);
// Where a line's sources stand when it is saved: the status of the ward's
// request of the item (RecordStatus) and of a booked exam (Status), and how
// many of the patient's bookings are neither charged nor cancelled
// (`section` "" for every section).
QString WardRequestStatuses(const QString &stayNumber, const QString &code, const QString &requestNum);
QString ScheduleStatus(const QString &stayNumber, const QString &sequenceNum);
QString OpenSchedules(const QString &stayNumber, const QString &section);
// The same rows held for the rest of the save's transaction (written
// unchanged): a save or cancellation of them at another workstation waits
// for this one to end, and this one, for one already under way, so that
// what the statements above read next is where the rows stand for good.
QString HoldWardRequest(const QString &stayNumber, const QString &code, const QString &requestNum);
QString HoldSchedule(const QString &stayNumber, const QString &sequenceNum);
QString HoldSchedules(const QString &stayNumber, const QString &section);
// Out-patient OR mode: the paid cash line of the exam, and the cashier's
// record of the receipt.
QString CashUpdate(const QString &orNumber, const QString &code, const QString &section);
QString UpdateCashCommunicationFile(const QString &orNumber, const QString &section);
// The receipt's lines of the section held for the rest of the save's
// transaction (written unchanged), and the items of its lines still paid
// and not yet charged (ItemID): another workstation charging the same
// receipt waits for this save, or this save for it, before reading them.
QString HoldReceiptLines(const QString &orNumber, const QString &section);
QString ReceiptItemsWaiting(const QString &orNumber, const QString &section);
// The admission's discharge clearance in a department (RecordStatus, no row
// when none was recorded), and its discharge notice held for the rest of
// the save's transaction (written unchanged) as a clearance holds it: a
// clearance under way elsewhere ends before the clearance is read.
QString CheckClearance(const QString &admission, const QString &department);
QString HoldDischargeNotice(const QString &idNum);
// The save's numbers drawn at the end of its transaction: `count`
// provisional slips to write under meanwhile; then the slips drawn (groups
// of a provisional slip and the counter it may come from, with the slip's
// form: common::ChargeSlipCallValues), the request numbers drawn, and all of
// them stamped on the rows written, among them the rows the program wrote
// itself under a provisional value (NoteProvisional: a stock card's
// reference). The stamp answers with the slips drawn.
QString NumbersAtEnd(int count);
QString NoteProvisional(const QString &table, const QString &column, const QString &provisional);
// The e-mail charge flags (isEmailCharge) of the exams named, pairs of
// revenue code and item code: one read for the whole request.
QString EmailChargeOfItems(const QList<std::pair<QString, QString>> &items);
QString StampNumbers(const QStringList &slipCounters);
// The server's time (serverdate) with the employee's open log-in rows: how
// many (OpenLogins) and the remarks of one (Remarks), in one read.
QString ServerNowAndLoginRemarks(const QString &employeeCode);
// The audit row of a command.
using common::statements::LogUserUpdate;

// File numbers (shared with result entry, common/statements.h): the
// patient's number stored; the section's numbering; the counter advanced; the
// counter advanced only while `number` is its next.
using common::statements::AdvanceFileNoCounter;
using common::statements::AdvanceFileNoCounterIfNext;
using common::statements::FileNoSetup;
using common::statements::FileNumUpdate;
// Who holds a file number of the section: the number, the patient's hospital
// number and names, and its control number.
QString FileNumberHolder(const QString &section, const QString &fileNumber);

// Send for payment and the cash assessment: an assessment line (values 1 to
// 27, then "0", the e-mail flag, the queue number and the client's values 31
// and 32 where it sends them), a doctor-fee line (15 values), the ward
// request and log book marked as sent, the assessment counter advanced and
// read, and the lines already carrying a candidate number.
QString AssessmentEntry(const QStringList &values, const QString &queueNumber, bool emailResult = false,
                        const QStringList &clientTail = {});
QString AssessmentEntryDoctor(const QStringList &values);
QString WardRequestSent(const QString &assessment, const QString &employee, const QString &stayNumber,
                        const QString &code, const QString &requestNum);
QString WardLogBookSent(const QString &assessment, const QString &employee, const QString &stayNumber,
                        const QString &code, const QString &requestNum);
QString AdvanceAssessmentCounter();
QString AssessmentCounter();
QString AssessmentNumberUses(const QString &candidate);

// Company funds and the printed forms.
QString CheckCompanyFund(const QString &registration);
// The company payments saved for an item, and the cancelling line of one.
QString SavedCompanyPayment(const QString &idNum, const QString &refNum, const QString &revenueId,
                            const QString &itemId);
QString CancelCompanyPayment(const QStringList &values);
QString RequestingNurse(const QString &employeeId);
QString EmployeeName(const QString &employeeId);

// What an in-patient save reads before it begins, in one read of one row,
// each part only when asked: the admission's cash-basis flag of
// `flagColumn` (Okey; NULL without a patient row), how many doctors have the
// code `doctorId` (Doctors), how many of the exams `items` (revenue code,
// item code) carry the e-mail charge (EmailCharges), and the server's time
// with the employee's open log-in rows as ServerNowAndLoginRemarks reads
// them (serverdate, OpenLogins, Remarks).
struct InPatientFactsAsked {
    std::optional<QString> flagColumn;
    std::optional<QString> doctorId;
    QList<std::pair<QString, QString>> emailItems;
    std::optional<QString> loginsOfEmployee;
};
QString InPatientSaveFacts(const QString &admission, const InPatientFactsAsked &asked);

} // namespace charges::sql
