#pragma once
// The exam grid's editing, one engine for both request windows: an editor
// laid over the current cell, every change copied into the cell, Enter
// confirming or moving on to the next unlocked cell (adding a line after the
// last), Escape keeping what was typed (or, where the window asks it,
// confirming it as Enter would), the line recomputed after a price or
// quantity change, a ward line cancelled by double click. The window's
// handlers forward to it; the window is its host.
//
//   grdTable->Click = [this] { engine_->Click(); };
//   txtEntry->Change = [this] { engine_->EntryChanged(txtEntry->Text()); };
//   txtEntry->KeyPress = [this](int &k) { engine_->EntryKeyPress(k); };
//   cmbType->KeyPress = [this](int &k) { engine_->TypeComboKeyPress(k, cmbType->Text()); };
//   cmdFilm->Click = [this] { engine_->FilmClick(); };
//
// Moving the current cell through the session's grid raises none of the
// grid's cell events: the engine places and hides the editors itself, once
// per move.

#include "requests/entry_context.h"

#include <QString>

namespace requests {

class EntryEngine {
public:
    explicit EntryEngine(EntryContext context);

    EntryContext &Context() { return context_; }

    // The grid's events.
    void EnterCell();
    void LeaveCell();
    void Click();
    // Cancels the current ward line (asks first; only a line a ward's
    // request brought in): the ward's request of that exam is revoked and
    // the line and its supplies leave the grid; the other lines stay.
    void DoubleClick();

    // The entry box's events.
    void EntryChanged(const QString &text);
    // The box got the focus back from elsewhere; the focus the engine gives
    // it when placing it is handled by EnterCell.
    void EntryGotFocus();
    // Enter by column, Escape, the column's key rule (0 drops the key).
    void EntryKeyPress(int &keyAscii);
    // Nothing: the stock check of a supply's quantity runs with Enter's key
    // press.
    void EntryKeyDown(int keyCode);

    // The type combo's keys: Enter confirms "Stat" or "Routine".
    void TypeComboKeyPress(int &keyAscii, const QString &comboText);

    // The film button: the line's film counts through the films window,
    // then on.
    void FilmClick();

    // The cell under the entry box was left without Enter (a click
    // elsewhere, Save): what the clerk typed there is confirmed as Enter
    // confirms it, without moving on; the editors go. Nothing when nothing
    // was typed since the box was placed.
    void ConfirmOnLeave();

    // Leave, move to the next editable cell, enter.
    void MoveOn();
    // False when the discharge clearance refused the move.
    bool MoveToNextEditableCell();
    // The current line's amount, its mark-ups and the totals.
    void RecomputeRowAmount();
    // The same for a given line.
    void RecomputeLine(int row);
    // Every line's amount from its price and quantity, the mark-ups and the
    // totals: what saving works from.
    void RecomputeLines();

private:
    // One entry into the current cell; true when the cell is to be passed
    // by (the caller moves on).
    bool enterOnce();
    // Whether the focus rules pass the current cell by (reader and
    // professional-fee cells of another section's line or without a doctor,
    // an amount that cannot be typed).
    bool passedByOnFocus() const;
    void enterKey();
    // A quantity the charge rows cannot hold: told, and kept in its cell
    // for Enter, given back for a cell left.
    void refuseQuantity(int row, int col);
    // Amount, discount and net amount of a line from its price and quantity.
    void recomputeCells(int row);
    void computeTotal();
    bool isCurrentSection(int row) const;

    EntryContext context_;
    bool placing_ = false;
    // The cell the entry box was last placed on, and whether the clerk has
    // typed there since (what Enter has not yet confirmed).
    int placedRow_ = -1, placedCol_ = -1;
    bool typed_ = false;
    // What the cell held when the box was placed on it: what a refused cell
    // gets back.
    QString placedText_;
    // Enter's handling is running: the box's changes are the engine's own.
    bool confirming_ = false;
    // A left cell is being confirmed: nothing moves and no editor is placed.
    bool leaving_ = false;
};

} // namespace requests
