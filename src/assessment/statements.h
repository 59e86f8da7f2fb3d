#pragma once
// Every statement of the cash assessment's walk-in patients: the walk-in
// number counter, the registration and the master file's list, load and
// correction. Every value goes in through platform::SqlLiteral, so a name
// with an apostrophe is stored as typed, never an error.

#include "common/statements.h"

#include <QString>

namespace assessment {

// A walk-in patient as the registration stores it.
struct WalkInPatient {
    QString hospNum;
    QString lastName, firstName, middleName;
    QString house, barangay, addressCode;
    QString birthDate;   // as typed
    QString civilStatus; // "0" child .. "5" divorced
    QString age;
    QString sex; // "M" or "F"
};

// A walk-in patient as the master file corrects it.
struct WalkInCorrection {
    QString hospNum;
    QString lastName, firstName, middleName;
    QString birthDate; // "mm/dd/yyyy" or empty
    QString age, sex, civilStatus;
    QString address1, address2, zipCode;
};

namespace sql {

// Takes the counter row for this transaction before it is read, so that a
// workstation drawing at the same moment waits for this one's number.
QString HoldWalkInCounter();
QString WalkInCounter();
QString AdvanceWalkInCounter(const QString &lastOpd, const QString &transNum);
QString CashPatientCount(const QString &hospNum);
QString AddCashPatient(const WalkInPatient &p);
QString ListWalkIn(int mode, const QString &text);
QString LoadWalkIn(const QString &hospNum);
QString UpdateWalkIn(const WalkInCorrection &c);
using common::statements::LogUserUpdate;

// The assessment window: its exam grid, pricing, mark-ups, defaults and file
// numbers.

// The assessment window's entry: the default film of an exam and the
// patient's stored e-mail addresses.
QString DefaultFilm(const QString &examCode, const QString &section);
QString PatientEmailAddresses(const QString &hospNum);

// Saving an assessment, its numbering, charge slips and quotations: the
// lines, readers' fees, e-mail addresses, audit row and the counter are the
// request charges' statements (charges/statements.h); a printed quotation
// is revoked by the status window's RevokeAssessment, transaction "NULL".

// The assessment patient look-up and the status window: lists, revoke and
// reprint.

// The status list: the assessment lines of a section (its own, and those
// filed under it as their department) whose patient name begins with
// `name`, by name and then time; twelve columns (TransNum, Patient Name,
// Code, Description, Assess #, Amount, Status, RevenueID, Trans. Date,
// IDNum, ORNumber, one empty). `day` is the date as text ("MM/dd/yyyy"):
// only that day's lines; empty, every date.
QString AssessmentStatusList(const QString &revenueId, const QString &name, const QString &day);
// The OR numbers of an assessment's lines, in order of their status (an
// unpaid line first).
QString AssessmentReceipts(const QString &refNum);
// Revokes the unpaid lines of an assessment; the server refuses an
// assessment with a paid line, or with nothing left to revoke.
QString RevokeAssessment(const QString &transNum, const QString &refNum, const QString &revenueId);
// The server's reprint of an assessment's slip.
QString AssessmentReprint(const QString &refNum);

} // namespace sql
} // namespace assessment
