#pragma once
// The supplies a request's exams use: for each exam line, the supplies built
// into its exam, tied to the line by its row and to the exam by its code.
// The list is kept in the window's supplies grid, so the grid shows exactly
// what saving posts to the stock cards: the supplies of each saved exam.
//
// The supplies grid, one row per supply after the heading row:
//
//     | (fixed) | Revenue ID | Code | Description | Quantity | Location | Inventory Code | Exam Code | Exam
//     Row |
//
// New supplies are written after the last row in use. The supplies of a line
// taken out leave their rows behind, emptied; saving passes empty rows by.

#include "charges/save_snapshot.h"
#include "common/request_grid.h"

#include <QString>

#include <memory>
#include <vector>

namespace requests {

// The columns of the supplies grid.
namespace supply_columns {
inline constexpr int RevenueId = 1, Code = 2, Description = 3, Quantity = 4, Location = 5, InventoryCode = 6,
                     ExamCode = 7, ExamRow = 8;
inline constexpr int Count = 9; // the fixed column included
} // namespace supply_columns

struct SupplyLine {
    QString revenueId, code, description, quantity, location, inventoryCode, examCode;
    int examRow = 0; // the exam line's row in the exam grid
};

class SuppliesList {
public:
    // Kept in cells of its own until a window's grid is given.
    SuppliesList();
    ~SuppliesList();
    SuppliesList(const SuppliesList &) = delete;
    SuppliesList &operator=(const SuppliesList &) = delete;

    // Keeps the list in the window's supplies grid from now on; the grid
    // must have the nine columns. Nothing is written until the next change.
    void ShowIn(common::GridCells &grid);

    // Empties the list (each loading of the window): the headings and no
    // supply row.
    void Init();
    // Appends the built-in supplies of the exam of a line after the last row
    // in use. Raises platform::DbError.
    void LoadExamSupplies(const QString &examCode, const QString &revenueId, int examRow);
    // Empties the rows of a line's supplies; the rows stay.
    void RemoveExamSupplies(int examRow);
    // The supplies of every line with a code, each with its own department.
    void LoadSuppliesForAllRows(const common::GridCells &grid, const common::GridColumns &cols);
    // A revoked line left the grid: its supplies go, the lines below move up.
    void LineRemoved(int examRow);

    // The last row in use (0: none).
    int RowCount() const { return rowCount_; }
    // The supplies with a code, in grid order.
    std::vector<SupplyLine> Lines() const;
    // The same, as saving takes them.
    std::vector<charges::SupplyRow> ForSaving() const;

private:
    std::unique_ptr<common::GridCells> own_;
    common::GridCells *grid_;
    int rowCount_ = 0;
};

} // namespace requests
