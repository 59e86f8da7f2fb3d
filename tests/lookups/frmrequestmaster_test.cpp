// The requests master file with its radiologist filter.

#include "fixture.h"

#include "lookups/frmrequestmaster.h"
#include "lookups/frmsearchradtechrmaster.h"
#include "platform/settings/settings.h"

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

// The radiologist list shows what matches the text in its box, key by key.
// Esc does not close it (its Close is no cancel button); Close leaves the
// master's doctor boxes as they were. Select takes the current row as it
// stands: before any search that is the empty designed row.
TEST_F(RequestMasterTest, RadiologistListFollowsTheBoxAndSelectTakesTheRowAsItIs)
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
        ui::Compose(list.txtSearch, "T");                                 // from an input method: no key
        EXPECT_EQ(list.lblTotal->Caption(), "Total Records Listed :  1"); // "SANT": Santos
        ui::Press(list.txtSearch, platform::vbKeyEscape);
        EXPECT_TRUE(list.IsLoaded());
        ui::Click(list.cmdClose);
        EXPECT_FALSE(list.IsLoaded());
    });
    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        ui::Click(w.chkAll);
        ui::Click(w.cmdSearchRad);
        EXPECT_EQ(w.txtRadsCode->Text(), ""); // Close in the list changed nothing
        ui::Click(w.cmdClose);
    });
    auto &w = frmRequestMaster::Default();
    w.SearchCriteria = "";
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);

    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        ui::Click(w.cmdSelect); // nothing searched yet
        EXPECT_FALSE(w.IsLoaded());
    });
    w.RecordName = "an earlier patient";
    w.Show(platform::vbModal);
    EXPECT_TRUE(w.Valid);
    EXPECT_EQ(w.ResultCode, "");
    EXPECT_EQ(w.RecordName, ",");
    EXPECT_EQ(w.RequestCode, "");
}

// The window opens where and as large as the user left it last time.
TEST_F(RequestMasterTest, PlacementIsRestoredAndSaved)
{
    platform::SetSettingsRoot(dir.filePath("settings"));
    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        w.Move(750, 900, 12000, 9600);
        ui::Click(w.cmdClose);
    });
    auto &w = frmRequestMaster::Default();
    w.Show(platform::vbModal);
    EXPECT_EQ(platform::GetSetting("RIS", "frmRequestMaster", "Left"), "750");
    EXPECT_EQ(platform::GetSetting("RIS", "frmRequestMaster", "Width"), "12000");
    dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
        EXPECT_EQ(w.Left(), 750);
        EXPECT_EQ(w.Top(), 900);
        EXPECT_EQ(w.Width(), 12000);
        EXPECT_EQ(w.Height(), 9600);
        ui::Click(w.cmdClose);
    });
    w.Show(platform::vbModal);
    platform::SetSettingsRoot(QString());
}

} // namespace
