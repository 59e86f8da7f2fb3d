#pragma once
// The turnaround targets of one exam of a section: the hours and minutes in
// which its result should be ready for complicated and uncomplicated cases.
//
//   auto t = masters::ReadTurnaroundTargets("XR001", "XR");   // "0"s when none stored
//   masters::SaveTurnaroundTargets({"XR", "XR001", "4", "30", "1", "0", true, "1001"});

#include <QString>

#include <optional>

namespace masters {

struct TurnaroundTargets {
    QString revenueId, itemId;
    QString inHours, inMinutes, outHours, outMinutes; // complicated (In), uncomplicated (Out)
    bool active = true;
    QString employee;
};

// The stored targets of the exam in the section; "0" in each when the exam
// has none stored (Null columns read as empty).
TurnaroundTargets ReadTurnaroundTargets(const QString &itemId, const QString &revenueId);

// The first target that is not a whole number of digits ("" is allowed):
// its caption ("Complicated hours", ...), or nothing when all are good.
std::optional<QString> BadTarget(const TurnaroundTargets &targets);

// Stores the targets in one transaction; a failure stores nothing and
// raises.
void SaveTurnaroundTargets(const TurnaroundTargets &targets);

} // namespace masters
