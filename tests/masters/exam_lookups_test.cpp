// The exam master's two look-ups as the administrator uses them: part of a
// section typed and Enter, the sections list answered by a pick or a cancel;
// the beginning of a format typed and Enter, the formats list searched by
// it; what the save then stores and the reopened exam shows.
#include "exam_fixture.h"

#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"
#include "templates/frmsearchformformats.h"

namespace {

// Every row of a pick list as "cell|cell" from column 1 on.
QStringList listedRows(platform::FlexGrid &grid)
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Picks the row of the list holding `text` in any column.
void pickRow(frmSearch &list, const QString &text)
{
    platform::FlexGrid &grid = *list.grdDispWindow;
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c)
            if (grid.TextMatrix(r, c) == text) {
                ui::ClickCell(list.grdDispWindow.get(), r, c);
                ui::Click(list.cmdSelect);
                return;
            }
    ADD_FAILURE() << "not listed: " << text.toStdString();
    ui::Click(list.cmdCancel);
}

TEST_F(ExamMasterTest, SectionAndFormatComeFromTheirListsAndAreSaved)
{
    // The section shows the format row only where it keeps several formats.
    db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET MultipleFormat = '1' WHERE Department = 'XR'");
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    frmExamBuild &w = open();
    edit(w, "CHEST PA", "XR001");
    ASSERT_TRUE(w.picFormat->isVisibleTo(&w));
    ASSERT_EQ(w.txtSectionID->Text(), "XR");

    // Part of a name: the sections list opens on it and the pick fills both boxes.
    QStringList sections;
    retype(w.txtSectionID, "M");
    dialogs.OnShow<frmSearch>([&](frmSearch &list) {
        EXPECT_EQ(list.lblSTitle->Caption(), "Sections");
        sections = listedRows(*list.grdDispWindow);
        pickRow(list, "Magnetic Resonance Imaging");
    });
    ui::Press(w.txtSectionID, platform::vbKeyReturn);
    EXPECT_TRUE(sections.contains("Magnetic Resonance Imaging|MR")) << sections.join(';').toStdString();
    EXPECT_FALSE(sections.join(';').contains("X-Ray"));
    EXPECT_EQ(w.txtSectionID->Text(), "MR");
    EXPECT_EQ(w.txtSection->Text(), "Magnetic Resonance Imaging");

    // A cancelled list, and a text nothing matches (no list at all), change nothing.
    retype(w.txtSectionID, "C");
    dialogs.OnShow<frmSearch>([](frmSearch &list) { ui::Click(list.cmdCancel); });
    ui::Click(w.cmdSection);
    EXPECT_EQ(w.txtSectionID->Text(), "C");
    EXPECT_EQ(w.txtSection->Text(), "Magnetic Resonance Imaging");
    const size_t shown = dialogs.ShownModal().size();
    retype(w.txtSectionID, "QQ");
    ui::Press(w.txtSectionID, platform::vbKeyReturn);
    EXPECT_EQ(dialogs.ShownModal().size(), shown);
    EXPECT_EQ(w.txtSection->Text(), "Magnetic Resonance Imaging");

    // An exact code is taken without a list, by Enter or by the button.
    retype(w.txtSectionID, "CT");
    ui::Click(w.cmdSection);
    EXPECT_EQ(w.txtSection->Text(), "CT Scan");
    retype(w.txtSectionID, "XR");
    ui::Press(w.txtSectionID, platform::vbKeyReturn);
    EXPECT_EQ(w.txtSection->Text(), "X-Ray");
    EXPECT_EQ(dialogs.ShownModal().size(), shown);

    // The typed beginning of a format is the formats list's search.
    QStringList formats;
    retype(w.txtFormatID, "XRB");
    dialogs.OnShow<frmSearchFormFormats>([&](frmSearchFormFormats &list) {
        EXPECT_EQ(list.txtSearchStr->Text(), "XRB");
        formats = listedRows(*list.grdDispWindow);
        ui::ClickCell(list.grdDispWindow.get(), 1, 3);
        ui::Click(list.cmdSelect);
    });
    ui::Press(w.txtFormatID, platform::vbKeyReturn);
    EXPECT_EQ(formats.size(), 1) << formats.join(';').toStdString();
    EXPECT_EQ(w.txtFormatID->Text(), "XRBONE");
    EXPECT_EQ(w.txtFormat->Text(), "Bone and joint survey form");
    // Cancelled, the list hands back what the boxes held.
    dialogs.OnShow<frmSearchFormFormats>([](frmSearchFormFormats &list) { ui::Click(list.cmdCancel); });
    ui::Click(w.cmdFormat);
    EXPECT_EQ(w.txtFormatID->Text(), "XRBONE");
    EXPECT_EQ(w.txtFormat->Text(), "Bone and joint survey form");

    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(rowsOf("SELECT SectionID, FormType FROM RADIOLOGY..tbBillExamListing "
                     "WHERE RevenueID = 'XR' AND ItemID = 'XR001'"),
              "XR|XRBONE");
    // Reopened, the exam shows its format by name.
    edit(w, "CHEST PA", "XR001");
    EXPECT_EQ(w.txtFormatID->Text(), "XRBONE");
    EXPECT_EQ(w.txtFormat->Text(), "Bone and joint survey form");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
