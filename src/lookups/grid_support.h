#pragma once
// What several pick lists do to their grids: sort by a clicked header, and
// the tick pictures of lists whose rows are ticked.

#include "platform/controls.h"
#include "platform/flexgrid.h"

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

// The ticked and unticked pictures of a row.
QPixmap TickedPicture();
QPixmap UntickedPicture();

} // namespace lookups
