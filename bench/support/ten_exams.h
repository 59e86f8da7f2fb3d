#pragma once
// The request the saving benchmarks save: ten X-ray exams, each with its
// reader's fee, and a syringe, for the patient of a row read as
// IDNum, HospNum, LastName, FirstName, RoomID.

#include "charges/request_saver.h"
#include "platform/database/database.h"

namespace benchsupport {

charges::RequestSnapshot TenExams(const platform::Recordset &patient);

} // namespace benchsupport
