#pragma once
// What the request windows call outside request entry, as function objects
// bound to the program's own (saving, forms, send for payment) and to the
// windows of other folders (scheduling, fund details), which the program
// installs at start-up; one not installed answers "This command is not
// available yet.". A test swaps what it needs.

#include "charges/save_command.h"
#include "charges/save_snapshot.h"
#include "requests/side_panels.h"

#include <functional>

namespace requests {

struct RequestServices {
    // Save and Save&Print.
    std::function<charges::CommandOutcome(const charges::RequestSnapshot &, charges::CommandKind)> save;
    std::function<charges::CommandOutcome(const charges::RequestSnapshot &)> sendForPayment;
    // The scheduling window for the patient and the first exam line.
    std::function<void(const ScheduleHandOver &)> scheduleExam;
    // The fund details of the registration.
    std::function<void(const QString &hospNum, const QString &idNum)> fundDetails;
    // The fund-viewing window of the in-patient.
    std::function<void()> fundViewing;
};

// The program's services.
RequestServices &Services();
// Back to the program's own (the end of a test).
void ResetServices();

} // namespace requests
