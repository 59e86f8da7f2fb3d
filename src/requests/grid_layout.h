#pragma once
// The exam grid's layout and the three per-column tables that drive its
// editing: where the entry box may go (locked), which columns confirm a code
// on Enter (validated) and which keys a column takes (key rule).
//
// The tables describe columns, not lines: a change made while one line is
// current stays in force for the following lines until something changes it
// again, as the clerk has always seen it.

#include "common/request_grid.h"

#include <QString>

#include <vector>

namespace platform {
class FlexGrid;
}

namespace requests {

// Keys a column takes.
enum class KeyRule {
    Any = 0,
    UpperCase = 1,    // letters turned to upper case
    SignedNumber = 2, // only "1234567890.+-"
    Number = 3,       // only "1234567890.+"
};

// The section set-up switches the layout depends on.
struct LayoutSwitches {
    bool film = false;          // SetupFilm
    bool filmStockCard = false; // SetupFilmStockCard
    bool itemReader = false;    // SetupItemReader
    bool itemPF = false;        // SetupItemPF
};
// The current section's switches (common::Prog).
LayoutSwitches CurrentLayoutSwitches();

struct ColumnDesign {
    QString header;
    double width = -1; // twips; -1 leaves the grid's default width
    bool locked = false;
    bool validated = false;
    KeyRule keyRule = KeyRule::Any;
};

struct GridLayout {
    common::RequestKind kind = common::RequestKind::InPatient;
    // One design per column, the row marker (0) included.
    std::vector<ColumnDesign> columns;
    const common::GridColumns *map = nullptr;
    // The late-charge grid's move: a fixed-rate line opens Price, Quantity
    // and Amount, another line shuts Price and Quantity, and a line of
    // another department opens them again.
    bool receivableLocks = false;

    int Cols() const { return static_cast<int>(columns.size()); }
};

// 44 columns.
GridLayout InPatientLayout(const LayoutSwitches &switches);
// 43 columns.
GridLayout OutPatientLayout(const LayoutSwitches &switches);
// 34 columns: the out-patient grid's first 34, without the doctors' and the
// type's columns.
GridLayout ReceivableLayout(const LayoutSwitches &switches);

// The three tables of one opening of a window.
class ColumnRules {
public:
    ColumnRules() = default;
    explicit ColumnRules(const GridLayout &layout);
    // Back to the layout's values (each loading of the window).
    void Reset(const GridLayout &layout);

    bool Locked(int col) const;
    void SetLocked(int col, bool locked);
    bool Validated(int col) const;
    void SetValidated(int col, bool validated);
    KeyRule Rule(int col) const;
    // The key as the column takes it: 0 drops it. Keys below the blank
    // (Enter, Escape, Backspace) pass unchanged.
    int FilterKey(int col, int keyAscii) const;

    // Price, Quantity and Amount adapted to the line being left, before the
    // move to the next cell (fixed-rate lines, "C2" and doctor lines, lines
    // of the current section).
    void AdjustFromLeavingRow(const common::GridCells &grid, int row, const QString &currentRevenueId);

    // Exams may be added to a request the load brought in (a ward, scheduled
    // or paid request, where the set-up allows it): Department, Code and
    // Quantity open, Exam, Price and Amount closed.
    void OpenForAddedLines();

private:
    common::RequestKind kind_ = common::RequestKind::InPatient;
    const common::GridColumns *map_ = nullptr;
    bool receivableLocks_ = false;
    std::vector<bool> locked_, validated_;
    std::vector<KeyRule> rules_;
};

// Keeps the locks of Price, Quantity and Amount for one move: they are put
// back when the guard ends.
class LockGuard {
public:
    explicit LockGuard(ColumnRules &rules);
    ~LockGuard();
    LockGuard(const LockGuard &) = delete;
    LockGuard &operator=(const LockGuard &) = delete;

private:
    ColumnRules &rules_;
    bool price_, quantity_, amount_;
};

// Columns, headers and widths onto the window's grid. The in-patient grid
// keeps its lines; the out-patient grid starts again with one empty line.
void ApplyLayout(platform::FlexGrid &grid, const GridLayout &layout);

} // namespace requests
