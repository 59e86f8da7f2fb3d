#pragma once
// Exam grids in memory for the request-entry tests: empty grids of either
// window's layout and lines filled by column name, and a host that records
// where the engine placed its editors.
//
//   common::TableCells grid = gridcells::Empty(common::RequestKind::InPatient, 3);
//
// Row builders of request entry go here.

#include "common/request_grid.h"

namespace gridcells {

// A grid of the window's column count with `lines` empty lines below the
// header row.
common::TableCells Empty(common::RequestKind kind, int lines);

} // namespace gridcells
