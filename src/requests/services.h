#pragma once
// What the request windows call outside request entry, as function objects
// bound to the program's own (pricing, mark-ups and totals, saving, forms,
// send for payment, file numbers, company funds) and to the windows that
// arrive with other work (films, scheduling, fund details), which answer
// "This command is not available yet." A test swaps what it needs.

#include "charges/save_command.h"
#include "charges/save_snapshot.h"

#include <functional>

namespace requests {

struct RequestServices {
    // Save and Save&Print.
    std::function<charges::CommandOutcome(const charges::RequestSnapshot &, charges::CommandKind)> save;
    std::function<charges::CommandOutcome(const charges::RequestSnapshot &)> sendForPayment;
    // The scheduling window for the patient and the first exam line.
    std::function<void()> scheduleExam;
    // The fund details of the registration.
    std::function<void(const QString &hospNum, const QString &idNum)> fundDetails;
};

// The program's services.
RequestServices &Services();
// Back to the program's own (the end of a test).
void ResetServices();

} // namespace requests
