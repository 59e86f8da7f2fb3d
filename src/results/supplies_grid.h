#pragma once
// The supplies panel of result entry without its window: the grid's layout
// and column rules, moving on through the cells, the keys each column takes,
// the quantity a line may carry, loading the supplies built into the exam,
// and posting the lines the user added to the stock card.
//
// A line (rows 1 on; row 0 is the header, column 0 the row marker) holds
// the department, the supply code, the description, the quantity, the stock
// location, the inventory code, the exam the line belongs to and a tag: "S"
// for a line loaded with the request, "P" once the line is posted, "" for a
// line added and not posted yet.

#include "common/request_grid.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace results {

namespace supply {
constexpr int Department = 1, Code = 2, Exam = 3, Quantity = 4, Location = 5, InventoryCode = 6, ExamCode = 7,
              Tag = 8, Columns = 9;
inline constexpr const char *LoadedTag = "S";
inline constexpr const char *PostedTag = "P";
// A line whose posting may be on the stock card (the answer to its commit
// was lost, and the server could not be asked): neither posted again nor
// edited.
inline constexpr const char *UnknownTag = "?";
} // namespace supply

// Key rules of a column.
constexpr int SupplyKeyNone = 0, SupplyKeyUpper = 1, SupplyKeyNumeric = 3;

// What each column of the grid allows.
struct SupplyColumnRules {
    std::array<bool, supply::Columns> locked{};
    std::array<bool, supply::Columns> lookup{};
    std::array<int, supply::Columns> keyClass{};
};
SupplyColumnRules SupplyColumns();

// Nine columns with their widths and headers, the header row and the row
// marker fixed, and one empty line.
void LayoutSuppliesGrid(platform::FlexGrid &grid);

// The next cell to type in: the next open column of the line, else the first
// open column of the next line, appending an empty line after the last.
// Moves quietly (no cell events); true when a line was appended.
bool MoveToNextSupplyCell(common::GridCells &cells, const SupplyColumnRules &rules);

// The key-press character as a column of this key rule takes it; 0 drops
// it. Keys up to the space character pass unchanged.
int SupplyKey(int keyClass, int keyAscii);

// Enter in a quantity cell: "" or a value of 0 becomes "1"; a number above
// 0 stays as typed; anything else is refused (nullopt).
std::optional<QString> QuantityOnEnter(const QString &typed);
// The quantity a line posts: a number above 0, else nothing.
std::optional<double> PostableQuantity(const QString &text);

// Appends the supplies built into the exam, from line `lastRow` + 1 on, with
// their tag; `lastRow` becomes the last line filled. Answers the lines filled.
// A database error rises.
int LoadExamSupplies(common::GridCells &cells, int &lastRow, const QString &examCode,
                     const QString &revenueId, const QString &tag);

// A line the verification posts: a supply code, the request's exam, neither
// loaded with the request nor posted already.
bool QualifiesForPosting(const common::GridCells &cells, int row, const QString &examCode);

// Why the qualifying lines cannot be posted as they stand: the first line
// without a department, whose code was not looked up (`lookedUp`, when
// given) or without a quantity above 0; "" when they can.
QString SupplyLinesProblem(const common::GridCells &cells, const QString &examCode,
                           const std::function<bool(int row)> &lookedUp = {});

// What the stock-card postings of the request take from the window.
struct SupplyPostingRequest {
    QString refNum, examCode, hospNum, idNum, roomNo;
};
struct SupplyPostingOutcome {
    std::vector<int> postedRows; // the lines posted (now tagged "P")
    QString error;               // "" when everything went through
    bool endNotKnown = false;    // whether the lines were posted is not known (tagged "?")
    bool ok() const { return error.isEmpty(); }
};
// Posts every qualifying line to the stock card in one transaction on the
// connection: all of them, or (on a refused quantity or a failing posting)
// none, with the reason in `error`. Posted lines are tagged "P"; lines
// whose posting's end is not known, "?" (with `endNotKnown`).
SupplyPostingOutcome PostSupplyLines(common::GridCells &cells, const SupplyPostingRequest &request);

} // namespace results
