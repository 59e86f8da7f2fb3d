// Grid sorting by header clicks, window placement and wheel paging.
#include "common/grid_sort.h"
#include "common/state.h"

#include "platform/forms/forms.h"
#include "platform/settings/settings.h"

#include "support/forms_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using common::Prog;

// Two grids with the same headers on one form, to show what happens when they share one remembered
// sort column.
class TwoGrids : public platform::Form {
    RAD_FORM(TwoGrids)
public:
    RAD_CONTROL(FlexGrid, grdA);
    RAD_CONTROL(FlexGrid, grdB);

protected:
    void Design() override
    {
        Move(0, 0, 9000, 7000);
        grdA->Move(0, 0, 4000, 3000);
        grdB->Move(4200, 0, 4000, 3000);
        for (auto *g : {&*grdA, &*grdB}) {
            g->SetCols(4);
            g->SetRows(1);
            g->SetFixedRows(1);
            g->SetFixedCols(0);
            g->SetFormatString("Code|Name|Amount|Date");
        }
        // Rows start out of order in every sorted column, and the amounts tell number order from
        // text order: as text, 100 would come before 20 and 9.5.
        for (const char *row : {"R2\tcruz\t100\t1", "R10\tAbad\t9.5\t3", "R1\tbaltazar\t20\t2"})
            grdA->AddItem(row);
        grdB->AddItem("X\tY\tZ\tW");
    }
};

// The sort column and order live in Prog, not in the grid, so they are cleared around each test; a
// leftover pair would turn a first click into a toggle.
class SortTest : public FormsTest {
protected:
    void SetUp() override { common::ResetProgramState(); }
    void TearDown() override
    {
        common::ResetProgramState();
        FormsTest::TearDown();
    }
    // Starts at row 1 because row 0 holds the headers.
    static QStringList column(platform::FlexGrid &g, int col)
    {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r)
            out << g.TextMatrix(r, col);
        return out;
    }
};

TEST_F(SortTest, SameHeaderTogglesOtherHeaderRestartsAscending)
{
    TwoGrids &w = TwoGrids::Default();
    platform::FlexGrid &g = *w.grdA;

    // Sorting writes "> " before the header for ascending and "< " for descending, and the next
    // sort takes the old mark off. Three clicks on column 2 therefore go up, down and up again.
    ModFunc::SortGridColumn(2, g); // the first sort of a run strips nothing
    EXPECT_EQ(g.TextMatrix(0, 2), "> Amount");
    EXPECT_EQ(column(g, 2), QStringList({"9.5", "20", "100"})); // numbers as numbers
    EXPECT_EQ(Prog.SortColumn, 2);
    EXPECT_EQ(Prog.SortOrder, 1);

    ModFunc::SortGridColumn(2, g);
    EXPECT_EQ(g.TextMatrix(0, 2), "< Amount");
    EXPECT_EQ(column(g, 2), QStringList({"100", "20", "9.5"}));
    ModFunc::SortGridColumn(2, g);
    EXPECT_EQ(g.TextMatrix(0, 2), "> Amount");

    // A different column starts ascending whatever the last order was, and the mark left on column
    // 2 is removed.
    ModFunc::SortGridColumn(1, g);
    EXPECT_EQ(g.TextMatrix(0, 2), "Amount");
    EXPECT_EQ(g.TextMatrix(0, 1), "> Name");
    EXPECT_EQ(column(g, 1), QStringList({"Abad", "baltazar", "cruz"})); // texts without regard to case
    EXPECT_EQ(column(g, 0), QStringList({"R10", "R1", "R2"}));          // whole rows move
}

TEST_F(SortTest, AnotherGridsUnmarkedHeaderKeepsItsText)
{
    TwoGrids &w = TwoGrids::Default();
    ModFunc::SortGridColumn(1, *w.grdA);
    // The remembered column is still 1, from grid A. Cutting two characters off B's header without
    // looking for a mark would turn "Name" into "me".
    ModFunc::SortGridColumn(3, *w.grdB); // shares the pair, column 1 of B is unmarked
    EXPECT_EQ(w.grdB->TextMatrix(0, 1), "Name");
    EXPECT_EQ(w.grdB->TextMatrix(0, 3), "> Date");
    EXPECT_EQ(w.grdA->TextMatrix(0, 1), "> Name");
}

// Designed at 1000, 1000 with 6000 by 4000, which differs from the saved placement, so a restore
// that did nothing would be noticed.
class Placed : public platform::Form {
    RAD_FORM(Placed)
protected:
    void Design() override { Move(1000, 1000, 6000, 4000); }
};

