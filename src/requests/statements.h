#pragma once
// Every statement the request windows send (request entry: the header, the
// exam grid, supplies, doctors, e-mail panel), one function per statement.
// Each value goes in through the quoting helper; where a statement trims a
// value or turns its apostrophes into backticks, the function does so.
//
// The statements of pricing and of the mark-ups and saving are in
// pricing/statements.h and charges/statements.h; the section's set-up row
// (read before a code is confirmed) is charges::sql::SectionSetupRow.

#include <QString>

namespace requests::sql {

// The patient's pending ward requests in the section, laid out as the exam
// grid of the window the stay number belongs to; `item` "" for every item
// (numbered setting 31), else the one exam.
QString NurseRequestByIdNum(const QString &idNum, const QString &section, const QString &item);
// The patient's booked schedules in the section, laid out as the exam grid.
QString SchedRequestByIdNum(const QString &idNum, const QString &section);

// The reason the ward gave for the admission's ward request.
QString InPatientWardReason(const QString &section, const QString &idNum, const QString &requestNum);
// The reason the ward gave for the registration: the latest of its ward
// requests in the section, so the same request gives the same reason each
// time.
QString OutPatientWardReason(const QString &section, const QString &idNum);

// The patient's history: admission diagnosis, chief complaint, imaging and
// surgical reason. The reason and history the window holds go in trimmed,
// apostrophes as backticks.
QString BriefHistory(const QString &number, const QString &reason, const QString &history);

// Revokes the patient's pending ward request of the item in the section
// (code and stay number trimmed).
QString RevokeWardRequest(const QString &section, const QString &code, const QString &stayNumber);

// Whether the admission is cleared for discharge in the department.
QString CheckClearance(const QString &admission, const QString &department);

// The supplies an exam of the section uses.
QString BuildSupplies(const QString &section, const QString &examCode);

// The technologists whose names match the text.
QString SelectRadTech(const QString &text);

// The admission's cash-basis flag (`Okey`) for a section: `flagColumn` is
// the section's flag column of patient_data..tbpatient2 ("OkeyXRay" ...), ""
// for a section without one (the flag is then always '1').
QString CashBasisFlag(const QString &admission, const QString &flagColumn);

// Whether the registration is foundation-sponsored (`Merovin`).
QString MerovinPatient(const QString &registration);

// The requests of a charge slip (or slip number) in the section the number
// names, with whether each exam carries the e-mail service fee. The number
// is trimmed.
QString EmailChargeSlipRequests(const QString &slip);

} // namespace requests::sql
