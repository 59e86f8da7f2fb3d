#pragma once
// The doctors of an exam line (its reader and its professional-fee doctor),
// and the doctor's fee line of the doctor departments. The code "0" names no
// doctor.

#include "requests/entry_context.h"

#include <QString>

namespace requests {

// The reader of the current line: "0" is none (name emptied, fee "0");
// another code is looked up among the radiologists (a pick list when it
// names several). False, with nothing written, when no doctor was found.
bool SetReaderFromRadiologist(EntryContext &context, const QString &code);
// The same for the professional-fee doctor.
bool SetPFDoctorFromRadiologist(EntryContext &context, const QString &code);

// The current line becomes the fee line of the doctor `code` names in the
// doctor list: code, "<prefix><Last>, <First>", Quantity "1", Price and
// Amount empty for the clerk to type, "Can Edit?" "Y". False, with nothing
// written, when the list gives no doctor.
bool AddProfessionalFeeLine(EntryContext &context, const QString &code);

// The in-patient and out-patient doctor departments (RD, MD, SN, RS): their
// lines carry a doctor's fee whose price the clerk types.
bool IsDoctorDepartment(const QString &department);

} // namespace requests
