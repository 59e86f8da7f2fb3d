/*
 * Resets a grid to a fixed set of entry lines, so that each benchmark starts from the same
 * contents.
 */
#include "support/priced_lines.h"

namespace benchsupport {

void FillPricedLines(platform::FlexGrid &grid, const common::GridColumns &c, int lines)
{
    // One row more than `lines`, since row 0 is not an entry line. Rows are blanked first, column
    // 0 excepted, to clear what earlier typing left.
    grid.SetRows(lines + 1);
    for (int row = 1; row <= lines; ++row)
        for (int col = 1; col < c.count; ++col)
            grid.SetTextMatrix(row, col, QString());
    for (int row = 1; row < lines; ++row) {
        grid.SetTextMatrix(row, c.department, QStringLiteral("XR"));
        grid.SetTextMatrix(row, c.code, QStringLiteral("XR001"));
        grid.SetTextMatrix(row, c.exam, QStringLiteral("Chest PA"));
        grid.SetTextMatrix(row, c.price, QStringLiteral("350.00"));
        grid.SetTextMatrix(row, c.quantity, QStringLiteral("1"));
        grid.SetTextMatrix(row, c.amount, QStringLiteral("350.00"));
    }
    grid.SetTextMatrix(lines, c.department, QStringLiteral("XR"));
}

} // namespace benchsupport
