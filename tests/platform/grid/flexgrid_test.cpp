/*
 * Checks the FlexGrid of the entry window through its own interface and, where the effect is on
 * the view, through Qt's. Most tests fill the grid with a header row and known texts, act on it,
 * and read back texts, formats, events or painted pixels. Grid rows and columns count the fixed
 * header row and fixed column, while the model and view count only the cells after them, so with
 * one of each, grid cell 1,1 is model index 0,0. The selection set last steers sorting, cell fonts
 * and the clip text, so tests set it before acting.
 */
#include "support/forms_fixture.h"
#include "support/test_windows.h"

#include "platform/database/database.h"

#include <QFontMetrics>

#include <functional>

using namespace platform;

namespace {

class Grid : public FormsTest {
protected:
    // Every call reaches the grid of the same default window, so a pointer kept by a test still
    // holds after column() fills the grid anew.
    FlexGrid *grid() { return frmEntry::Default().grdItems; }

    // A grid with a header row and the given texts in column 1, one per row.
    FlexGrid *column(const QStringList &texts)
    {
        FlexGrid *g = grid();
        g->SetCols(3);
        // One row more than the texts, for the header; the text at index i lands in row i + 1.
        g->SetRows(1 + static_cast<int>(texts.size()));
        g->SetTextMatrix(0, 1, "Amount");
        for (int i = 0; i < texts.size(); ++i) {
            g->SetTextMatrix(i + 1, 1, texts[i]);
            g->SetTextMatrix(i + 1, 2, QString::number(i)); // where the row came from
        }
        return g;
    }

    // Starts at row 1 to leave the header out, and reads the row count anew, so it shows the rows
    // in the order they stand now.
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
        // With Row and RowSel on the same row there is no block to limit the sort, so all the rows
        // below the header are sorted. The column to sort by is the current one.
        grid()->SetRow(0);
        grid()->SetRowSel(0);
        grid()->SetCol(col);
        grid()->SetColSel(col);
        grid()->Sort(order);
    }
};

TEST_F(Grid, GenericSortComparesNumbersAsNumbersAndTextsWithoutCase)
{
    // "1,200.50" must count as 1200.5 to land after "100". Numbers come before texts when
    // ascending, and "Apple" before "banana" whatever the case.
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
        // Filled anew for each order, since the pass before left the rows sorted.
        column({"10", "x", "2"});
        sortBy(1, c.order);
        EXPECT_EQ(columnTexts(1), c.expected) << "order " << c.order;
    }
}

TEST_F(Grid, SortMovesWholeRowsWithTheirFormatsAndData)
{
    FlexGrid *g = column({"b", "a", "c"});
    // "b" starts in row 1 and sorts to row 2, so its colour and row data are looked for there
    // afterwards.
    g->SetCellBackColor(1, 1, vbRed); // on "b"
    g->SetRowData(1, 42);
    g->SetRowHeight(3, 0); // "c" hidden
    sortBy(1, flexSortGenericAscending);
    // Column 2 holds each row's starting index: "a" came from 1, "b" from 0 and "c" from 2, which
    // shows that whole rows moved and not just the sorted column.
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
    // Row 2 to RowSel 3 spans "c" and "b", which change places; "d" above and "a" below stay,
    // though a full sort would move them.
    g->SetRowSel(3);
    g->SetCol(1);
    g->Sort(flexSortGenericAscending);
    EXPECT_EQ(columnTexts(1), (QStringList{"d", "b", "c", "a"}));
}

TEST_F(Grid, HiddenColumnsAreStillReadAndWritten)
{
    FlexGrid *g = column({"1", "2"});
    // Width 0 hides a column without removing it, so its texts can still serve as keys for the
    // row.
    g->SetColWidth(2, 0);
    EXPECT_EQ(g->ColWidth(2), 0);
    EXPECT_FALSE(g->ColIsVisible(2));
    g->SetTextMatrix(1, 2, "key");
    EXPECT_EQ(g->TextMatrix(1, 2), "key");
    EXPECT_EQ(g->TextMatrix(9, 9), ""); // outside the grid
    g->SetColWidth(2, 1500);
    EXPECT_EQ(g->ColWidth(2), 1500);
    // The view does not count the fixed column, so its column 1 is grid column 2, shown again by
    // the new width.
    EXPECT_TRUE(g->isColumnHidden(1) == false);
}

