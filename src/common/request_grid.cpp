/*
 * Offers the same cell operations over a visible grid and over a table in memory, and describes
 * which column holds what in each request layout. FlexGridCells forwards to the grid and silences
 * its cell events while rows or the current cell change; TableCells keeps its own rows and current
 * position. In both, text access outside the table reads as empty or is dropped. The column maps
 * are built once and shared by reference.
 */
#include "common/request_grid.h"

#include "platform/grid/flexgrid.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace common {

// ---- the window's grid ------------------------------------------------------

namespace {

// Holds the grid's cell events back while the current cell moves.
class QuietMove {
public:
    // The handlers are moved out and the grid is left with empty ones. A handler assigned to the
    // grid during this object's life is lost when the destructor puts the old ones back.
    explicit QuietMove(platform::FlexGrid &grid)
        : grid_(grid), enter_(std::exchange(grid.EnterCell, nullptr)),
          leave_(std::exchange(grid.LeaveCell, nullptr)), change_(std::exchange(grid.RowColChange, nullptr))
    {
    }
    ~QuietMove()
    {
        grid_.EnterCell = std::move(enter_);
        grid_.LeaveCell = std::move(leave_);
        grid_.RowColChange = std::move(change_);
    }
    // A copy would restore the handlers a second time, so copying is ruled out.
    QuietMove(const QuietMove &) = delete;
    QuietMove &operator=(const QuietMove &) = delete;

private:
    platform::FlexGrid &grid_;
    std::function<void()> enter_, leave_, change_;
};

bool inside(int index, int count)
{
    return index >= 0 && index < count;
}

} // namespace

FlexGridCells::FlexGridCells(platform::FlexGrid &grid) : grid_(grid) {}

int FlexGridCells::Rows() const
{
    return grid_.Rows();
}

int FlexGridCells::Cols() const
{
    return grid_.Cols();
}

QString FlexGridCells::Text(int row, int col) const
{
    // Checked here so that a column of -1, as some maps below use, reads as empty and never
    // reaches the grid.
    if (!inside(row, grid_.Rows()) || !inside(col, grid_.Cols())) return {};
    return grid_.TextMatrix(row, col);
}

void FlexGridCells::SetText(int row, int col, const QString &text)
{
    if (!inside(row, grid_.Rows()) || !inside(col, grid_.Cols())) return;
    grid_.SetTextMatrix(row, col, text);
}

void FlexGridCells::AddRow()
{
    // Restores the handlers when the function ends, even if the grid call throws.
    QuietMove quiet(grid_);
    grid_.SetRows(grid_.Rows() + 1);
}

void FlexGridCells::RemoveRow(int row)
{
    QuietMove quiet(grid_);
    grid_.RemoveItem(row);
}

int FlexGridCells::Row() const
{
    return grid_.Row();
}

int FlexGridCells::Col() const
{
    return grid_.Col();
}

void FlexGridCells::SetRow(int row)
{
    QuietMove quiet(grid_);
    grid_.SetRow(row);
}

void FlexGridCells::SetCol(int col)
{
    QuietMove quiet(grid_);
    grid_.SetCol(col);
}

// ---- cells in memory -------------------------------------------------------

TableCells::TableCells(int rows, int cols) : cols_(std::max(cols, 1))
{
    // There is at least one row and one column: asking for 0 by 0 gives a single empty cell. Every
    // row is cols_ wide, which Text and SetText rely on when they check only against cols_.
    cells_.assign(static_cast<size_t>(std::max(rows, 1)), std::vector<QString>(static_cast<size_t>(cols_)));
}

int TableCells::Rows() const
{
    return static_cast<int>(cells_.size());
}

int TableCells::Cols() const
{
    return cols_;
}

