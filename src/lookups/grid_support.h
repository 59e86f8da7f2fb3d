#pragma once
// What several pick lists do to their grids: sort by a clicked header, and
// the tick pictures of lists whose rows are ticked.

#include "platform/forms/controls.h"
#include "platform/grid/flexgrid.h"

#include <functional>

#include <QPixmap>

namespace lookups {

// Sorts the data rows by the column: ascending on the first click of a
// column, the opposite of the last order on the next; the header of the
// sorted column carries "> " or "< ". The last column and order are shared
// by every grid. A failure shows "There was a problem sorting the list. ".
void SortGridColumn(int Col, platform::FlexGrid &Grid);
// Forgets the last sort (tests; a new run).
void ResetGridSort();

// The keyboard and mouse of a pick list: a double-click or Enter on the grid
// picks the current row while the Select button allows it, and the Select
// button picks it too.
void PickFromGrid(platform::FlexGrid &grid, platform::CommandButton &select, std::function<void()> pick);

// The patient lists' grid: the current cell is emphasised while the grid
// has it (`emphasize`), and Up or Page Up on the first data row, pressed
// once more after the row was reached, returns to the search box. `counter`
// is the window's own, reset at each showing.
void WireTopRowEscape(platform::FlexGrid &grid, platform::TextBox &search, int &counter,
                      std::function<void(bool)> emphasize);

// Back colour of the current cell of a patient list: the window's tool-tip
// colour while emphasised, else its window colour.
void EmphasizeCell(platform::FlexGrid &grid, const QWidget &window, bool high);

// A search box's typed letter in upper case (KeyAscii is changed in place).
void UpperCaseTyped(int &KeyAscii);

// The ticked and unticked pictures of a row.
QPixmap TickedPicture();
QPixmap UntickedPicture();

} // namespace lookups