TEST_F(Grid, FormatStringSetsHeadersAndAlignments)
{
    FlexGrid *g = grid();
    // A bar parts the columns, and a leading <, ^ or > gives left, centre or right alignment
    // without becoming part of the heading. The first entry goes to column 0, the fixed one.
    g->SetFormatString("<Code|^Name|>Amount");
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->TextMatrix(0, 0), "Code");
    EXPECT_EQ(g->TextMatrix(0, 2), "Amount");
    EXPECT_EQ(g->ColAlignment(1), flexAlignCenterCenter);
    EXPECT_EQ(g->ColAlignment(2), flexAlignRightCenter);
    g->SetFixedAlignment(2, flexAlignCenterCenter); // the header alone
    // Header section 1 is grid column 2: its heading is centred now, while the column's own
    // alignment below stays right.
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

// A recordset of `count` columns named F0.. with one row.
Recordset fields(int count)
{
    // Headings F0, F1 and so on with values v0, v1 and so on make any column that shifts or loses
    // its text recognisable.
    std::vector<FieldInfo> info;
    std::vector<QVariant> row;
    for (int i = 0; i < count; ++i) {
        info.push_back(field(QStringLiteral("F%1").arg(i)));
        row.push_back(QStringLiteral("v%1").arg(i));
    }
    return Recordset(info, {row});
}

TEST_F(Grid, FormatStringNeverCutsTheColumnsSetOrBound)
{
    struct Case {
        const char *name;
        std::function<void(FlexGrid &)> before;
        int cols;
    } cases[] = {
        {"seventeen bound columns", [](FlexGrid &g) { g.SetDataSource(fields(17)); }, 17},
        {"eight set columns", [](FlexGrid &g) { g.SetCols(8); }, 8},
        {"fewer than the format", [](FlexGrid &g) { g.SetCols(2); }, 5},
    };
    for (const Case &c : cases) {
        FlexGrid *g = grid();
        // Without a fixed column the bound fields start at column 0, so 17 fields make exactly 17
        // columns and field F16 is column 16.
        g->SetFixedCols(0);
        c.before(*g);
        // Five headings: 17 or 8 columns are more than that and stay, while 2 grow to 5.
        g->SetFormatString("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name");
        EXPECT_EQ(g->Cols(), c.cols) << c.name;
        EXPECT_EQ(g->TextMatrix(0, 4), "Middle Name") << c.name;
        EXPECT_EQ(g->ColAlignment(4), flexAlignLeftCenter) << c.name;
    }
    // The bound columns past the format keep their headings and values.
    grid()->SetDataSource(fields(17));
    grid()->SetFormatString("<A|<B");
    EXPECT_EQ(grid()->TextMatrix(0, 16), "F16");
    EXPECT_EQ(grid()->TextMatrix(1, 16), "v16");
}

TEST_F(Grid, CellFontsByCellAndOverTheSelection)
{
    FlexGrid *g = column({"a", "b", "c"});
    // The font setters take no cell; they act on the current one, so Row and Col come first.
    g->SetRow(1);
    g->SetCol(1);
    g->SetCellFontName("Courier New");
    g->SetCellFontSize(14);
    g->SetCellFontBold(true);
    g->SetCellFontItalic(true);
    g->SetCellFontUnderline(true);
    g->SetCellFontSize(12); // one part changed, the others kept

    const QFont f = g->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
    EXPECT_EQ(f.family(), "Courier New");
    EXPECT_EQ(f.pointSizeF(), 12);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_EQ(g->CellFontName(), "Courier New");
    EXPECT_FALSE(g->CellFontItalic(2, 1)); // the next cell keeps the grid's font
    // A cell without a font of its own gives the view no font at all, and the view then draws it
    // with the grid's.
    EXPECT_FALSE(g->model()->index(1, 0).data(Qt::FontRole).isValid());

    // FillStyle repeat: the whole selection.
    g->SetRow(2);
    g->SetRowSel(3);
    g->SetColSel(2);
    // One call now writes to the whole block of rows 2 to 3 and columns 1 to 2, not just to the
    // current cell.
    g->SetFillStyle(flexFillRepeat);
    g->SetCellFontItalic(true);
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_TRUE(g->CellFontItalic(r, c)) << r << "," << c;
    // Only italic was set on this cell, so its family is still read from the grid's font.
    EXPECT_EQ(g->CellFontName(3, 2), g->font().family());
}

