/*
 * Turns the exam grid into SaveLine records holding the cells' text, unconverted and unchecked;
 * receiptItem, like the confirmed codes, is not read from the grid and stays empty here.
 */
#include "charges/save_snapshot.h"

namespace charges {

std::vector<SaveLine> SnapshotLines(const common::GridCells &grid, const common::GridColumns &c)
{
    std::vector<SaveLine> lines;
    // Row 0 is skipped, and blank rows are kept, so lines[0] has row 1; a grid of one row or none
    // gives an empty list.
    for (int row = 1; row < grid.Rows(); ++row) {
        auto cell = [&grid, row](int col) { return grid.Text(row, col); };
        SaveLine line;
        line.row = row;
        line.department = cell(c.department);
        line.code = cell(c.code);
        line.exam = cell(c.exam);
        line.quantity = cell(c.quantity);
        line.amount = cell(c.amount);
        line.classification = cell(c.classification);
        line.regularPrice = cell(c.regular);
        // The seven film columns must stay adjacent in the grid: with film1 at 10, columns 10 to
        // 16 are read.
        for (int i = 0; i < 7; ++i)
            line.film[static_cast<size_t>(i)] = cell(c.film1 + i);
        line.location = cell(c.location);
        line.inventoryCode = cell(c.inventoryCode);
        line.lineRequestRef = cell(c.lineRequestRef);
        line.reader = cell(c.reader);
        line.readerFee = cell(c.readerFee);
        line.pf = cell(c.pf);
        line.pfFee = cell(c.pfFee);
        line.type = cell(c.type);
        line.statFlag = cell(c.statFlag);
        line.push = cell(c.push);
        line.pushDoctor = cell(c.pushDoctor);
        line.perPush = cell(c.perPush);
        line.discount = cell(c.discount);
        line.net = cell(c.net);
        lines.push_back(line);
    }
    return lines;
}

} // namespace charges
