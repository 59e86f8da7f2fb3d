// The result and request inquiries: the requests master file, then the
// patient's results or requests.

#include "fixture.h"

#include "lookups/frmpatientfiles.h"
#include "lookups/frmrequestmaster.h"
#include "lookups/inquiries.h"

namespace {

class InquiriesTest : public LookupsTest {
protected:
    InquiriesTest()
    {
        // The results file reads the section's own tables.
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, RequestTableName, "
             "resultTableName, "
             "HistoryTableName) VALUES ('XR', 2, 'tbXRRequest', 'tbXRResult', 'tbXrResultHistory')");
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA", "2026-12-08 09:00:00");
        addRequest("R2", "C902X", "H1", "SANTOS", "XR002", "Skull APL", "2026-12-09 09:00:00");
        addRequest("R4", "C904X", "H2", "REYES", "XR001", "Chest PA");
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RadCode, ResultDate, VerifyDate) VALUES "
             "('R1', 'D001', '2026-12-08', '2026-12-08'), ('R2', 'D002', '2026-12-09', NULL)");
    }
    // The clerk searches the master file for `lastName`, narrowed to the
    // radiologist `radCode` when given, and picks the first patient; the
    // text the window opened with is kept.
    void masterPicks(const QString &lastName, const QString &radCode = {})
    {
        dialogs.OnShow<frmRequestMaster>([=, this](frmRequestMaster &w) {
            ++masterShown;
            masterCaption = w.Caption();
            givenCriteria = w.txtSearch->Text();
            w.txtSearch->SetText(QString());
            ui::Type(w.txtSearch, lastName);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            if (!radCode.isEmpty()) {
                ui::Click(w.chkAll);             // one radiologist instead of all
                w.txtRadsCode->SetText(radCode); // searches again
            }
            ui::Press(w.grdTable, platform::vbKeyReturn);
        });
    }
    void masterCloses()
    {
        dialogs.OnShow<frmRequestMaster>([this](frmRequestMaster &w) {
            ++masterShown;
            ui::Click(w.cmdClose);
        });
    }
    int masterShown = 0, listShown = 0;
    QString givenCriteria, masterCaption;
};

} // namespace

TEST_F(InquiriesTest, ResultInquiryChainsThePatientAndTheResult)
{
    masterPicks("SANTOS", "D001");
    dialogs.OnShow<frmResultsFile>([this](frmResultsFile &w) {
        ++listShown;
        EXPECT_EQ(w.HospNum, "H1");
        EXPECT_EQ(w.PatientName, "SANTOS, Ana");
        EXPECT_EQ(w.RadCode, "D001"); // the radiologist narrowed to in the master file
        EXPECT_EQ(w.Caption(), "Results File");
        ASSERT_EQ(w.grdTable->Rows(), 2); // D001's result only
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    QString criteria = "SANT";
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "R1");
    EXPECT_EQ(givenCriteria, "SANT");
    EXPECT_EQ(masterCaption, lookups::ResultInquiryTitle); // the caller's caption, not the design's

    masterCloses(); // no patient: the results never open
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "");
    EXPECT_EQ(masterShown, 2);
    EXPECT_EQ(listShown, 1);
}

TEST_F(InquiriesTest, RequestInquiryAnswersEmptyWhenEitherWindowCloses)
{
    masterPicks("SANTOS");
    bool choose = true;
    dialogs.OnShow<frmRequestFile>([&](frmRequestFile &w) {
        ++listShown;
        EXPECT_EQ(w.HospNum, "H1");
        ui::Click(choose ? w.cmdSelect : w.cmdClose);
    });
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "R2"); // newest first

    choose = false;
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");
    masterCloses();
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");
    EXPECT_EQ(masterShown, 3);
    EXPECT_EQ(listShown, 2);
}

// The request inquiry sets nothing on the master file: it opens under its
// own caption, whatever caption the result inquiry gave it before.
TEST_F(InquiriesTest, RequestInquiryOpensTheMasterFileUnderItsOwnCaption)
{
    masterCloses();
    QString criteria;
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "");
    masterPicks("SANTOS");
    dialogs.OnShow<frmRequestFile>([](frmRequestFile &w) { ui::Click(w.cmdClose); });
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");
    EXPECT_EQ(masterCaption, "Requests Master File");
}