TEST_F(Grid, CellPictureSitsWhereItsAlignmentPutsIt)
{
    struct Case {
        const char *name;
        int alignment;
        bool topLeft, centre, bottomRight; // red at these places of the cell
    } cases[] = {
        {"left top", flexAlignLeftTop, true, false, false},
        {"centre", flexAlignCenterCenter, false, true, false},
        {"right bottom", flexAlignRightBottom, false, false, true},
        {"stretch", flexPicAlignStretch, true, true, true},
        {"tile", flexPicAlignTile, true, true, true},
    };
    frmEntry &w = ui::Open<frmEntry>();
    FlexGrid *g = column({"", ""});
    // At 15 twips a pixel the cell is about 100 by 40 pixels, far larger than the 6 pixel picture,
    // so a picture in one place cannot reach the other two sample points.
    g->SetColWidth(1, 1500);
    g->SetRowHeight(1, 600);
    g->SetCol(0);
    QPixmap red(6, 6);
    red.fill(Qt::red);
    g->SetCellPicture(1, 1, red);
    for (const Case &c : cases) {
        g->SetCellPictureAlignment(1, 1, c.alignment);
        EXPECT_EQ(g->CellPictureAlignment(1, 1), c.alignment);
        // Index 0,0 is grid cell 1,1. The rectangle is in viewport coordinates, which leave out
        // the headers, so the viewport is what gets grabbed.
        const QRect cell = g->visualRect(g->model()->index(0, 0));
        const QImage shot = g->viewport()->grab(cell).toImage();
        auto isRed = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(Qt::red); };
        // The corner points lie two pixels in from the edges, within a 6 pixel picture placed in
        // that corner yet clear of a line drawn along the edge.
        EXPECT_EQ(isRed(2, 2), c.topLeft) << c.name;
        EXPECT_EQ(isRed(shot.width() / 2, shot.height() / 2), c.centre) << c.name;
        EXPECT_EQ(isRed(shot.width() - 3, shot.height() - 3), c.bottomRight) << c.name;
    }
    (void)w;
}

TEST_F(Grid, ClipAndTextArrayReadAndWriteTexts)
{
    FlexGrid *g = column({"a", "b", "c"}); // column 2 holds 0, 1, 2
    g->SetRow(1);
    g->SetCol(1);
    g->SetRowSel(2);
    g->SetColSel(2);
    // Only the selected block is read, rows 1 to 2 and columns 1 to 2: tabs part the columns and a
    // carriage return the rows, with none at the end.
    EXPECT_EQ(g->Clip(), "a\t0\rb\t1");

    struct Case {
        const char *clip;
        QStringList column1, column2;
    } cases[] = {
        {"x\ty\rz\tw", {"x", "z", "c"}, {"y", "w", "2"}},
        {"p", {"p", "b", "c"}, {"0", "1", "2"}},                         // the rest keeps its text
        {"1\t2\t3\r4\t5\t6\r7\t8\t9", {"1", "4", "c"}, {"2", "5", "2"}}, // beyond the selection: dropped
    };
    for (const Case &c : cases) {
        // Filled anew because the clip before overwrote the cells; the selection is set again as
        // well, since it decides where the clip lands.
        column({"a", "b", "c"});
        g->SetRow(1);
        g->SetCol(1);
        g->SetRowSel(2);
        g->SetColSel(2);
        g->SetClip(c.clip);
        EXPECT_EQ(columnTexts(1), c.column1) << c.clip;
        EXPECT_EQ(columnTexts(2), c.column2) << c.clip;
    }

    // TextArray: row * Cols + col, fixed cells counted.
    EXPECT_EQ(g->TextArray(1 * 3 + 1), "1");
    // 3 * 3 + 2 is 11, the last of the 12 cells in 4 rows of 3 columns; 99 below lies past the end
    // and reads as an empty text.
    g->SetTextArray(3 * 3 + 2, "z");
    EXPECT_EQ(g->TextMatrix(3, 2), "z");
    EXPECT_EQ(g->TextArray(99), "");
}

