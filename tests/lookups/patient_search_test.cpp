// The patient search window with its search-as-you-type list, and the
// previous-patients list behind clsFunction::GetPatient.

#include "fixture.h"

#include "lookups/frmlistprevpatients.h"
#include "lookups/frmpatientlistrad.h"

#include "common/clsfunction.h"
#include "platform/forms/units.h"

#include <QImage>

#include <cmath>

namespace {

class PatientSearchTest : public LookupsTest {
protected:
    PatientSearchTest()
    {
        addPatient("H1", "SANTOS", "Ana");
        addPatient("H2", "SANTIAGO", "Ben");
        exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('100001', 'H1'), ('100002', 'H2')");
        exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', 1), ('100002', 1)");
    }
};

TEST_F(PatientSearchTest, FoundNumberFillsTheWindowAndAnUnknownOneOpensTheList)
{
    auto &w = ui::Open<frmSearchPatient>();
    ui::Type(w.txtIDNum, "100001");
    ui::Press(w.txtIDNum, platform::vbKeyReturn);
    EXPECT_EQ(w.txtPatientName->Text(), "SANTOS, Ana M");
    EXPECT_EQ(w.txtHospNum->Text(), "H1");
    EXPECT_TRUE(w.cmdView->Enabled());

    dialogs.OnShow<frmPatientListRad>([](frmPatientListRad &list) {
        EXPECT_EQ(list.Caption(), "In Patient");
        EXPECT_EQ(list.txtSearch->Text(), "999");
        list.txtSearch->SelectAll();
        ui::Type(list.txtSearch, "sant"); // every keystroke narrows (auto search)
        ASSERT_EQ(list.flexMSHList->Rows(), 3);
        ui::Type(list.txtSearch, "i");
        ASSERT_EQ(list.flexMSHList->Rows(), 2);
        EXPECT_EQ(list.flexMSHList->TextMatrix(0, 0).trimmed(), "Admission No.");
        ui::Press(list.flexMSHList, platform::vbKeyReturn);
    });
    w.txtIDNum->SetText("999");
    ui::Click(w.cmdFind);
    EXPECT_EQ(w.txtIDNum->Text(), "100002"); // the pick, looked up again
    EXPECT_EQ(w.txtPatientName->Text(), "SANTIAGO, Ben M");

    dialogs.OnShow<frmPatientListRad>([](frmPatientListRad &list) { ui::Click(list.cmdCancel); });
    w.txtIDNum->SetText("998");
    ui::Click(w.cmdFind);
    EXPECT_EQ(w.txtIDNum->Text(), "");       // Exit hands back no earlier patient
    EXPECT_EQ(w.txtPatientName->Text(), ""); // nor the earlier patient's name
    EXPECT_FALSE(w.cmdView->Enabled());
    EXPECT_TRUE(frmPatientListRad::Default().isCancel);
}

// The in-patient pick list shows every column of the patient list in result
// order, the first five under its own headings, with the widths it gives
// them from the grid's width.
TEST_F(PatientSearchTest, InPatientListShowsEveryColumnWithItsWidths)
{
    auto &w = ui::Open<frmSearchPatient>();
    dialogs.OnShow<frmPatientListRad>([](frmPatientListRad &list) {
        list.txtSearch->SelectAll();
        ui::Type(list.txtSearch, "sant");
        platform::FlexGrid &g = *list.flexMSHList;
        [&g] {
            ASSERT_EQ(g.Rows(), 3);
            ASSERT_EQ(g.Cols(), 21); // every column of the admitted patients' list
            const char *const heads[] = {"Admission No.", "Hospital No.", "Last Name", "First Name",
                                         "Middle Name"};
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(g.TextMatrix(0, c).trimmed(), heads[c]) << c;
            EXPECT_EQ(g.TextMatrix(0, 5), "Sex");
            EXPECT_EQ(g.TextMatrix(0, 16), "PatientType");
            EXPECT_EQ(g.TextMatrix(0, 20), "ReqDocName");
            EXPECT_EQ(g.TextMatrix(1, 1), "H2"); // SANTIAGO before SANTOS
            EXPECT_EQ(g.TextMatrix(1, 16), "I");
            const double w0 = std::nearbyint(float(g.Width()) / 6.0f);
            const double widths[] = {w0, w0, w0 + 100, w0 + 100, w0 + 100, w0, w0 + 1000, w0 + 1000};
            for (int c = 0; c < 8; ++c) // as the grid keeps them, in whole pixels
                EXPECT_EQ(g.ColWidth(c), platform::PixelsToTwips(platform::TwipsToPixels(widths[c]))) << c;
        }();
        ui::Click(list.cmdCancel);
    });
    w.txtIDNum->SetText("999");
    ui::Click(w.cmdFind);
}

// The grey title band behind the white title of the previous-patients list.
TEST_F(PatientSearchTest, PreviousPatientsTitleBandIsGrey)
{
    auto &list = ui::Open<frmListPrevPatients>();
    const QImage band = list.Shape2->grab().toImage();
    EXPECT_EQ(band.pixel(4, band.height() / 2), qRgb(0x80, 0x80, 0x80));
    list.Unload();
}

TEST_F(PatientSearchTest, PreviousPatientsListGivesTheIdOfThePick)
{
    addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA");
    exec("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '100001'");
    addRequest("R2", "C902X", "H2", "SANTIAGO", "XR001", "Chest PA");
    exec("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '100002' WHERE RequestNum = 'R2'");
    lookups::InstallPreviousPatientPicker();

    dialogs.OnShow<frmListPrevPatients>([](frmListPrevPatients &list) {
        EXPECT_EQ(list.Caption(), "Inpatient List");
        EXPECT_EQ(list.txtTextSearch->Text(), "SANT");
        ASSERT_EQ(list.gridList->Rows(), 3); // searched at once
        list.txtTextSearch->SetText("SANTI");
        ui::Press(list.txtTextSearch, platform::vbKeyReturn);
        ASSERT_EQ(list.gridList->Rows(), 2);
        ui::Click(list.cmdSelect);
    });
    clsFunction fn;
    QString typed = "SANT"; // a name: no number matches it exactly
    ASSERT_TRUE(fn.GetPatient("I", typed));
    EXPECT_EQ(fn.IdNum, "100002");

    dialogs.OnShow<frmListPrevPatients>([](frmListPrevPatients &list) {
        EXPECT_EQ(list.Caption(), "OutPatient/CashPatient List");
        ui::Click(list.cmdCancel);
    });
    typed = "NOBODY";
    EXPECT_FALSE(fn.GetPatient("O", typed));

    // Cancel is not the window's cancel button: Esc leaves the list open,
    // Cancel gives no pick.
    dialogs.OnShow<frmListPrevPatients>([](frmListPrevPatients &list) {
        ASSERT_EQ(list.gridList->Rows(), 3);
        ui::Press(list.gridList, platform::vbKeyEscape);
        EXPECT_TRUE(list.IsLoaded());
        ui::Click(list.cmdCancel);
    });
    typed = "SANT";
    EXPECT_FALSE(fn.GetPatient("I", typed));
}

} // namespace
