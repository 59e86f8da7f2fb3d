// Previous results: the list of a patient's earlier results and the text of
// the one double-clicked.

#include "fixture.h"

#include "lookups/codesearch_component.h"
#include "lookups/frmprevious.h"

#include <QImage>

namespace {

class PreviousTest : public LookupsTest {
protected:
    PreviousTest()
    {
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA", "2026-12-01 08:00:00");
        addRequest("R2", "C902X", "H1", "SANTOS", "XR002", "Chest PA and Lateral", "2026-12-05 08:00:00");
        addRequest("R3", "C903X", "H2", "CRUZ", "XR002", "Chest PA and Lateral", "2026-12-05 08:00:00");
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, HospNum, Interpretation, ResultDate, "
             "VerifyDate, RadCode) VALUES "
             "('R1', 'H1', '{\\rtf1\\ansi Patient`s lungs are clear.\\par}', '2026-12-01', '2026-12-01', "
             "'D001'), "
             "('R2', 'H1', 'Plain text result', '2026-12-05', NULL, NULL)");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname) VALUES ('D001', 'Reyes', "
             "'Antonio')");
        // The code-search component the start-up creates for every window.
        components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    }
    frmPrevious &open(const QString &hosp)
    {
        auto &w = frmPrevious::Default();
        w.SetHospNum(hosp);
        w.SetPatientName("SANTOS, Ana");
        return ui::Open<frmPrevious>();
    }
};

TEST_F(PreviousTest, ListsResultsAndShowsTheDoubleClickedText)
{
    auto &w = open("H1");
    EXPECT_EQ(w.Caption(), "Previous Results ( SANTOS, Ana )");
    ASSERT_EQ(w.grdList->Rows(), 3); // newest first
    EXPECT_EQ(w.grdList->TextMatrix(1, frmPrevious::ColKey), "R2");
    EXPECT_EQ(w.grdList->ColWidth(frmPrevious::ColKey), 0);
    EXPECT_GT(w.grdList->ColWidth(2), 0);

    ui::DoubleClickCell(w.grdList, 2, 2);
    EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "Patient's lungs are clear.");
    ui::DoubleClickCell(w.grdList, 1, 2);
    EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "Plain text result");

    ui::Press(w.grdList, platform::vbKeyEscape);
    EXPECT_FALSE(w.IsLoaded());
}

// The row's doctor (column 20) goes to the program's code search on a click,
// a double-click and every key pressed in the list.
TEST_F(PreviousTest, KeysInTheListHandTheRowsDoctorToTheCodeSearch)
{
    auto &w = open("H1");
    ASSERT_EQ(w.grdList->TextMatrix(2, frmPrevious::ColDoctor), "D001");
    w.grdList->SetRow(2);
    ui::Press(w.grdList, platform::vbKeyRight);
    EXPECT_EQ(components::Program.CodeSearch->DoctorRecord().ResultCode, "D001");
    EXPECT_EQ(components::Program.CodeSearch->DoctorRecord().LastName, "Reyes");
    EXPECT_TRUE(dialogs.ShownModal().isEmpty()); // one doctor: no list of the component's
}

// The grey header band behind the white title.
TEST_F(PreviousTest, HeaderBandIsGrey)
{
    auto &w = open("H1");
    const QImage band = w.shapeHeader->grab().toImage();
    EXPECT_EQ(band.pixel(4, band.height() - 4), qRgb(0x80, 0x80, 0x80));
}

TEST_F(PreviousTest, PatientWithoutResultsAndDepartmentsLeaveTheCurrentSection)
{
    auto &w = open("H2"); // R3 has no result
    EXPECT_EQ(w.grdList->Rows(), 2);
    EXPECT_EQ(w.grdList->TextMatrix(1, 1), "");
    ui::DoubleClickCell(w.grdList, 1, 1); // the empty row: nothing to show, nothing raised
    EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "");
}

} // namespace
