#include "requests/duplicates.h"

namespace requests {

bool IsDuplicateLine(const common::GridCells &grid, const common::GridColumns &cols, int row,
                     const QString &department, const QString &code)
{
    const QString wanted = code.trimmed();
    // A line without a code holds nothing another line could repeat.
    if (wanted.isEmpty()) return false;
    const QString section = department.trimmed();
    for (int other = 1; other < grid.Rows(); ++other) {
        if (other == row) continue;
        if (grid.Text(other, cols.code).trimmed() == wanted &&
            grid.Text(other, cols.department).trimmed() == section)
            return true;
    }
    return false;
}

} // namespace requests
