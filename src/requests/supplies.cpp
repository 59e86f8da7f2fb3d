/*
 * Keeps the supplies built into each exam line as rows of a grid, with no second copy to hold in
 * step. Loading appends rows stamped with the exam line's row number; removal and renumbering find
 * their rows by that stamp, and the reading methods turn the rows that have a code back into
 * records. The write position, rowCount_, grows with each load and goes back only in Init, so
 * emptied rows are not filled again. ShowIn neither copies cells nor resets that position, so Init
 * is what starts a newly given grid with headings and a count of zero.
 */
#include "requests/supplies.h"

#include "common/session.h"
#include "requests/statements.h"

namespace requests {

namespace col = supply_columns;

namespace {

const char *const Headings[col::Count] = {"",         "Revenue ID", "Code",           "Description",
                                          "Quantity", "Location",   "Inventory Code", "Exam Code",
                                          "Exam Row"};

// Adds or removes rows at the bottom only, so the rows above keep their numbers. The heading row
// stays even when `rows` is 0.
void setRows(common::GridCells &grid, int rows)
{
    while (grid.Rows() < rows)
        grid.AddRow();
    while (grid.Rows() > rows && grid.Rows() > 1)
        grid.RemoveRow(grid.Rows() - 1);
}

} // namespace

// grid_ takes its address from own_, so own_ must stay declared before it in the class.
SuppliesList::SuppliesList() : own_(std::make_unique<common::TableCells>(1, col::Count)), grid_(own_.get())
{
    Init();
}

SuppliesList::~SuppliesList() = default;

void SuppliesList::ShowIn(common::GridCells &grid)
{
    grid_ = &grid;
}

void SuppliesList::Init()
{
    // Rows of an earlier list go with it: saving reads every row of the
    // grid, and would post them again under an exam of the same code.
    rowCount_ = 0;
    setRows(*grid_, 1);
    for (int c = 1; c < col::Count; ++c)
        grid_->SetText(0, c, QString::fromLatin1(Headings[c]));
}

void SuppliesList::LoadExamSupplies(const QString &examCode, const QString &revenueId, int examRow)
{
    platform::Recordset rs = common::Open(sql::BuildSupplies(revenueId, examCode));
    struct Read {
        // Indexed by grid column, so cell 0 stays unused. The exam row is not among them: it comes
        // from the caller.
        QString cells[col::ExamCode + 1];
    };
    // All records are read before the grid changes, so a read that fails midway leaves the rows
    // and rowCount_ as they were.
    std::vector<Read> read;
    for (; !rs.Eof(); rs.MoveNext()) {
        Read r;
        r.cells[col::RevenueId] = rs.Text(QStringLiteral("RevenueID"));
        r.cells[col::Code] = rs.Text(QStringLiteral("ItemID"));
        r.cells[col::Description] = rs.Text(QStringLiteral("Itemdesc"));
        r.cells[col::Quantity] = rs.Text(QStringLiteral("Quantity"));
        r.cells[col::Location] = rs.Text(QStringLiteral("Location"));
        r.cells[col::InventoryCode] = rs.Text(QStringLiteral("InventoryCode"));
        r.cells[col::ExamCode] = rs.Text(QStringLiteral("ExamCode"));
        read.push_back(r);
    }
    if (read.empty()) return;
    // The grid ends with the rows written.
    setRows(*grid_, rowCount_ + int(read.size()) + 1);
    for (const Read &r : read) {
        // With rowCount_ at 3 and two supplies read, the grid has been sized to 6 rows and the
        // supplies go into rows 4 and 5.
        ++rowCount_;
        for (int c = col::RevenueId; c <= col::ExamCode; ++c)
            grid_->SetText(rowCount_, c, r.cells[c]);
        grid_->SetText(rowCount_, col::ExamRow, QString::number(examRow));
    }
}

void SuppliesList::RemoveExamSupplies(int examRow)
{
    const QString row = QString::number(examRow);
    for (int r = 1; r < grid_->Rows(); ++r)
        if (grid_->Text(r, col::ExamRow) == row)
            for (int c = col::RevenueId; c <= col::ExamRow; ++c)
                grid_->SetText(r, c, QString());
}

void SuppliesList::LoadSuppliesForAllRows(const common::GridCells &grid, const common::GridColumns &cols)
{
    // Appends without calling Init, so a second call on the same list would enter the supplies
    // twice.
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString code = grid.Text(row, cols.code);
        if (!code.trimmed().isEmpty()) LoadExamSupplies(code, grid.Text(row, cols.department), row);
    }
}

void SuppliesList::LineRemoved(int examRow)
{
    RemoveExamSupplies(examRow);
    for (int r = 1; r < grid_->Rows(); ++r) {
        const QString text = grid_->Text(r, col::ExamRow);
        bool number = false;
        const int row = text.toInt(&number);
        // Emptied rows hold no number and are passed over.
        if (number && row > examRow) grid_->SetText(r, col::ExamRow, QString::number(row - 1));
    }
}

std::vector<SupplyLine> SuppliesList::Lines() const
{
    std::vector<SupplyLine> lines;
    for (int r = 1; r < grid_->Rows(); ++r) {
        if (grid_->Text(r, col::Code).isEmpty()) continue;
        SupplyLine s;
        s.revenueId = grid_->Text(r, col::RevenueId);
        s.code = grid_->Text(r, col::Code);
        s.description = grid_->Text(r, col::Description);
        s.quantity = grid_->Text(r, col::Quantity);
        s.location = grid_->Text(r, col::Location);
        s.inventoryCode = grid_->Text(r, col::InventoryCode);
        s.examCode = grid_->Text(r, col::ExamCode);
        s.examRow = grid_->Text(r, col::ExamRow).toInt();
        lines.push_back(s);
    }
    return lines;
}

std::vector<charges::SupplyRow> SuppliesList::ForSaving() const
{
    std::vector<charges::SupplyRow> rows;
    for (const SupplyLine &s : Lines())
        rows.push_back(
            {s.revenueId, s.code, s.description, s.quantity, s.location, s.inventoryCode, s.examCode});
    return rows;
}

} // namespace requests
