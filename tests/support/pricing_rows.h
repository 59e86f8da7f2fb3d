#pragma once
// Rows the pricing and mark-up tests put on a fresh server (ProgramTest):
// price-list rates per class, rooms and their classes, HMO and company
// patients, special HMO rates, mark-up set-ups and options, holidays. Each
// builder takes the fixture's connection:
//
//   rows::addListingRates(*db, ...);

#include "platform/database/database.h"

namespace rows {
} // namespace rows
