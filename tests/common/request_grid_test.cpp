// The exam grid as the request rules see it: cells in memory or on a
// window's grid, and where each window keeps what.
#include "common/request_grid.h"

#include "platform/forms/forms.h"

#include "support/forms_fixture.h"

using common::GridCells;
using common::RequestKind;

namespace {

class frmGridHost : public platform::Form {
    RAD_FORM(frmGridHost)
public:
    RAD_CONTROL(FlexGrid, grdTable);
    int Enters = 0, Leaves = 0;

protected:
    void Design() override
    {
        Move(0, 0, 8000, 4000);
        grdTable->Move(0, 0, 7000, 3000);
        grdTable->SetCols(44);
        grdTable->SetRows(2);
        grdTable->SetFixedRows(1);
        grdTable->SetFixedCols(1);
        grdTable->EnterCell = [this] { ++Enters; };
        grdTable->LeaveCell = [this] { ++Leaves; };
    }
};

// What every kind of cells does, run on both.
void checkCells(GridCells &cells)
{
    SCOPED_TRACE("cells");
    ASSERT_EQ(cells.Rows(), 2);
    ASSERT_EQ(cells.Cols(), 44);

    cells.SetText(1, 2, "XR001");
    EXPECT_EQ(cells.Text(1, 2), "XR001");
    // Outside the grid (and a column the window lacks, -1): "" and ignored.
    cells.SetText(1, -1, "lost");
    cells.SetText(9, 2, "lost");
    EXPECT_EQ(cells.Text(1, -1), "");
    EXPECT_EQ(cells.Text(9, 2), "");
    EXPECT_EQ(cells.Text(1, 44), "");

    cells.AddRow();
    ASSERT_EQ(cells.Rows(), 3);
    EXPECT_EQ(cells.Text(2, 2), "");
    cells.SetText(2, 2, "XR002");

    cells.SetRow(2);
    cells.SetCol(5);
    EXPECT_EQ(cells.Row(), 2);
    EXPECT_EQ(cells.Col(), 5);

    // Taking a line out moves the lines below up; the current row stays on
    // a line.
    cells.RemoveRow(1);
    ASSERT_EQ(cells.Rows(), 2);
    EXPECT_EQ(cells.Text(1, 2), "XR002");
    EXPECT_EQ(cells.Row(), 1);
    // The header row never goes.
    cells.RemoveRow(0);
    EXPECT_EQ(cells.Rows(), 2);
}

TEST(RequestGridCells, CellsInMemory)
{
    common::TableCells cells(2, 44);
    checkCells(cells);
}

class RequestGridOnAWindow : public FormsTest {};

TEST_F(RequestGridOnAWindow, MovesMadeByTheRulesRaiseNoCellEvents)
{
    frmGridHost &w = frmGridHost::Default();
    common::FlexGridCells cells(*w.grdTable);
    checkCells(cells);
    EXPECT_EQ(w.Enters, 0);
    EXPECT_EQ(w.Leaves, 0);
    EXPECT_EQ(w.grdTable->TextMatrix(1, 2), "XR002");

    // The window's own hooks still answer the clerk's moves.
    w.grdTable->SetRow(1);
    w.grdTable->SetCol(3);
    EXPECT_GT(w.Enters, 0);
    EXPECT_GT(w.Leaves, 0);
}

// Where each window's grid keeps what differs between them.
TEST(RequestGridColumns, EachWindowsPlaces)
{
    struct Place {
        const char *what;
        int common::GridColumns::*column;
        int inPatient, outPatient;
    };
    const Place places[] = {
        {"highest mark-up limit", &common::GridColumns::limit, 22, 23},
        {"beyond regular hours", &common::GridColumns::beyond, 23, 24},
        {"company mark-up", &common::GridColumns::company, 24, 25},
        {"STAT mark-up", &common::GridColumns::stat, 25, 26},
        {"ER patient", &common::GridColumns::er, 26, 27},
        {"holiday", &common::GridColumns::holiday, 27, 28},
        {"STAT flag", &common::GridColumns::statFlag, 28, 29},
        {"line's request reference", &common::GridColumns::lineRequestRef, 29, 22},
        {"location", &common::GridColumns::location, 20, 20},
        {"type", &common::GridColumns::type, 40, 40},
        {"discount", &common::GridColumns::discount, -1, 41},
        {"net amount", &common::GridColumns::net, -1, 42},
        {"pushes", &common::GridColumns::push, 41, -1},
        {"per push amount", &common::GridColumns::perPush, 43, -1},
    };
    const common::GridColumns &in = common::InPatientColumns();
    const common::GridColumns &out = common::OutPatientColumns();
    for (const Place &p : places) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(in.*p.column, p.inPatient);
        EXPECT_EQ(out.*p.column, p.outPatient);
    }
    EXPECT_EQ(in.count, 44);
    EXPECT_EQ(out.count, 43);
    EXPECT_EQ(&common::ColumnsOf(RequestKind::InPatient), &in);
    EXPECT_EQ(&common::ColumnsOf(RequestKind::OutPatient), &out);
}

} // namespace
