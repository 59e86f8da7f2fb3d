#pragma once
// Rows and fakes of the saving tests: slip and assessment counters, fund
// companies, a fund service that records its postings, a statement that
// fails at the n-th call. Each builder takes the fixture's connection:
//
//   rows::addAssessmentCounter(*db, 1520);

#include "platform/database/database.h"

namespace rows {
} // namespace rows
