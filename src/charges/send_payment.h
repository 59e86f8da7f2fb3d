#pragma once
// Send for Payment: a ward request goes to the cashier as an unpaid cash
// assessment under a new assessment number instead of being charged; each
// line's ward request is marked as sent, the forms print under that number.
//
// The nurse-request list shows the window's "Send for Payment" button:
//     if (auto shown = charges::SendForPaymentShown(idNum)) window.cmdSendPayment->SetVisible(*shown);

#include "charges/save_command.h"

#include <optional>

namespace charges {

// Asks first; refuses a grid without exam codes; one transaction with the
// assessment number, every line, the ward marks and the audit row; then the
// forms, the remark, and the window closes.
CommandOutcome SendForPayment(const RequestSnapshot &snapshot, SavePorts &ports);

// The assessment and ward marks alone (the question answered, nothing
// printed), in one transaction: what SendForPayment writes.
SaveOutcome SaveCashAssessment(const RequestSnapshot &snapshot, SavePorts &ports);

// Whether the nurse-request list shows "Send for Payment" for the patient:
// with numbered setting 35 on, shown unless the patient's HMO class is "P";
// with it off, nothing (the button stays as the window loaded it, hidden).
std::optional<bool> SendForPaymentShown(const QString &idNum);

} // namespace charges
