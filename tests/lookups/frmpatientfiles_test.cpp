// A patient's results and requests: the second step of the inquiries.

#include "fixture.h"

#include "lookups/frmpatientfiles.h"
#include "lookups/frmrequestmaster.h"
#include "lookups/inquiries.h"

using common::Prog;

namespace {

class PatientFilesTest : public LookupsTest {
protected:
    PatientFilesTest()
    {
        Prog.CurrentRevenueID = "XR";
        // The results file reads the section's own tables.
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, RequestTableName, "
             "resultTableName, "
             "HistoryTableName) VALUES ('XR', 2, 'tbXRRequest', 'tbXRResult', 'tbXrResultHistory')");
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA", "2026-12-08 09:00:00");
        addRequest("R2", "C902X", "H1", "SANTOS", "XR002", "Skull APL", "2026-12-09 09:00:00");
        addRequest("R3", "C903X", "H1", "SANTOS", "XR003", "Pelvis AP", "2026-12-10 09:00:00");
        addRequest("R4", "C904X", "H2", "REYES", "XR001", "Chest PA");
        // R1 verified by D001, R2 drafted by D002, R3 without a result.
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RadCode, ResultDate, VerifyDate) VALUES "
             "('R1', 'D001', '2026-12-08', '2026-12-08'), ('R2', 'D002', '2026-12-09', NULL)");
    }
    // The clerk finds the patient in the requests master file and picks it.
    void masterPicks(const QString &lastName)
    {
        dialogs.OnShow<frmRequestMaster>([=](frmRequestMaster &w) {
            ui::Type(w.txtSearch, lastName);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            ui::Press(w.grdTable, platform::vbKeyReturn);
        });
    }
};

} // namespace

TEST_F(PatientFilesTest, ResultsListsThePatientsResultsAndGivesTheChosenRequest)
{
    masterPicks("SANTOS");
    dialogs.OnShow<frmResultsFile>([](frmResultsFile &w) {
        EXPECT_EQ(w.Caption(), "Results File"); // an empty title keeps the window's own
        EXPECT_EQ(w.lblName->Caption(), "SANTOS, Ana");
        ASSERT_EQ(w.grdTable->Rows(), 3); // R3 has no result, R4 is another patient
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "R2");
        EXPECT_EQ(w.grdTable->TextMatrix(2, 1), "R1");
        EXPECT_EQ(w.lblTotal->Caption(), "Total Records Listed :  2");
        w.grdTable->SetRow(2);
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    QString criteria;
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "R1");

    // One radiologist's results, under the caller's title; Close chooses nothing.
    dialogs.OnShow<frmResultsFile>([](frmResultsFile &w) {
        EXPECT_EQ(w.Caption(), "Result Inquiry");
        EXPECT_FALSE(w.Valid);
        ASSERT_EQ(w.grdTable->Rows(), 2);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "R2");
        ui::Click(w.cmdClose);
    });
    auto &w = frmResultsFile::Default();
    w.HospNum = "H1";
    w.RadCode = "D002";
    w.FormTitle = "Result Inquiry";
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);
    EXPECT_EQ(w.ResultCode, "");
}

TEST_F(PatientFilesTest, RequestsListsEveryRequestOfThePatientInTheSection)
{
    masterPicks("SANTOS");
    dialogs.OnShow<frmRequestFile>([](frmRequestFile &w) {
        ASSERT_EQ(w.grdTable->Rows(), 4);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "R3"); // newest first
        ui::Click(w.cmdSelect);
    });
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "R3");

    // A patient without requests here: nothing to select; Enter does nothing.
    Prog.CurrentRevenueID = "CT";
    dialogs.OnShow<frmRequestFile>([](frmRequestFile &w) {
        EXPECT_FALSE(w.cmdSelect->Enabled());
        EXPECT_EQ(w.lblTotal->Caption(), "Total Records Listed :  0");
        ui::Press(w.grdTable, platform::vbKeyReturn);
        EXPECT_TRUE(w.IsLoaded());
        ui::Press(w.grdTable, platform::vbKeyEscape);
    });
    auto &w = frmRequestFile::Default();
    w.HospNum = "H1";
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);
}
