#pragma once
// The supplies a request's exams use: for each exam line, the supplies built
// into its exam, tied to the line by its row and to the exam by its code.
// Saving posts each saved exam's supplies to the stock cards.

#include "charges/save_snapshot.h"
#include "common/request_grid.h"

#include <QString>

#include <vector>

namespace requests {

struct SupplyLine {
    QString revenueId, code, description, quantity, location, inventoryCode, examCode;
    int examRow = 0; // the exam line's row in the exam grid
};

class SuppliesList {
public:
    // Empties the list (each loading of the window).
    void Init();
    // Appends the built-in supplies of the exam of a line.
    void LoadExamSupplies(const QString &examCode, const QString &revenueId, int examRow);
    // Takes the supplies of a line out.
    void RemoveExamSupplies(int examRow);
    // The supplies of every line with a code, each with its own department.
    void LoadSuppliesForAllRows(const common::GridCells &grid, const common::GridColumns &cols);
    // A revoked line left the grid: its supplies go, the lines below move up.
    void LineRemoved(int examRow);

    const std::vector<SupplyLine> &Lines() const { return lines_; }
    // The supplies with a code, as saving takes them.
    std::vector<charges::SupplyRow> ForSaving() const;

private:
    std::vector<SupplyLine> lines_;
};

} // namespace requests
