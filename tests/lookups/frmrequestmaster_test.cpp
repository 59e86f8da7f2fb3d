// The requests master file with its radiologist filter.

#include "fixture.h"

#include "lookups/frmrequestmaster.h"

namespace {

class RequestMasterTest : public LookupsTest {
protected:
    RequestMasterTest()
    {
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA");
        addRequest("R2", "C902X", "H2", "SANTIAGO", "XR002", "Chest PA and Lateral");
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RadCode, ResultDate, VerifyDate) VALUES "
             "('R2', 'D002', '2026-12-10', '2026-12-10')");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, radiologist, userid) VALUES "
             "('D001', 'Santos', 'Maria', 'Y', '3001'), ('D002', 'Reyes', 'Antonio', 'Y', '3002')");
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName) VALUES ('3001', 'Santos')");
    }
};

TEST_F(RequestMasterTest, SearchFilterByPickedRadiologistAndSelect)
{
    dialogs.OnShow<frmSearchRadTechRMaster>([](frmSearchRadTechRMaster &list) {
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  2");
        ui::Type(list.txtSearch, "RE"); // the list follows the typed text
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  1");
        ui::Press(list.txtSearch, platform::vbKeyReturn);
        EXPECT_EQ(list.grdSelect->TextMatrix(1, 2), "D002");
        ui::Click(list.cmdSelect);
    });
    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        ui::Type(w.txtSearch, "sant");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Rows(), 3);
        ui::Click(w.chkAll); // not a radiologist: emptied silently the first time
        EXPECT_EQ(w.txtRadsCode->Text(), "");
        ui::Click(w.cmdSearchRad);
        EXPECT_EQ(w.txtRadsCode->Text(), "D002");
        EXPECT_EQ(w.txtRadsName->Text(), "Reyes, Antonio");
        ASSERT_EQ(w.grdTable->Rows(), 2); // the code's change searched again
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "H2");
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    auto &w = frmRequestMaster::Default();
    w.SearchCriteria = "";
    w.Show(platform::vbModal);
    EXPECT_TRUE(w.Valid);
    EXPECT_EQ(w.ResultCode, "H2");
    EXPECT_EQ(w.RecordName, "SANTIAGO, Ana");
    EXPECT_EQ(w.RequestCode, "R2");
    EXPECT_EQ(w.RadCode, "D002");
}

TEST_F(RequestMasterTest, CloseGivesNoPickAndTheRadiologistIsFoundByLogIn)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        EXPECT_FALSE(w.Valid);
        EXPECT_EQ(w.ResultCode, "");
        ui::Click(w.chkAll);
        EXPECT_EQ(w.txtRadsCode->Text(), "D001");
        EXPECT_EQ(w.txtRadsName->Text(), "Santos, Maria");
        EXPECT_EQ(w.grdTable->Rows(), 2); // nothing read by D001: rows emptied, count kept
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "");
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    auto &w = frmRequestMaster::Default();
    w.Valid = true;
    w.ResultCode = "old";
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);
    EXPECT_EQ(w.ResultCode, "");
}

// The radiologist list shows what matches the text in its box, key by key;
// Esc leaves the master's doctor boxes as they were; Select on a row without
// a patient is no pick.
TEST_F(RequestMasterTest, RadiologistListFollowsTheBoxAndSelectNeedsAPatient)
{
    exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, radiologist) VALUES "
         "('D003', 'Sanchez', 'Luis', 'Y')");
    dialogs.OnShow<frmSearchRadTechRMaster>([](frmSearchRadTechRMaster &list) {
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  3");
        ui::Type(list.txtSearch, "SA");
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  2"); // Santos, Sanchez
        ui::Type(list.txtSearch, "NC");
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  1"); // "SANC": Sanchez
        EXPECT_EQ(list.grdSelect->TextMatrix(1, 2), "D003");
        ui::Press(list.txtSearch, platform::vbKeyBack);
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  2"); // "SAN" again
        ui::Press(list.txtSearch, platform::vbKeyEscape);
        EXPECT_FALSE(list.IsLoaded());
    });
    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        ui::Click(w.cmdSelect); // nothing searched yet: no pick, the window stays
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.Valid);
        ui::Click(w.chkAll);
        ui::Click(w.cmdSearchRad);
        EXPECT_EQ(w.txtRadsCode->Text(), ""); // Esc in the list changed nothing
        ui::Type(w.txtSearch, "nobody");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ui::Press(w.grdTable, platform::vbKeyReturn); // an emptied row: still no pick
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdClose);
    });
    auto &w = frmRequestMaster::Default();
    w.SearchCriteria = "";
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);
    EXPECT_EQ(w.ResultCode, "");
}

} // namespace
