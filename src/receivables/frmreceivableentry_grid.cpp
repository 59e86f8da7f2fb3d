// The late-charge window's grid operations no step of the window runs: the
// default film of an exam, and the portable flag of a ward request's lines.
#include "receivables/frmreceivableentry.h"
#include "receivables/statements.h"

#include "requests/code_entry.h"
#include "requests/entry_engine.h"
#include "requests/supply_pick.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/vb/vb.h"

using common::Prog;

// Looks up the film by the code on the line above and the current section, then fills the cursor's
// line in the order a clerk would: department, code, quantity, amount.
void frmReceivableEntry::LoadDefaultFilm()
{
    if (!Session() || !Engine()) return;
    common::GridCells &grid = Session()->Grid();
    const common::GridColumns &c = Session()->Cols();
    const int row = grid.Row();
    // Row 0 holds the headings and row 1 has no exam above it, so the first usable row is 2, which
    // reads its code from row 1.
    if (row < 2) return;
    platform::Recordset rs =
        common::Open(receivables::sql::DefaultFilm(grid.Text(row - 1, c.code), Prog.CurrentRevenueID));
    // An exam with no default film leaves the line untouched, as nothing has been written yet.
    if (rs.Eof()) return;
    const QString revenueId = rs.Text(QStringLiteral("RevenueID"));
    const QString filmCode = rs.Text(QStringLiteral("FilmCode"));
    requests::EntryContext &context = Engine()->Context();
    grid.SetText(row, c.department, revenueId);
    requests::ValidateRevenueCode(context, revenueId);
    grid.SetText(row, c.code, filmCode);
    requests::PickSupply(context, filmCode, grid.Text(row, c.location));
    grid.SetText(row, c.quantity, QStringLiteral("1"));
    // The price is read only after PickSupply has run on the code. With a quantity of 1 the amount
    // equals the price: "250" becomes "250.00", and a blank price becomes "0.00".
    grid.SetText(row, c.amount,
                 platform::vb::Format(platform::vb::Val(grid.Text(row, c.price)), QStringLiteral("0.00")));
    grid.SetCol(c.department);
    Engine()->MoveToNextEditableCell();
}

void frmReceivableEntry::ApplyNursePortableFlag()
{
    if (!Session()) return;
    common::GridCells &grid = Session()->Grid();
    const common::GridColumns &c = Session()->Cols();
    // The previous regular price of a portable line.
    constexpr int previousRegular = 22;
    for (int row = 1; row < grid.Rows(); ++row) {
        grid.SetText(row, c.film, QString());
        grid.SetText(row, c.canEdit, QString());
        // The regular price must be copied before the next line overwrites it. With a price of 500
        // and a regular price of 400, column 22 gets 400 and the regular column 500.
        grid.SetText(row, previousRegular, grid.Text(row, c.regular));
        grid.SetText(row, c.regular, grid.Text(row, c.price));
        grid.SetText(row, c.portable, QStringLiteral("Portable"));
        grid.SetText(row, c.location, QString());
        grid.SetText(row, c.inventoryCode, QString());
        grid.SetText(row, c.fixRate, QStringLiteral("Y"));
    }
}