TEST_F(SortTest, PlacementIsAppliedOnlyWhenGreaterThanZero)
{
    QTemporaryDir store;
    // Sends the settings to a temporary folder, where RIS.ini can be inspected and the user's own
    // settings are not touched.
    platform::SetSettingsRoot(store.path());
    Placed &f = Placed::Default();
    f.Show();
    f.Move(1500, 1200, 7500, 5250);
    ModFunc::SaveFormPosition(f, "Result Entry");
    // Compared with the width the form reports, rounded to a whole number, and not with the 7500
    // asked for.
    EXPECT_EQ(platform::GetSetting("RIS", "Result Entry", "Width"), QString::number(std::lround(f.Width())));
    EXPECT_EQ(platform::GetSetting("RIS", "Result Entry", "WinState"), "0");
    // Saved again where it stands, the window leaves the file as written
    // (each write waits for the disk).
    const QDateTime written = QFileInfo(store.filePath("RIS.ini")).lastModified();
    {
        QFile file(store.filePath("RIS.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Sets the file's time back one hour. A rewrite would bring it to the present, even if
        // both saves fell within the same tick of the clock.
        ASSERT_TRUE(file.setFileTime(written.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ModFunc::SaveFormPosition(f, "Result Entry");
    EXPECT_EQ(QFileInfo(store.filePath("RIS.ini")).lastModified(), written.addSecs(-3600));
    // A single changed value, width 7800, is enough to have the file written again.
    f.Move(1500, 1200, 7800, 5250);
    ModFunc::SaveFormPosition(f, "Result Entry");
    EXPECT_NE(QFileInfo(store.filePath("RIS.ini")).lastModified(), written.addSecs(-3600));
    EXPECT_EQ(platform::GetSetting("RIS", "Result Entry", "Width"), QString::number(std::lround(f.Width())));
    EXPECT_EQ(platform::GetSetting("RIS", "Result Entry", "Left"), "1500");
    // Stored last on purpose: the restores below expect 7500 by 5250.
    f.Move(1500, 1200, 7500, 5250);
    ModFunc::SaveFormPosition(f, "Result Entry");
    f.Unload();

    Placed &g = Placed::Default();
    g.Show();
    ModFunc::RestoreFormPosition(g, "Result Entry");
    EXPECT_NEAR(g.Width(), 7500, 15);
    EXPECT_NEAR(g.Height(), 5250, 15);
    EXPECT_NEAR(g.Left(), 1500, 15);

    // A left edge at 0 or beyond it is not restored; nor is a missing key.
    platform::SaveSetting("RIS", "frmMonitoringSettings", "Left", "0");
    platform::SaveSetting("RIS", "frmMonitoringSettings", "Top", "-300");
    // Moves only the corner. Neither Width nor Height was saved for this window, so the 7500 from
    // the earlier restore must survive.
    g.Move(2000, 2000);
    ModFunc::RestoreFormPosition(g, "frmMonitoringSettings");
    EXPECT_NEAR(g.Left(), 2000, 15);
    EXPECT_NEAR(g.Top(), 2000, 15);
    EXPECT_NEAR(g.Width(), 7500, 15);

    // A fixed-single window keeps its size.
    g.SetBorderStyle(1);
    // Size and position both differ from the saved ones; the restore brings back the left edge,
    // 1500, but leaves the width at 6000.
    g.Move(2000, 2000, 6000, 4000);
    ModFunc::RestoreFormPosition(g, "Result Entry");
    EXPECT_NEAR(g.Width(), 6000, 15);
    EXPECT_NEAR(g.Left(), 1500, 15);
    // The temporary folder goes away with this test, so the settings root must not keep pointing
    // to it.
    platform::SetSettingsRoot({});
}

// The grid is only 3000 high, so a handful of rows fit and sixty do not.
class LongList : public platform::Form {
    RAD_FORM(LongList)
public:
    RAD_CONTROL(FlexGrid, grd);

protected:
    void Design() override
    {
        Move(0, 0, 6000, 6000);
        grd->Move(0, 0, 5000, 3000);
        grd->SetCols(2);
        grd->SetRows(1);
        grd->SetFixedRows(1);
    }
};

TEST_F(SortTest, WheelPagesByTheRowsShownCompletely)
{
    LongList &w = ui::Open<LongList>();
    platform::FlexGrid &g = *w.grd;
    const double rowHeight = g.RowHeight(0);
    ASSERT_GT(rowHeight, 0);
    // Five rows: all fit, nothing moves.
    for (int i = 1; i <= 5; ++i)
        g.AddItem(QString::number(i));
    // Lets the pending layout finish before the top row and the visible rows are asked for.
    ui::Flush();
    // A negative delta pages down and a positive one up; 120 is one notch of the wheel.
    modMouseWheelHook::ScrollGridByWheel(g, -120);
    EXPECT_EQ(g.TopRow(), 1);

    for (int i = 6; i <= 60; ++i)
        g.AddItem(QString::number(i));
    ui::Flush();
    // The last row shown completely becomes the top row.
    int lastShown = 1;
    // Counts from row 1, as row 0 is the fixed header, and stops at the last row that is still
    // shown.
    while (g.RowIsVisible(lastShown + 1))
        ++lastShown;
    // If only two rows fitted, a page would move the top from 1 to 2, and could not be told from a
    // step of one row.
    ASSERT_GT(lastShown, 2);
    modMouseWheelHook::ScrollGridByWheel(g, -120);
    ui::Flush();
    EXPECT_EQ(g.TopRow(), lastShown);
    modMouseWheelHook::ScrollGridByWheel(g, 120);
    ui::Flush();
    EXPECT_EQ(g.TopRow(), 1);
    modMouseWheelHook::ScrollGridByWheel(g, 120); // never above row 1
    ui::Flush();
    EXPECT_EQ(g.TopRow(), 1);
    // Paging on and on must stop with the last row in view, not run beyond the list.
    for (int i = 0; i < 20; ++i)
        modMouseWheelHook::ScrollGridByWheel(g, -120);
    ui::Flush();
    EXPECT_LE(g.TopRow(), g.Rows() - 1);
    EXPECT_TRUE(g.RowIsVisible(g.Rows() - 1));

    const QPoint corner = g.mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(modMouseWheelHook::IsPointInWindow(g, corner.x(), corner.y()));
    // The right and bottom edges count as inside, so a point exactly one width and height from the
    // corner still hits; one pixel left of the corner does not.
    EXPECT_TRUE(modMouseWheelHook::IsPointInWindow(g, corner.x() + g.width(), corner.y() + g.height()));
    EXPECT_FALSE(modMouseWheelHook::IsPointInWindow(g, corner.x() - 1, corner.y()));
}
