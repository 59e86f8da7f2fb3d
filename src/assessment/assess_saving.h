#pragma once
// Saving a cash assessment, apart from its window: the checks before
// anything is drawn, the assessment number, and the writing of every line,
// the readers' fees, the e-mail addresses and the audit row in one
// transaction.
//
// The window hands what it holds (frmAssess::Entry()) and calls
//     const charges::SaveOutcome saved = assessment::SaveCashAssessment(window.Entry());
// `saved.slip` is the assessment number when saved; a refusal (its message
// already shown) tells the window where the focus goes and whether the
// e-mail frame opens; a failure has rolled everything back, the number
// included.

#include "assessment/assessment_entry.h"
#include "charges/request_saver.h"

#include <QString>

#include <optional>

namespace platform {
class Connection;
}

namespace assessment {

// The patient's name as every line carries it: "Surname, First Middle"
// (each trimmed; a blank middle name leaves the trailing blank).
QString PatientName(const AssessmentEntry &form);

// The checks before a number is drawn, in their order: a name, a line
// with a particular, the requesting doctor ("0" or one on file), then on
// every coded line a code that was looked up and a quantity the charge rows
// hold, and a quantity and an amount other than zero on every line but a
// doctor's. Reads the doctor master; writes nothing.
std::optional<charges::Refusal> CheckAssessment(const AssessmentEntry &form);

// The next assessment number of the current section: the counter of
// BILLING..tbAssessmentNum past every number an assessment already
// carries; at client PENKO the section's out-patient (the out-patient
// option) or in-patient slip counter, as read. Drawn on `db` inside the
// caller's transaction, so the number goes back with it.
QString NextAssessmentNum(platform::Connection &db, PatientType type);

// Whether a line with a code and a department is charged the e-mail
// result fee, as numbered setting 2 asks.
bool ChargesEmailResult(const AssessmentEntry &form);

// What the clerk is told of a save that failed at `step` ("drawing the
// assessment number") with `error`: nothing was saved.
QString SaveFailureText(const QString &step, const QString &error);

// The checks, then in one transaction the number, the e-mail addresses
// (refused without a first address when a line carries the e-mail fee:
// the number goes back), one entry per coded line, one doctor entry per
// line with a reader and a fee, and the audit row. Shows every refusal and
// failure; nothing is kept unless all of it is.
charges::SaveOutcome SaveCashAssessment(const AssessmentEntry &form,
                                        charges::SectionPort *sections = nullptr);

} // namespace assessment
