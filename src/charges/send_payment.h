#pragma once
// Send for Payment: a ward request goes to the cashier as an unpaid cash
// assessment under a new assessment number instead of being charged; its
// ward lines are marked as sent, its forms printed under that number.

#include "charges/save_command.h"

namespace charges {

// Asks first; refuses an empty grid; one transaction.
CommandOutcome SendForPayment(const RequestSnapshot &snapshot, SavePorts &ports);

} // namespace charges