TEST_F(Grid, RecordsetAsDataSource)
{
    Recordset rs({field("Name"), field("Code")},
                 {{QString("CHEST PA"), qlonglong(101)}, {QString("SKULL"), QVariant()}});
    FlexGrid *g = grid();
    g->SetDataSource(rs);
    // Two records and the header make three rows, and two fields and the fixed column make three
    // columns.
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->TextMatrix(0, 1), "Name");
    EXPECT_EQ(g->TextMatrix(1, 2), "101");
    EXPECT_EQ(g->TextMatrix(2, 2), ""); // Null reads as ""

    // Binding an empty recordset drops the rows of the one before; only the header is left.
    g->SetDataSource(Recordset({field("Name")}, {}));
    EXPECT_EQ(g->Rows(), 1); // no data rows
}

// A bound column fits its widest text, which in a long list need not be its
// longest: forty narrow texts of 24 letters and one of 12 capitals W.
TEST_F(Grid, BoundColumnsFitTheirWidestTextNotTheirLongest)
{
    const QString narrow(24, QLatin1Char('i')), wide(12, QLatin1Char('W'));
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({narrow + QString::number(i % 10), QString("x")});
    // Put in the middle of the list, so that measuring just the first or last rows would miss it.
    rows.insert(rows.begin() + 17, {wide, QString("x")});
    FlexGrid *g = grid();
    g->SetDataSource(Recordset({field("Name"), field("Code")}, rows));
    const QFontMetrics metrics(g->font());
    // The test proves something only if the font draws 12 capitals wider than the 25 narrow
    // characters, which a fixed-width font would not.
    ASSERT_GT(metrics.horizontalAdvance(wide), metrics.horizontalAdvance(narrow + "0"));
    // The column may be wider than its text, to leave a margin, but not narrower; the text width
    // itself is exact and in pixels, not twips.
    EXPECT_GE(g->ColWidth(1), PixelsToTwips(metrics.horizontalAdvance(wide)));
    EXPECT_EQ(g->TextWidthNeeded(1), metrics.horizontalAdvance(wide));
}

TEST_F(Grid, CurrentCellEventsFromCodeAndClicks)
{
    frmEntry &w = ui::Open<frmEntry>();
    FlexGrid *g = column({"a", "b", "c"});
    QStringList events;
    // The handlers read Row and Col as they run, so the texts show that LeaveCell still sees the
    // old cell and EnterCell already the new one.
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
    // Row and column both change, yet the move raises one set of events, and it is complete before
    // Click runs.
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
    // How many scroll events one jump raises is left open; there must be at least one.
    EXPECT_GT(scrolls, 0);
    EXPECT_FALSE(g->RowIsVisible(1));
    // Row 52 is just below the top row 50, so it is in view to be clicked.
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
    // Row 3 holds "c", so a view that searched its rows for the typed letter would leave the
    // current row at 3 and not at 2.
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
    // Packs both arguments into one number: row 2, column 1 gives 21.
    g->AfterEdit = [&](int Row, int Col) { edited = Row * 10 + Col; };
    g->SetRow(2);
    // Started with an empty text, the box holds only what is typed, so "new" replaces "b" instead
    // of joining it.
    g->StartEdit("");
    ui::Type(g->EditBox(), "new");
    ui::Press(g->EditBox(), vbKeyReturn);
    EXPECT_EQ(g->TextMatrix(2, 1), "new");
    EXPECT_EQ(edited, 21);
    EXPECT_FALSE(g->Editing());

    g->StartEdit();
    ui::Type(g->EditBox(), "zzz");
    // Escape drops what was typed, so the cell keeps the text that Return stored before.
    ui::Press(g->EditBox(), vbKeyEscape);
    EXPECT_EQ(g->TextMatrix(2, 1), "new");
}

TEST_F(Grid, MergedCellsSpanEqualNeighbours)
{
    FlexGrid *g = column({"X", "X", "Y"});
    // The column is marked for merging and the grid is given a merge mode. The view then spans
    // rows 0 and 1, which both hold "X", while "Y" in row 2 stands alone.
    g->SetMergeCol(1, true);
    g->SetMergeCells(flexMergeFree);
    EXPECT_EQ(g->rowSpan(0, 0), 2);
    EXPECT_EQ(g->rowSpan(2, 0), 1);
}

} // namespace
