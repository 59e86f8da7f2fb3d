// The measurement rows' grid edited in place, which keeps its edits only
// until it closes, and the result formats list whose double-click makes a
// row's group type the current one.
#include "format_fixture.h"

#include "templates/frmresultformat.h"
#include "templates/frmresulttables.h"

namespace {

class ResultTablesTest : public FormatTest {};

TEST_F(ResultTablesTest, ACellIsEditedThroughTheEntryBoxAndNotStored)
{
    frmResultTables &w = ui::Open<frmResultTables>();
    QStringList headers;
    for (int c = 0; c < w.grdTable->Cols(); ++c)
        headers << w.grdTable->TextMatrix(0, c);
    EXPECT_EQ(headers, (QStringList{" ", "Value", "Normal Values", " ", "Value", "Normal Values"}));
    EXPECT_EQ(w.grdTable->TextMatrix(3, 0), "Right kidney");

    // The first column is editable too.
    ui::ClickCell(w.grdTable, 1, 1);
    ASSERT_TRUE(w.txtEntry->Visible());
    EXPECT_EQ(w.txtEntry->Text(), "");
    ui::Type(w.txtEntry, "13.5 cm");
    EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "13.5 cm");
    ui::ClickCell(w.grdTable, 3, 0);
    EXPECT_EQ(w.txtEntry->Text(), "Right kidney");
    ui::Type(w.txtEntry, " (RK)");
    ui::ClickCell(w.grdTable, 2, 4);
    EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "13.5 cm");
    EXPECT_EQ(w.grdTable->TextMatrix(3, 0), "Right kidney (RK)");

    // Closed and opened again: the stored rows, without the edits.
    w.Unload();
    frmResultTables &again = ui::Open<frmResultTables>();
    EXPECT_EQ(again.grdTable->TextMatrix(1, 1), "");
    EXPECT_EQ(again.grdTable->TextMatrix(3, 0), "Right kidney");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbResultQuantitativeMeasurements WHERE Val <> ''"),
              "0");
}

TEST_F(ResultTablesTest, AnEmptyTableStillShowsTheSixHeadings)
{
    exec("DELETE FROM RADIOLOGY..tbResultQuantitativeMeasurements");
    frmResultTables &w = ui::Open<frmResultTables>();
    EXPECT_EQ(w.grdTable->Cols(), 6);
    EXPECT_EQ(w.grdTable->TextMatrix(0, 2), "Normal Values");
}

TEST_F(ResultTablesTest, ADoubleClickedFormatBecomesTheCurrentGroupType)
{
    frmResultFormat &w = ui::Open<frmResultFormat>();
    // Sorted by name; only the name shows.
    EXPECT_EQ(w.grdResultFormat->TextMatrix(1, 2), "CT Scan result");
    EXPECT_EQ(w.grdResultFormat->TextMatrix(3, 2), "Nuclear medicine result");
    ui::DoubleClickCell(w.grdResultFormat, 3, 2);
    EXPECT_EQ(common::Prog.CurrentGtype, "7");
    EXPECT_TRUE(w.IsLoaded()); // it stays open
}

TEST_F(ResultTablesTest, AnEmptyFormatTableLeavesTheDesignGrid)
{
    exec("DELETE FROM RADIOLOGY..tbRadioResultFormat");
    common::Prog.CurrentGtype = QStringLiteral("2");
    frmResultFormat &w = ui::Open<frmResultFormat>();
    EXPECT_EQ(w.grdResultFormat->Rows(), 2);
    ui::DoubleClickCell(w.grdResultFormat, 1, 1);
    EXPECT_EQ(common::Prog.CurrentGtype, "2");
}

} // namespace
