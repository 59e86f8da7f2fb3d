#include "support/test_windows.h"
#include "support/forms_fixture.h"

#include "platform/database/database.h"

using namespace platform;

namespace {

class Grid : public FormsTest {
protected:
    FlexGrid *grid() { return frmEntry::Default().grdItems; }

    // A grid with a header row and the given texts in column 1, one per row.
    FlexGrid *column(const QStringList &texts)
    {
        FlexGrid *g = grid();
        g->SetCols(3);
        g->SetRows(1 + static_cast<int>(texts.size()));
        g->SetTextMatrix(0, 1, "Amount");
        for (int i = 0; i < texts.size(); ++i) {
            g->SetTextMatrix(i + 1, 1, texts[i]);
            g->SetTextMatrix(i + 1, 2, QString::number(i)); // where the row came from
        }
        return g;
    }

    QStringList columnTexts(int col)
    {
        QStringList out;
        for (int r = 1; r < grid()->Rows(); ++r)
            out << grid()->TextMatrix(r, col);
        return out;
    }

    // Sorts by a column as the windows do on a header click.
    void sortBy(int col, int order)
    {
        grid()->SetRow(0);
        grid()->SetRowSel(0);
        grid()->SetCol(col);
        grid()->SetColSel(col);
        grid()->Sort(order);
    }
};

TEST_F(Grid, GenericSortComparesNumbersAsNumbersAndTextsWithoutCase)
{
    column({"10", "9", "banana", "1,200.50", "Apple", "-3", "100"});
    sortBy(1, flexSortGenericAscending);
    EXPECT_EQ(columnTexts(1), (QStringList{"-3", "9", "10", "100", "1,200.50", "Apple", "banana"}));
    EXPECT_EQ(grid()->TextMatrix(0, 1), "Amount"); // the header row stays

    sortBy(1, flexSortGenericDescending);
    EXPECT_EQ(columnTexts(1), (QStringList{"banana", "Apple", "1,200.50", "100", "10", "9", "-3"}));
}

TEST_F(Grid, OtherSortOrders)
{
    struct Case {
        int order;
        QStringList expected;
    } cases[] = {
        {flexSortNumericAscending, {"x", "2", "10"}},      // a text counts as 0
        {flexSortStringNoCaseAscending, {"10", "2", "x"}}, // texts: "10" before "2"
        {flexSortStringDescending, {"x", "2", "10"}},
    };
    for (const Case &c : cases) {
        column({"10", "x", "2"});
        sortBy(1, c.order);
        EXPECT_EQ(columnTexts(1), c.expected) << "order " << c.order;
    }
}

TEST_F(Grid, SortMovesWholeRowsWithTheirFormatsAndData)
{
    FlexGrid *g = column({"b", "a", "c"});
    g->SetCellBackColor(1, 1, vbRed); // on "b"
    g->SetRowData(1, 42);
    g->SetRowHeight(3, 0); // "c" hidden
    sortBy(1, flexSortGenericAscending);
    EXPECT_EQ(columnTexts(2), (QStringList{"1", "0", "2"}));
    EXPECT_EQ(g->CellBackColor(2, 1), vbRed);
    EXPECT_EQ(g->RowData(2), 42);
    EXPECT_EQ(g->RowHeight(3), 0);
    EXPECT_TRUE(g->isRowHidden(2)); // the view's third row is still the hidden "c"
}

TEST_F(Grid, SortOfASelectedBlockLeavesOtherRows)
{
    FlexGrid *g = column({"d", "c", "b", "a"});
    g->SetRow(2);
    g->SetRowSel(3);
    g->SetCol(1);
    g->Sort(flexSortGenericAscending);
    EXPECT_EQ(columnTexts(1), (QStringList{"d", "b", "c", "a"}));
}

TEST_F(Grid, HiddenColumnsAreStillReadAndWritten)
{
    FlexGrid *g = column({"1", "2"});
    g->SetColWidth(2, 0);
    EXPECT_EQ(g->ColWidth(2), 0);
    EXPECT_FALSE(g->ColIsVisible(2));
    g->SetTextMatrix(1, 2, "key");
    EXPECT_EQ(g->TextMatrix(1, 2), "key");
    EXPECT_EQ(g->TextMatrix(9, 9), ""); // outside the grid
    g->SetColWidth(2, 1500);
    EXPECT_EQ(g->ColWidth(2), 1500);
    EXPECT_TRUE(g->isColumnHidden(1) == false);
}

TEST_F(Grid, FormatStringSetsHeadersAndAlignments)
{
    FlexGrid *g = grid();
    g->SetFormatString("<Code|^Name|>Amount");
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->TextMatrix(0, 0), "Code");
    EXPECT_EQ(g->TextMatrix(0, 2), "Amount");
    EXPECT_EQ(g->ColAlignment(1), flexAlignCenterCenter);
    EXPECT_EQ(g->ColAlignment(2), flexAlignRightCenter);
    g->SetFixedAlignment(2, flexAlignCenterCenter); // the header alone
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g->ColAlignment(2), flexAlignRightCenter);
}

