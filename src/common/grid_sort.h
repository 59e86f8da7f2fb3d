#pragma once
// Sorting a grid by a clicked header with a direction mark, keeping a
// window's size, position and state per user, and paging a grid with the
// mouse wheel.

#include <QString>

class QWidget;

namespace platform {
class FlexGrid;
class Form;
} // namespace platform

namespace ModFunc {

// Sorts by the column: a second click on the same column reverses the
// order. The column's header gets "> " (ascending) or "< " (descending);
// the previous mark goes. The last column and order are the program-wide
// SortColumn and SortOrder. A failure is reported and the grid shown again.
void SortGridColumn(int column, platform::FlexGrid &grid);
inline void SortFlexGridColumn(int column, platform::FlexGrid &grid)
{
    SortGridColumn(column, grid);
}

// Placement under the settings application "RIS", one section per caller
// ("frmRequestMaster", "Result Entry", "frmMonitoringSettings"); keys
// Width, Height, Left, Top (twips) and WinState. A stored value is applied
// only when it is greater than 0; a fixed-single window keeps its size.
void RestoreFormPosition(platform::Form &form, const QString &section);
void SaveFormPosition(platform::Form &form, const QString &section);

} // namespace ModFunc

namespace modMouseWheelHook {

// One wheel step: the grid's top row moves by the rows shown completely,
// towards the start (rotation > 0) never above row 1, towards the end never
// past the last row. A grid whose rows all fit does not move.
void ScrollGridByWheel(platform::FlexGrid &grid, int rotation);
inline void ScrollFlexGridByWheel(platform::FlexGrid &grid, int rotation)
{
    ScrollGridByWheel(grid, rotation);
}
inline void ScrollHFlexGridByWheel(platform::FlexGrid &grid, int rotation)
{
    ScrollGridByWheel(grid, rotation);
}
// Whether a point in screen pixels lies in the widget's rectangle, edges
// included.
bool IsPointInWindow(const QWidget &window, int x, int y);
// Makes the wheel page the grid as above instead of scrolling by lines.
// Lives as long as the grid.
void InstallWheelPaging(platform::FlexGrid &grid);

} // namespace modMouseWheelHook
