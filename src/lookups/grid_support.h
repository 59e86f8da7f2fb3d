#pragma once
// What several pick lists do to their grids: pick from the grid, the patient
// lists' top-row escape and emphasised cell, and the tick pictures of lists
// whose rows are ticked. Sorting by a clicked header is the program-wide
// ModFunc::SortGridColumn (common/grid_sort.h).

#include "platform/forms/controls.h"
#include "platform/grid/flexgrid.h"

#include <functional>

#include <QPixmap>

namespace lookups {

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

// The search box of a master-file list: letters typed in upper case, Enter
// runs `search`, Down moves to the list's first row.
void WireSearchBox(platform::TextBox &search, platform::FlexGrid &grid, std::function<void()> run);

// The ticked and unticked pictures of a row.
QPixmap TickedPicture();
QPixmap UntickedPicture();

} // namespace lookups
