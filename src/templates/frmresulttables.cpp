/*
 * Shows the measurement rows and lets a cell be edited through one text box that moves with the
 * current cell. Entering a cell loads its text into the box and lays the box over it, typing
 * writes back to the grid, and leaving the cell hides the box.
 */
#include "templates/frmresulttables.h"

#include "templates/statements.h"

#include "common/session.h"
#include "platform/forms/layout.h"

using namespace platform;

void frmResultTables::Design()
{
    FixedDialog(*this, QString(), 9600, 4800);
    Place({{grdTable, nullptr, 120, 120, 9240, 4080}, {txtEntry, nullptr, 120, 120, 1200, 285}});
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(0);
    grdTable->SetRows(2);
    grdTable->SetCols(6);
    txtEntry->SetBackColor(RGB(255, 255, 192));
    txtEntry->SetText(QStringLiteral("Entry"));
    txtEntry->SetVisible(false);

    grdTable->EnterCell = [this] { grdTable_EnterCell(); };
    grdTable->LeaveCell = [this] { txtEntry->SetVisible(false); };
    txtEntry->Change = [this] {
        FlexGrid &grid = *grdTable;
        if (grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows())
            grid.SetTextMatrix(grid.Row(), grid.Col(), txtEntry->Text());
    };
}

void frmResultTables::Form_Load()
{
    // The grid shows its own copy of the rows, also when there is none.
    Recordset rs = common::Open(templates::sql::QuantitativeMeasurements());
    grdTable->SetDataSource(rs);
    rs.Close();
}

void frmResultTables::grdTable_EnterCell()
{
    DoEvents();
    FlexGrid &grid = *grdTable;
    if (grid.Row() < grid.FixedRows()) return;
    txtEntry->SetText(grid.TextMatrix(grid.Row(), grid.Col()));
    // A negative cell width leaves the box as wide as it was.
    const double width = grid.CellWidth() < 0 ? txtEntry->Width() : grid.CellWidth();
    // The cell's position counts from the grid's corner, so the grid's own is added: a cell at
    // 1000 puts the box at 1120.
    txtEntry->Move(grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop(), width, grid.CellHeight());
    txtEntry->SetVisible(true);
    txtEntry->raise();
    if (txtEntry->Visible() && txtEntry->Enabled()) txtEntry->SetFocus();
}