FieldInfo field(const QString &name)
{
    FieldInfo f;
    f.name = name;
    return f;
}

TEST_F(Grid, RecordsetAsDataSource)
{
    Recordset rs({field("Name"), field("Code")},
                 {{QString("CHEST PA"), qlonglong(101)}, {QString("SKULL"), QVariant()}});
    FlexGrid *g = grid();
    g->SetDataSource(rs);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->TextMatrix(0, 1), "Name");
    EXPECT_EQ(g->TextMatrix(1, 2), "101");
    EXPECT_EQ(g->TextMatrix(2, 2), ""); // Null reads as ""

    g->SetDataSource(Recordset({field("Name")}, {}));
    EXPECT_EQ(g->Rows(), 1); // no data rows
}

TEST_F(Grid, CurrentCellEventsFromCodeAndClicks)
{
    frmEntry &w = ui::Open<frmEntry>();
    FlexGrid *g = column({"a", "b", "c"});
    QStringList events;
    g->LeaveCell = [&] { events << QStringLiteral("leave %1,%2").arg(g->Row()).arg(g->Col()); };
    g->EnterCell = [&] { events << QStringLiteral("enter %1,%2").arg(g->Row()).arg(g->Col()); };
    g->RowColChange = [&] { events << "change"; };
    g->Click = [&] { events << QStringLiteral("click %1,%2").arg(g->MouseRow()).arg(g->MouseCol()); };

    g->SetRow(2);
    g->SetRow(2); // no move, no events
    EXPECT_EQ(events, (QStringList{"leave 1,1", "enter 2,1", "change"}));

    events.clear();
    ui::ClickCell(g, 3, 2);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(events, (QStringList{"leave 2,1", "enter 3,2", "change", "click 3,2"}));

    events.clear();
    ui::ClickCell(g, 0, 1); // the header: the mouse row is 0, the current cell stays
    EXPECT_EQ(events, QStringList{"click 0,1"});
    EXPECT_EQ(g->Row(), 3);
    (void)w;
}

TEST_F(Grid, TopRowScrollsAndDoubleClickRaisesDblClick)
{
    ui::Open<frmEntry>();
    QStringList texts;
    for (int i = 0; i < 200; ++i)
        texts << QString::number(i);
    FlexGrid *g = column(texts);
    int scrolls = 0, doubles = 0;
    g->Scroll = [&] { ++scrolls; };
    g->DblClick = [&] { ++doubles; };
    EXPECT_EQ(g->TopRow(), 1);
    g->SetTopRow(50);
    EXPECT_EQ(g->TopRow(), 50);
    EXPECT_GT(scrolls, 0);
    EXPECT_FALSE(g->RowIsVisible(1));
    ui::DoubleClickCell(g, 52, 1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(g->Row(), 52);
}

TEST_F(Grid, KeysMoveTheCurrentRow)
{
    ui::Open<frmEntry>();
    FlexGrid *g = column({"a", "b", "c"});
    g->SetRow(1);
    ui::Press(g, vbKeyDown);
    EXPECT_EQ(g->Row(), 2);
    int typed = 0;
    g->KeyPress = [&](int &KeyAscii) { typed = KeyAscii; };
    ui::Type(g, "c"); // a letter is the window's to handle, not a jump to the row of "c"
    EXPECT_EQ(typed, 'c');
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(Grid, EditBoxOverTheCurrentCell)
{
    ui::Open<frmEntry>();
    FlexGrid *g = column({"a", "b"});
    int edited = 0;
    g->AfterEdit = [&](int Row, int Col) { edited = Row * 10 + Col; };
    g->SetRow(2);
    g->StartEdit("");
    ui::Type(g->EditBox(), "new");
    ui::Press(g->EditBox(), vbKeyReturn);
    EXPECT_EQ(g->TextMatrix(2, 1), "new");
    EXPECT_EQ(edited, 21);
    EXPECT_FALSE(g->Editing());

    g->StartEdit();
    ui::Type(g->EditBox(), "zzz");
    ui::Press(g->EditBox(), vbKeyEscape);
    EXPECT_EQ(g->TextMatrix(2, 1), "new");
}

TEST_F(Grid, MergedCellsSpanEqualNeighbours)
{
    FlexGrid *g = column({"X", "X", "Y"});
    g->SetMergeCol(1, true);
    g->SetMergeCells(flexMergeFree);
    EXPECT_EQ(g->rowSpan(0, 0), 2);
    EXPECT_EQ(g->rowSpan(2, 0), 1);
}

} // namespace
