#pragma once
// The count grid every film window edits: an entry box laid over the current
// count cell, moved up and down the column by the arrow keys and Enter, and
// the grid laid out from a FilmGridLayout. The window keeps the grid and the
// box as its own controls and hands them here once at design time.
//
//   masters::FilmCountEditor::Attach(*grdTable, *txtEntry);
//   masters::LayOutFilmGrid(*grdTable, layout);
//   auto counts = masters::ReadGridCounts(*grdTable, 2, refusal);

#include "masters/film_record.h"

#include <QString>

#include <optional>

namespace platform {
class FlexGrid;
class TextBox;
} // namespace platform

namespace masters {

namespace FilmCountEditor {
// Wires the grid's click, enter and leave cell, and the box's change, focus
// and keys.
void Attach(platform::FlexGrid &grid, platform::TextBox &entry);
} // namespace FilmCountEditor

// Clears the grid and lays it out: a heading row, the layout's rows, two
// fixed columns and `columns` in all.
void LayOutFilmGrid(platform::FlexGrid &grid, const FilmGridLayout &layout, int columns);

// The counts of a column's rows 1 to 8 (0 past the grid's rows); nothing when
// a cell holds a number no count can hold, with the message that says which
// row in `refusal`.
std::optional<FilmCounts8> ReadGridCounts(const platform::FlexGrid &grid, int column, QString &refusal);
// True when a row 1 to 8 of the column holds a number above 0 (unrounded).
bool AnyCountAboveZero(const platform::FlexGrid &grid, int column);

} // namespace masters
