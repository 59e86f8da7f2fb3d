#pragma once
// What the exam grid's engine asks of the window it works in: placing the
// editors over a cell, the entry box's text, the save buttons, the header's
// numbers. Both request windows implement it; tests use a recording host.
//
// The engine writes the grid's cells itself (through the session's grid) and
// runs the entry box's focus rules itself right after placing it: the
// window's txtEntry_GotFocus forwards to EntryEngine::EntryGotFocus, which
// ignores the focus the placing itself gives.

#include <QString>

namespace requests {

class EntryHost {
public:
    virtual ~EntryHost() = default;
    // Lays the entry box over the cell with the text, shows it and focuses it.
    virtual void PlaceEntryBox(int row, int col, const QString &text) = 0;
    // Lays the type combo over the cell showing "Stat" or "Routine".
    virtual void PlaceTypeCombo(int row, int col, const QString &type) = 0;
    // Lays the film button over the cell.
    virtual void PlaceFilmButton(int row, int col) = 0;
    // Hides the entry box, the film button and the type combo, in this order.
    virtual void HideEditors() = 0;
    virtual QString EntryText() const = 0;
    // The entry box's text. The engine writes the cell as well, so the box's
    // change reaching EntryChanged again changes nothing.
    virtual void SetEntryText(const QString &text) = 0;
    // A column's width on the window's grid (the contrast-push columns show
    // only while a contrast exam's line is entered).
    virtual void SetColumnWidth(int col, double twips) = 0;
    // Save and Save&Print.
    virtual void SetSaveCommandsEnabled(bool enabled) = 0;
    // Whether the grid takes editing (a scheduled request's grid does not).
    virtual bool GridEnabled() const = 0;
    // The admission or registration number, and the room.
    virtual QString StayNumber() const = 0;
    virtual QString RoomNumber() const = 0;
    // The out-patient's free-exam counter label: shown with the caption.
    virtual void ShowChargeCount(const QString &caption) = 0;
    // Lets pending window events run.
    virtual void ProcessPendingEvents() = 0;
    // A revoked ward line has left the grid.
    virtual void LineRemoved(int row) = 0;
};

} // namespace requests
