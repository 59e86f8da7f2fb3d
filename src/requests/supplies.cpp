#include "requests/supplies.h"

#include "common/session.h"
#include "requests/statements.h"

#include <algorithm>

namespace requests {

void SuppliesList::Init()
{
    lines_.clear();
}

void SuppliesList::LoadExamSupplies(const QString &examCode, const QString &revenueId, int examRow)
{
    platform::Recordset rs = common::Open(sql::BuildSupplies(revenueId, examCode));
    for (; !rs.Eof(); rs.MoveNext()) {
        SupplyLine line;
        line.revenueId = rs.Text(QStringLiteral("RevenueID"));
        line.code = rs.Text(QStringLiteral("ItemID"));
        line.description = rs.Text(QStringLiteral("Itemdesc"));
        line.quantity = rs.Text(QStringLiteral("Quantity"));
        line.location = rs.Text(QStringLiteral("Location"));
        line.inventoryCode = rs.Text(QStringLiteral("InventoryCode"));
        line.examCode = rs.Text(QStringLiteral("ExamCode"));
        line.examRow = examRow;
        lines_.push_back(line);
    }
}

void SuppliesList::RemoveExamSupplies(int examRow)
{
    std::erase_if(lines_, [examRow](const SupplyLine &s) { return s.examRow == examRow; });
}

void SuppliesList::LoadSuppliesForAllRows(const common::GridCells &grid, const common::GridColumns &cols)
{
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString code = grid.Text(row, cols.code);
        if (!code.trimmed().isEmpty()) LoadExamSupplies(code, grid.Text(row, cols.department), row);
    }
}

void SuppliesList::LineRemoved(int examRow)
{
    RemoveExamSupplies(examRow);
    for (SupplyLine &s : lines_)
        if (s.examRow > examRow) --s.examRow;
}

std::vector<charges::SupplyRow> SuppliesList::ForSaving() const
{
    std::vector<charges::SupplyRow> rows;
    for (const SupplyLine &s : lines_)
        if (!s.code.isEmpty())
            rows.push_back(
                {s.revenueId, s.code, s.description, s.quantity, s.location, s.inventoryCode, s.examCode});
    return rows;
}

} // namespace requests
