/*
 * Builds and checks a grid of supply lines and posts the added ones to the stock card, with the
 * grid's cells as the shared state. The column rules made here steer both the move from cell to
 * cell and the key filter. Loading appends database lines under a tag the caller gives, and that
 * tag together with the ExamCode cell decides later whether a line is posted. Posting checks the
 * qualifying lines first, writes them in one transaction, and changes tags after the outcome is
 * known, so a repeated posting passes over lines already dealt with.
 */
#include "results/supplies_grid.h"

#include "results/statements.h"

#include "common/keyfilters.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/stockcard.h"
#include "platform/database/database.h"
#include "platform/grid/flexgrid.h"

#include <cmath>

namespace results {

using namespace supply;

SupplyColumnRules SupplyColumns()
{
    SupplyColumnRules r;
    for (int c : {Exam, Location, InventoryCode, ExamCode, Tag})
        r.locked[c] = true;
    // The row marker takes no box either: no step ever lands on it.
    r.locked[0] = true;
    r.lookup[Department] = r.lookup[Code] = true;
    r.keyClass[Department] = r.keyClass[Code] = SupplyKeyUpper;
    r.keyClass[Quantity] = SupplyKeyNumeric;
    return r;
}

void LayoutSuppliesGrid(platform::FlexGrid &grid)
{
    grid.Clear();
    grid.SetCols(Columns);
    grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    // Width 0 keeps Location, InventoryCode and ExamCode out of sight, yet their cells carry data:
    // posting reads the first two for the stock card and matches the third against the request's
    // exam.
    static const struct {
        const char *header;
        double width;
    } columns[Columns] = {{"", 200},          {"Department", 1000}, {"Code", 1000},       {"Exam", 3000},
                          {"Quantity", 1000}, {"Location", 0},      {"InventoryCode", 0}, {"", 0},
                          {"", 1211}};
    for (int c = 0; c < Columns; ++c) {
        grid.SetTextMatrix(0, c, QString::fromLatin1(columns[c].header));
        grid.SetColWidth(c, columns[c].width);
    }
}

bool MoveToNextSupplyCell(common::GridCells &cells, const SupplyColumnRules &rules)
{
    // With the rules of SupplyColumns, a move from Code (2) skips the locked Exam (3) and stops at
    // Quantity (4). From Quantity, columns 5 to 8 are all locked, so the move goes on to
    // Department (1) of the next line.
    for (int c = cells.Col() + 1; c < Columns; ++c) {
        if (!rules.locked[c]) {
            cells.SetCol(c);
            return false;
        }
    }
    int first = 1;
    while (first < Columns && rules.locked[first])
        ++first;
    bool appended = false;
    // Rows() counts the header, so Rows() - 1 is the last line. The new line must exist before
    // SetRow moves onto it.
    if (cells.Row() >= cells.Rows() - 1) {
        cells.AddRow();
        appended = true;
    }
    cells.SetRow(cells.Row() + 1);
    cells.SetCol(first);
    return appended;
}

int SupplyKey(int keyClass, int keyAscii)
{
    // Backspace (8) and Enter (13) fall in this range. Tested after the numeric rule, they would
    // be dropped as non-digits.
    if (keyAscii <= 32) return keyAscii;
    if (keyClass == SupplyKeyUpper) return ModFunc::UpperCaseKey(keyAscii);
    // Characters are judged one at a time and the minus sign is dropped. A text such as "1.2.3"
    // still gets through here and is refused later, when numberOf parses the whole cell.
    if (keyClass == SupplyKeyNumeric)
        return QStringLiteral("1234567890.+").contains(QChar(keyAscii)) ? keyAscii : 0;
    return keyAscii;
}

namespace {

std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> QuantityOnEnter(const QString &typed)
{
    // Blank text is handled before parsing because numberOf would refuse it. Thus "" and "0.00"
    // both give "1", "2.50" comes back unchanged, and "-1" or "abc" gives nullopt.
    if (typed.trimmed().isEmpty()) return QStringLiteral("1");
    const std::optional<double> value = numberOf(typed);
    if (!value || *value < 0) return std::nullopt;
    if (*value == 0) return QStringLiteral("1");
    return typed;
}

// Unlike QuantityOnEnter, this replaces nothing: blank text and 0 give nullopt, so a cell that did
// not go through that correction stops the posting.
std::optional<double> PostableQuantity(const QString &text)
{
    const std::optional<double> value = numberOf(text);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

int LoadExamSupplies(common::GridCells &cells, int &lastRow, const QString &examCode,
                     const QString &revenueId, const QString &tag)
{
    platform::Recordset rs = common::Open(sql::ExamSupplies(revenueId, examCode));
    // An exam without supplies leaves both the grid and lastRow as they were.
    if (rs.Eof()) return 0;
    const int count = static_cast<int>(rs.RecordCount());
    // The loaded lines take the place of the empty line under them.
    const int rows = lastRow + count + 1;
    while (cells.Rows() > rows)
        cells.RemoveRow(cells.Rows() - 1);
    while (cells.Rows() < rows)
        cells.AddRow();
    // The order must follow the column constants from Department (1) to ExamCode (7), because the
    // loop reads fields[c - Department]: "RevenueID" goes to column 1, "ItemID" to column 2.
    static const char *const fields[] = {"RevenueID", "ItemID",        "Itemdesc", "Quantity",
                                         "Location",  "InventoryCode", "ExamCode"};
    int row = lastRow;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++row;
        for (int c = Department; c <= ExamCode; ++c)
            cells.SetText(row, c, rs.Text(QString::fromLatin1(fields[c - Department])));
        cells.SetText(row, Tag, tag);
    }
    rs.Close();
    lastRow = row;
    return count;
}

// The exam code must match exactly, and any tag other than the three listed, the empty one
// included, lets the line through. SupplyLinesProblem and PostSupplyLines both select lines by
// this test, so they agree on which lines count.
bool QualifiesForPosting(const common::GridCells &cells, int row, const QString &examCode)
{
    const QString tag = cells.Text(row, Tag);
    return !cells.Text(row, Code).isEmpty() && cells.Text(row, ExamCode) == examCode &&
           tag != QLatin1String(LoadedTag) && tag != QLatin1String(PostedTag) &&
           tag != QLatin1String(UnknownTag);
}

QString SupplyLinesProblem(const common::GridCells &cells, const QString &examCode,
                           const std::function<bool(int row)> &lookedUp)
{
    for (int row = 1; row < cells.Rows(); ++row) {
        if (!QualifiesForPosting(cells, row, examCode)) continue;
        if (cells.Text(row, Department).trimmed().isEmpty())
            return QStringLiteral("Supply %1 (line %2) has no department.")
                .arg(cells.Text(row, Code))
                .arg(row);
        // An empty std::function tests false, so without a callback this check is skipped, as in
        // the call from PostSupplyLines.
        if (lookedUp && !lookedUp(row))
            return QStringLiteral("Supply %1 (line %2) was not looked up: press Enter in its Code.")
                .arg(cells.Text(row, Code))
                .arg(row);
        if (!PostableQuantity(cells.Text(row, Quantity)))
            return QStringLiteral("The quantity of supply %1 (line %2) is not a number greater than zero.")
                .arg(cells.Text(row, Code))
                .arg(row);
    }
    return QString();
}

SupplyPostingOutcome PostSupplyLines(common::GridCells &cells, const SupplyPostingRequest &request)
{
    SupplyPostingOutcome out;
    out.error = SupplyLinesProblem(cells, request.examCode);
    if (!out.ok()) return out;
    struct Line {
        int row;
        double quantity;
    };
    // Rows and quantities are collected before the transaction opens. Dereferencing the optional
    // relies on SupplyLinesProblem having just refused every qualifying line without a postable
    // quantity.
    std::vector<Line> lines;
    for (int row = 1; row < cells.Rows(); ++row) {
        if (!QualifiesForPosting(cells, row, request.examCode)) continue;
        lines.push_back({row, *PostableQuantity(cells.Text(row, Quantity))});
    }
    // With nothing to post, the outcome is ok with no posted rows, and neither a save mark nor a
    // transaction is started.
    if (lines.empty()) return out;
    try {
        // The lambda reads cells but changes none. An exception from any posting skips Commit, and
        // the tags are still those from before the attempt.
        common::SaveMarked(QStringLiteral("supplies"), [&](common::SaveMark &mark) {
            platform::Transaction transaction(common::Db());
            mark.Write(request.refNum);
            for (const Line &line : lines) {
                const QString inventory = cells.Text(line.row, InventoryCode);
                ModFunc::AppendStockCard(inventory.isEmpty() ? QStringLiteral("CS") : inventory,
                                         request.hospNum, request.idNum, cells.Text(line.row, Department),
                                         request.refNum, line.quantity, 0, QString(),
                                         cells.Text(line.row, Location), request.roomNo);
            }
            transaction.Commit();
        });
    } catch (const std::exception &e) {
        out.error = platform::ErrorText(e);
        // They may be on the stock card: a later verification must not post
        // them a second time.
        const auto *db = dynamic_cast<const platform::DbError *>(&e);
        // The cast gives null for an exception that is not a DbError, which counts as a known
        // failure: those lines keep their tags and qualify again at the next posting.
        out.endNotKnown = db && db->Number() == platform::ErrCommitEndNotKnown;
        if (out.endNotKnown)
            for (const Line &line : lines)
                cells.SetText(line.row, Tag, QString::fromLatin1(UnknownTag));
        return out;
    }
    // Reached once SaveMarked has returned without an exception, so "P" is not set on a line whose
    // posting failed.
    for (const Line &line : lines) {
        cells.SetText(line.row, Tag, QString::fromLatin1(PostedTag));
        out.postedRows.push_back(line.row);
    }
    return out;
}

} // namespace results
