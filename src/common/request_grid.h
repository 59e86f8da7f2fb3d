#pragma once
// The exam grid of the request windows, as the rules that fill, price, mark
// up, total and save it see it: text cells by line and column, and a map of
// which column holds what in each window's grid.
//
// The in-patient and out-patient grids hold the same things in mostly the
// same places; where they differ (the mark-up columns, the STAT flag, the
// line's request reference, discount and push columns) the rules read the
// column from the map instead of writing a number:
//
//     const common::GridColumns &c = common::OutPatientColumns();
//     if (grid.Text(row, c.statFlag) == "Y") ...
//     grid.SetText(row, c.amount, "1500.00");
//
// A column a window does not have is -1: reading it gives "", writing it
// does nothing.

#include <QString>

#include <vector>

namespace platform {
class FlexGrid;
}

namespace common {

enum class RequestKind { InPatient, OutPatient };

// Row 0 holds the headers; lines are rows 1 to Rows() - 1. Column 0 is the
// row marker. Every cell holds text.
class GridCells {
public:
    virtual ~GridCells() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    // "" for a cell outside the grid.
    virtual QString Text(int row, int col) const = 0;
    // A cell outside the grid is left alone.
    virtual void SetText(int row, int col, const QString &text) = 0;
    // One empty row at the end.
    virtual void AddRow() = 0;
    // Takes a row out (a revoked ward line); the rows below move up.
    virtual void RemoveRow(int row) = 0;
    // The current cell.
    virtual int Row() const = 0;
    virtual int Col() const = 0;
    virtual void SetRow(int row) = 0;
    virtual void SetCol(int col) = 0;
};

// The cells of a window's flex grid. Moving the current cell through these
// cells raises none of the grid's cell events: the rules that move call the
// window's enter and leave handling themselves, once.
class FlexGridCells final : public GridCells {
public:
    explicit FlexGridCells(platform::FlexGrid &grid);
    int Rows() const override;
    int Cols() const override;
    QString Text(int row, int col) const override;
    void SetText(int row, int col, const QString &text) override;
    void AddRow() override;
    void RemoveRow(int row) override;
    int Row() const override;
    int Col() const override;
    void SetRow(int row) override;
    void SetCol(int col) override;

private:
    platform::FlexGrid &grid_;
};

// Cells in memory: for rules run without a window (tests, benchmarks).
class TableCells final : public GridCells {
public:
    // `rows` counts the header row; at least one row and one column.
    TableCells(int rows, int cols);
    int Rows() const override;
    int Cols() const override;
    QString Text(int row, int col) const override;
    void SetText(int row, int col, const QString &text) override;
    void AddRow() override;
    void RemoveRow(int row) override;
    int Row() const override { return row_; }
    int Col() const override { return col_; }
    void SetRow(int row) override;
    void SetCol(int col) override;

private:
    std::vector<std::vector<QString>> cells_;
    int cols_;
    int row_ = 0;
    int col_ = 0;
};

// Which column holds what. -1: the window's grid has no such column.
struct GridColumns {
    RequestKind kind = RequestKind::InPatient;
    int count = 0; // columns of the grid, the row marker included

    int department = 1, code = 2, exam = 3, price = 4, quantity = 5, amount = 6, classification = 7, film = 8,
        canEdit = 9, regular = 10, portable = 11;
    int film1 = 12; // films 1 to 7: film1 .. film1 + 6
    int fixRate = 19, location = 20, inventoryCode = 21;
    // The mark-up amounts of the line.
    int limit = -1, beyond = -1, company = -1, stat = -1, er = -1, holiday = -1;
    // "Y" when the line was confirmed "Stat".
    int statFlag = -1;
    // The in-patient line's ward-request number; the out-patient line's
    // source request reference.
    int lineRequestRef = -1;
    int reader = 34, readerName = 35, readerFee = 36, pf = 37, pfName = 38, pfFee = 39;
    int type = 40; // "Stat", "Routine", or the STAT operator and rate
    int discount = -1, net = -1;
    int push = -1, pushDoctor = -1, perPush = -1;
};

// The in-patient grid: 44 columns; mark-ups 22 to 27, STAT flag 28, ward
// request 29, contrast pushes 41 to 43.
const GridColumns &InPatientColumns();
// The out-patient grid: 43 columns; source reference 22, mark-ups 23 to 28,
// STAT flag 29, discount 41 and net amount 42.
const GridColumns &OutPatientColumns();
const GridColumns &ColumnsOf(RequestKind kind);
// The cash assessment's grid: 29 columns. Department 1, code 2, particular
// 3, price 4, quantity 5, amount 6, regular price 7, portable price 8,
// classification 9, open price ("Y": the clerk may type the price) 10, the
// department's stock location 11, film button 12, films 13 to 19, mark-ups
// 20 to 25, reader 26, reader's name 27, reader's fee 28. No type, STAT
// flag, professional-fee, discount or push columns.
const GridColumns &AssessmentColumns();
// The late-charge (receivable) grid: 34 columns, the out-patient's 1 to 33
// at their places (mark-ups 23 to 28, STAT flag 29); no source reference,
// reader, professional-fee, type, discount or push columns.
const GridColumns &ReceivableColumns();

} // namespace common
