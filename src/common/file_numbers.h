#pragma once
// Film file numbers: each patient's films go into a folder with a number per
// section, drawn from the section's counter (Radiology..Sp_RadioFileNoSetup:
// the last number given and a prefix). The request windows and result entry
// share these rules; each window keeps its own buttons and messages.
//
//     auto next = common::NextFileNumber("XR", {isHmo, isFoundation});   // "RF42"
//     if (common::StoreDrawnFileNumber("XR", *next, hospNum, names) ==
//         common::DrawnNumber::TakenMeanwhile) ... propose the next one ...
//
// Numbers are wide integers: a counter past 32767 goes on counting.

#include <QString>

#include <optional>

namespace common {

// The patient's classes that put a set-up prefix before the number.
struct FileNumberPrefixes {
    bool hmo = false;        // SetupHMOFileNum
    bool foundation = false; // SetupMerovinFileNum, before the HMO prefix
    bool cash = false;       // SetupCashFileNum, before every other prefix (cash assessment)
};

// The section's next number: the foundation prefix, the HMO prefix, the
// counter's prefix, then the first value past the counter whose number no
// patient holds in the section. Nothing when the section has no numbering
// set-up row. The counter is not moved.
std::optional<QString> NextFileNumber(const QString &section, FileNumberPrefixes prefixes = {});

struct FileNumberPatient {
    QString hospNum, last, first, middle;
};

// A number the user typed or picked: stored for the patient and the counter
// advanced, in one transaction. A blank number is stored as empty and moves
// no counter.
void StoreFileNumber(const QString &section, const QString &number, const FileNumberPatient &patient);

enum class DrawnNumber { Stored, TakenMeanwhile };
// A number NextFileNumber drew: the counter moves on to it only while it is
// still the next one (the first past the counter that nobody holds), and the
// patient gets it in the same transaction; when another workstation took it
// meanwhile nothing is stored.
DrawnNumber StoreDrawnFileNumber(const QString &section, const QString &number,
                                 const FileNumberPatient &patient);

// The counter step of a drawn number alone, for a save that runs its own
// transaction: true when the counter moved on to `number`.
bool TakeDrawnFileNumber(const QString &section, const QString &number);

} // namespace common
