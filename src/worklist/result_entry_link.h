#pragma once
// The worklist's way to the result-entry window, which lives in a folder
// above it: the program installs the opener at start-up (app/hooks.cpp).
//
//   worklist::ResultEntryOpener() = [](const worklist::ResultEntryRequest &r) {
//       auto *w = platform::NewForm<frmResultEntry>();
//       w->propRequestnum = r.propRequestnum; ...             // the six properties
//       w->Show();
//       return true;                                          // false: nothing opened
//   };
//
// While no opener is installed, Select says "This command is not available
// yet." and leaves the request unheld. After result entry saves a result the
// program calls worklist::ResultSaved(), which searches the worklist again
// when the user keeps auto-search on.

#include <QString>

#include <functional>

namespace worklist {

// What a new result-entry window is given for the row picked, under the
// names it knows them by.
struct ResultEntryRequest {
    QString propRequestnum;    // the Accession# cell
    QString propRevenueID;     // the row's section
    QString propGType;         // the current section's group, after the switch
    QString PropHospNum;       // the Hosp No cell
    QString PropRequestStatus; // the Status cell as it stands
    QString PropProcedureDate; // mm/dd/yyyy from the image list's yyyymmdd, else the cell
    // The employee code the request was marked with for this window ("" when
    // the hold is not in use); the window frees its mark with it on closing
    // (common::ReleaseRequestHold).
    QString heldBy;
};

// Opens one new result-entry window; true when it opened.
using ResultEntryOpenerFn = std::function<bool(const ResultEntryRequest &)>;
ResultEntryOpenerFn &ResultEntryOpener();

// After a result-entry save: the worklist searches again when it is open and
// the auto-search preference is on.
void ResultSaved();

// The ward-request window the worklist's pending button opens (modal); empty
// until the program installs it, and the button says "This command is not
// available yet." meanwhile.
std::function<void()> &NursingRequestWindow();

} // namespace worklist
