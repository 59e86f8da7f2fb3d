// A click on a grid's fixed column (a row's tick box or number) is a click
// on that row: the row pointed at becomes the current one before the grid's
// Click runs, as with a click on one of its cells.
#include "support/forms_fixture.h"
#include "support/test_windows.h"

using namespace platform;

namespace {

class FixedColumnClick : public FormsTest {
protected:
    // Three rows below the header, the last one highlighted, as a list
    // shows them after a search.
    FlexGrid *listed()
    {
        FlexGrid *g = frmEntry::Default().grdItems;
        g->SetCols(3);
        g->SetRows(4);
        g->SetTextMatrix(0, 1, "Request");
        for (int r = 1; r < 4; ++r)
            g->SetTextMatrix(r, 1, QStringLiteral("R%1").arg(r));
        g->SetRow(3);
        g->SetCol(1);
        return g;
    }
};

TEST_F(FixedColumnClick, MakesTheClickedRowCurrentBeforeTheClick)
{
    ui::Open<frmEntry>();
    FlexGrid *g = listed();
    QStringList events;
    g->EnterCell = [&] { events << QStringLiteral("enter %1,%2").arg(g->Row()).arg(g->Col()); };
    g->Click = [&] {
        events << QStringLiteral("click %1 on %2").arg(g->MouseRow()).arg(g->TextMatrix(g->Row(), 1));
    };

    ui::ClickCell(g, 1, 0);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(events, (QStringList{"enter 1,1", "click 1 on R1"}));

    // The same row again: no move, the click still acts on it.
    events.clear();
    ui::ClickCell(g, 1, 0);
    EXPECT_EQ(events, QStringList{"click 1 on R1"});

    // The header row leaves the current row as it is.
    events.clear();
    ui::ClickCell(g, 0, 2);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(events, QStringList{"click 0 on R1"});
}

} // namespace
