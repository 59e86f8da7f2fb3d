#pragma once
// A priced exam written into its grid line, as each window writes it, with
// the refusals that come after writing: a price of nothing, and a code that
// turned out to be on the request already. A refused line loses what the
// call wrote and its price, amount and fees; it keeps its department.

#include "common/request_grid.h"

#include <set>

namespace pricing {

struct ExamRowContext;
struct PricedExam;

// False after the window's refusal. An error of a read made while writing
// (the earlier-charge check, the fixed-rate mark) clears the line the same
// way and rises to the caller.
bool FillExamRow(ExamRowContext &context, const PricedExam &exam);

// Empties the given columns and the line's price, amount, reader's fee and
// professional fee.
void ClearRefusedLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                      const std::set<int> &written);

} // namespace pricing
