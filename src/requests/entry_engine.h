#pragma once
// The exam grid's editing, one engine for both request windows: an editor
// laid over the current cell, every change copied into the cell, Enter
// confirming or moving on to the next unlocked cell (adding a line after the
// last), Escape keeping what was typed, the line recomputed after a price or
// quantity change, a ward line cancelled by double click. The window's
// handlers forward to it; the window is its host.

#include "requests/entry_context.h"

#include <QString>

namespace requests {

class EntryEngine {
public:
    explicit EntryEngine(EntryContext context);

    // The grid's events.
    void EnterCell();
    void LeaveCell();
    void Click();
    // Cancels the current ward line (asks first; only a ward line of the
    // window's own department); the other lines stay.
    void DoubleClick();

    // The entry box's events.
    void EntryChanged(const QString &text);
    void EntryGotFocus();
    // Enter by column, Escape, the column's key rule (0 drops the key).
    void EntryKeyPress(int &keyAscii);
    void EntryKeyDown(int keyCode);

    // The type combo's keys: Enter confirms "Stat" or "Routine".
    void TypeComboKeyPress(int &keyAscii, const QString &comboText);

    // Leave, move to the next editable cell, enter.
    void MoveOn();
    // False when the discharge clearance refused the move.
    bool MoveToNextEditableCell();
    // The current line's amount, its mark-ups and the totals.
    void RecomputeRowAmount();

private:
    EntryContext context_;
};

} // namespace requests
