#pragma once
// The request windows' Save and Save&Print: the checks, the administrator
// gate, the save, the audit row, then (after the commit) the printing and the
// window's closing. Every message is shown here; the outcome tells the
// window what to do with its controls.

#include "charges/request_saver.h"
#include "charges/save_checks.h"

#include <QString>

#include <optional>

namespace charges {

struct CommandOutcome {
    bool saved = false;
    bool closeWindow = false;
    QString number;                 // the slip (or assessment number) the request was saved under
    std::optional<Refusal> refusal; // what the window shows of a refusal (its message is already shown)
};

// Save (CommandKind::Save) or Save&Print (CommandKind::SaveAndPrint).
CommandOutcome RunSaveCommand(const RequestSnapshot &snapshot, CommandKind command, SavePorts &ports);

} // namespace charges
