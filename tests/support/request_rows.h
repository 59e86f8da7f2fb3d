#pragma once
// Rows the request-window tests put on a fresh server (ProgramTest): ward
// requests, schedules, histories, clearances, the cash basis of an
// admission. Each builder takes the fixture's connection:
//
//   rows::addWardRequest(*db, ...);

#include "platform/database/database.h"

namespace rows {
} // namespace rows
