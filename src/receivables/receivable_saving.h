#pragma once
// Saving a late charge. The window gives a copy of what it holds (the
// patient header and the exam grid's lines, in the out-patient grid's
// columns); the checks refuse what cannot be charged before anything is
// drawn, and the save writes the charge slip's number, one statement per
// line, the stock cards, the billing's closing update and the audit row in
// one transaction: a failure keeps nothing, so saving again never charges
// twice.
//
// The window's Save and Save/Print call
//     receivables::LateCharge r = <the window's copy of itself>;
//     const auto outcome = receivables::RunReceivableCommand(r, charges::CommandKind::Save, ports);
// and then apply `outcome.refusal` or unload when `outcome.closeWindow`.

#include "charges/request_saver.h"
#include "charges/save_checks.h"
#include "charges/save_snapshot.h"
#include "common/request_grid.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace receivables {

// The late-charge window's contents when the clerk saves: its header boxes
// and the exam grid's lines as they stand.
struct LateCharge {
    QString idNum;   // the admission or registration number box, as typed
    QString hospNum; // as typed
    QString admNo;   // the second patient-number box
    QString roomNo;
    QString sname, fname, mname, age;
    QString doctorId, doctor;
    QString reason, surgical;
    // The company or guarantor's account, its class and the room class.
    QString account, companyClassId, roomClassId;
    int portable = 0; // the Portable box: 0 or 1
    // The additional-information boxes (never shown in this window: empty).
    QString media, creatinine, ekg, oximeter, particular, relevant, precaution;
    std::vector<charges::SaveLine> lines;
};

// The exam grid's lines 1 to the last, read from the late-charge grid's
// columns (the out-patient grid's 1 to 33).
std::vector<charges::SaveLine> ReceivableLines(const common::GridCells &grid);

// A line that would be charged as an admission's (the number ends in a
// digit, as typed) and a doctor line charged as one (the number trimmed).
bool ChargedAsAdmission(const QString &idNum);
bool DoctorLineOfAdmission(const QString &idNum);

// The saving's own checks, before a number is drawn: a request with no
// exam, a coded line without an amount, and a coded line that nothing would
// charge (another section's exam, an RD or SN doctor line, a supply without
// a stock location). `currentSection` is the section current at the save.
std::optional<charges::Refusal> CheckReceivable(const LateCharge &request, const QString &currentSection);

// Saves a checked request in one transaction with the audit row `auditText`
// (written as it stands); nothing is shown.
charges::SaveOutcome SaveReceivable(const LateCharge &request, const QString &auditText);

// The exam's supplies on the stock card under `reference`: every listed
// supply of `examCode` with a code (a blanked row is skipped), its
// inventory code or central supply's ("CS"). No step of the window runs it:
// a late charge posts its supplies as lines of the grid.
void SaveSupplies(const LateCharge &request, const std::vector<charges::SupplyRow> &supplies,
                  const QString &reference, const QString &examCode);

// What the window supplies: its GetDiagnosis (refills the reason of the
// copy from the patient's record; run before the reason is checked), and
// the printing of a saved request (none: the section's forms, Save/Print).
struct ReceivablePorts {
    std::function<void(LateCharge &)> getDiagnosis;
    std::function<void(const LateCharge &, const QString &slip)> print;
};

struct ReceivableOutcome {
    bool saved = false;
    bool closeWindow = false;
    QString slip;
    // What the window shows of a refusal (its message is already shown);
    // a cell with row -1 is on the grid's current row.
    std::optional<charges::Refusal> refusal;
    // The forms of a saved request could not be printed (already told).
    QString printError;
    // The connection went as the request was committed and whether it was
    // kept is still not known: the window offers no Save again.
    bool endUnknown = false;
};

// Save (CommandKind::Save) or Save/Print (CommandKind::SaveAndPrint), with
// every message shown here.
ReceivableOutcome RunReceivableCommand(LateCharge request, charges::CommandKind command,
                                       const ReceivablePorts &ports);

} // namespace receivables