QString TableCells::Text(int row, int col) const
{
    if (!inside(row, Rows()) || !inside(col, cols_)) return {};
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TableCells::SetText(int row, int col, const QString &text)
{
    if (!inside(row, Rows()) || !inside(col, cols_)) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

void TableCells::AddRow()
{
    // Builds a row of cols_ empty strings, keeping the table rectangular.
    cells_.emplace_back(static_cast<size_t>(cols_));
}

void TableCells::RemoveRow(int row)
{
    // The header row stays, as the grid's fixed row does.
    if (row < 1 || row >= Rows()) return;
    cells_.erase(cells_.begin() + row);
    // Keeps the current row inside the table. With five rows and row 4 current, removing one
    // leaves four, and min(4, 3) moves it to row 3.
    row_ = std::min(row_, Rows() - 1);
}

void TableCells::SetRow(int row)
{
    // An index outside the table is ignored and the current row stays where it was.
    if (inside(row, Rows())) row_ = row;
}

void TableCells::SetCol(int col)
{
    if (inside(col, cols_)) col_ = col;
}

// ---- column maps -----------------------------------------------------------

const GridColumns &InPatientColumns()
{
    // The lambda runs on the first call only, and the reference returned stays valid until the
    // program ends. Fields not assigned keep the defaults of GridColumns.
    static const GridColumns columns = [] {
        GridColumns c;
        c.kind = RequestKind::InPatient;
        // Columns count from 0, so 44 makes perPush at 43 the last one; count must grow with any
        // column added after it.
        c.count = 44;
        c.limit = 22;
        c.beyond = 23;
        c.company = 24;
        c.stat = 25;
        c.er = 26;
        c.holiday = 27;
        c.statFlag = 28;
        c.lineRequestRef = 29;
        c.push = 41;
        c.pushDoctor = 42;
        c.perPush = 43;
        return c;
    }();
    return columns;
}

const GridColumns &OutPatientColumns()
{
    static const GridColumns columns = [] {
        GridColumns c;
        c.kind = RequestKind::OutPatient;
        c.count = 43;
        // Sits at 22, where the inpatient layout has limit, so limit to statFlag each lie one
        // column further right than there: statFlag is 29 instead of 28.
        c.lineRequestRef = 22;
        c.limit = 23;
        c.beyond = 24;
        c.company = 25;
        c.stat = 26;
        c.er = 27;
        c.holiday = 28;
        c.statFlag = 29;
        c.discount = 41;
        c.net = 42;
        return c;
    }();
    return columns;
}

const GridColumns &ReceivableColumns()
{
    static const GridColumns columns = [] {
        GridColumns c;
        c.kind = RequestKind::OutPatient; // a billed patient's charges, mark-ups per unit
        c.count = 34;
        c.limit = 23;
        c.beyond = 24;
        c.company = 25;
        c.stat = 26;
        c.er = 27;
        c.holiday = 28;
        c.statFlag = 29;
        // These fields are -1 in this layout, and both cell classes refuse that index, so reading
        // them gives an empty text and writing does nothing.
        c.reader = c.readerName = c.readerFee = c.pf = c.pfName = c.pfFee = -1;
        c.type = -1;
        return c;
    }();
    return columns;
}

const GridColumns &AssessmentColumns()
{
    static const GridColumns columns = [] {
        GridColumns c;
        c.kind = RequestKind::OutPatient; // a cash patient's charges, mark-ups per unit
        c.count = 29;
        // This layout numbers many of its columns for itself, so an index taken from another map
        // would reach the wrong cell. Its 29 columns end with readerFee at 28.
        c.regular = 7;
        c.portable = 8;
        c.classification = 9;
        c.canEdit = 10;
        c.location = 11;
        c.film = 12;
        c.film1 = 13;
        c.fixRate = -1;
        c.inventoryCode = -1;
        c.limit = 20;
        c.beyond = 21;
        c.company = 22;
        c.stat = 23;
        c.er = 24;
        c.holiday = 25;
        c.reader = 26;
        c.readerName = 27;
        c.readerFee = 28;
        c.pf = -1;
        c.pfName = -1;
        c.pfFee = -1;
        c.type = -1;
        return c;
    }();
    return columns;
}

const GridColumns &ColumnsOf(RequestKind kind)
{
    // Yields only the two request layouts. The receivable and assessment maps also carry the
    // OutPatient kind, so they must be asked for by their own functions.
    return kind == RequestKind::InPatient ? InPatientColumns() : OutPatientColumns();
}

} // namespace common
