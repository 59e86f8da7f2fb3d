#pragma once
// Every refusal of a save, made before anything is written or any number is
// drawn: the reason, the doctor, the entries, the quantities, the e-mail
// address, the cash basis, codes typed over, quantities too large, lines
// that cannot be charged.

#include "charges/save_snapshot.h"

#include <QString>

#include <optional>

namespace charges {

enum class CommandKind { Save, SaveAndPrint, SendForPayment };

// A refusal: its message, and what the window does with its controls.
struct Refusal {
    QString message;
    int style = 0; // message-box buttons and icon
    QString title;
    int row = -1, col = -1;      // the cell the entry box opens on, -1 for none
    bool showEmailPanel = false; // the e-mail frame opens
    bool disableGrid = false;    // the grid is disabled (the in-patient reason refusal of Save)
};

// The first refusal, nothing when the request may be saved. Reads the
// database (doctor, cash basis, e-mail charges) but writes nothing.
std::optional<Refusal> CheckBeforeSave(const RequestSnapshot &snapshot, CommandKind command);

} // namespace charges
