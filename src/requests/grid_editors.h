#pragma once
// Before the exam grid's editors (the entry box, the film button, the type
// combo) are hidden as the grid's cell is left: an editor hidden while it
// holds the focus would hand it on to the next control of the window's tab
// order (the film folder's number box, under the grid). That box's GotFocus
// would run, and its Validate when the next cell's editor takes the focus
// back, though the clerk never went there: the number's check, a question
// to the server at every step of the grid. The editor gives the focus back
// to the grid first, as the clerk stepping from cell to cell stays in it.

#include <initializer_list>

class QWidget;

namespace requests {

void KeepFocusInGrid(QWidget &grid, std::initializer_list<const QWidget *> editors);

} // namespace requests
