#pragma once
// The request windows' Save and Save&Print: the checks, the administrator
// gate, the save with its audit row (one transaction), then, after the
// commit, the fund details, the printing, the action remark and the
// window's closing. Every message is shown here; the outcome tells the
// window what to do with its controls.
//
// The window takes a snapshot of itself and calls
//     const auto outcome = charges::RunSaveCommand(snapshot, charges::CommandKind::Save, ports);
// with `ports.getDiagnosis` bound to its GetDiagnosis; then it applies
// `outcome.refusal` (focus, entry box, e-mail frame, grid, file number) or
// unloads itself when `outcome.closeWindow`.

#include "charges/request_saver.h"
#include "charges/save_checks.h"

#include <QString>

#include <functional>
#include <optional>

namespace charges {

// How one window's command differs from the others': the four of them as
// data (in-patient and out-patient, Save and Save&Print).
struct CommandStyle {
    QString auditText;   // "SAVE IN-PATIENT REQUEST; HOSPNUM:" ...
    QString remark;      // the action remark after the save ("" for none)
    bool prints = false; // Save&Print
    bool remarkAfterPrinting = false;
    // At BEX the in-patient Save&Print asks no re-identification of a user
    // whose employee code has six characters.
    bool gateSparesSixCharacterCodesAtBEX = false;
};
const CommandStyle &StyleOf(common::RequestKind kind, CommandKind command);

struct CommandOutcome {
    bool saved = false;
    bool closeWindow = false;
    QString number;                 // the slip (or assessment number) the request was saved under
    QString readerFeeSlip;          // the out-patient reader's fee slip, when one was drawn
    std::optional<Refusal> refusal; // what the window shows of a refusal (its message is already shown)
    // The connection went as the save was committed and whether it was
    // kept is still not known: the window offers no Save again.
    bool endUnknown = false;
};

// Save (CommandKind::Save) or Save&Print (CommandKind::SaveAndPrint).
CommandOutcome RunSaveCommand(const RequestSnapshot &snapshot, CommandKind command, SavePorts &ports);

// Runs one step that comes after a request is committed (printing, the fund
// window, a remark): an error it raises is caught and its description given
// back, so the command still ends as a saved one; nullopt when it went
// through.
std::optional<QString> AfterCommit(const std::function<void()> &step);
// What the clerk is told when the forms of a committed request (saved under
// a charge slip, or sent for payment under an assessment number) failed to
// print.
QString PrintingFailedMessage(bool sentForPayment, const QString &number, const QString &error);

// Shows a refusal's message as it asks.
void ShowRefusal(const Refusal &refusal);

// A save whose connection went as it was committed (lostAtCommit): its mark
// is read on a new connection, again as long as the clerk asks while the
// server is out of reach, and the clerk is told what it said ("Saved as
// slip C101X", "Not saved"). Afterwards `outcome.saved` holds what was
// found, or `outcome.endUnknown` when the clerk gave up first. `what` names
// the thing saved ("request"), `numberName` its number ("slip"). A save
// whose commit the disk refused part of with no later commit reaching it
// (`endUnknown` without `lostAtCommit`) is told in FailureMessage's words,
// that whether it was saved is not known.
void LearnEndAfterLoss(SaveOutcome &outcome, const QString &what, const QString &numberName);

} // namespace charges
