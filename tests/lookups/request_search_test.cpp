// The request look-up and its pick list, driven as a user would.

#include "fixture.h"

#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"

using lookups::clsRequestSearch;

namespace {

class RequestTest : public LookupsTest {
protected:
    RequestTest()
    {
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA", "2026-12-10 14:05:00");
        addRequest("R2", "C901X", "H1", "SANTOS", "XR002", "Chest PA and Lateral", "2026-12-10 09:30:00");
        addRequest("R3", "C902X", "H2", "SANTIAGO", "XR004", "Lumbosacral Spine", "2026-12-09 08:00:00");
        addRequest("R4", "OR1234", "H3", "O'NEIL", "XR001", "Chest PA", "2026-12-08 08:00:00");
    }
    // The grid row of a request number.
    static int rowOf(frmSearchRequest &w, const QString &request)
    {
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) == request) return r;
        return -1;
    }
    static void find(frmSearchRequest &w, const QString &text)
    {
        ui::Type(w.txtSearch, text);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    static void tick(frmSearchRequest &w, const QString &request)
    {
        const int row = rowOf(w, request);
        ASSERT_GT(row, 0) << request.toStdString();
        ui::ClickCell(w.grdTable, row, 4);
    }
};

TEST_F(RequestTest, FoundDirectlyReadsTheFirstRowOrCollectsAll)
{
    clsRequestSearch search;
    search.RevenueID = "XR";
    ASSERT_TRUE(search.Validate("R1"));
    EXPECT_EQ(search.RequestNum(), "R1");
    EXPECT_EQ(search.RefNum(), "C901X");
    EXPECT_EQ(search.HospNum(), "H1");
    EXPECT_EQ(search.ExamID(), "XR001");
    EXPECT_EQ(search.SectionID(), "XR");
    EXPECT_EQ(search.DoctorID(), "D001");
    EXPECT_EQ(search.TransDate(), "12/10/2026");
    EXPECT_EQ(search.TransTime(), "02:05 PM");
    EXPECT_TRUE(dialogs.ShownModal().isEmpty());
}

TEST_F(RequestTest, PickByLastNameTicksOneSlipAndRereadsThePick)
{
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        EXPECT_EQ(w.Label6->Caption(), "XRAY   Request for Result Entry");
        EXPECT_EQ(w.cmbSearch->Text(), "Last Name");
        EXPECT_EQ(w.grdTable->Rows(), 1); // nothing searched until asked
        find(w, "san");                   // typed letters become upper case
        EXPECT_EQ(w.txtSearch->Text(), "SAN");
        ASSERT_EQ(w.grdTable->Rows(), 4);
        tick(w, "R2");
        tick(w, "R3"); // another slip while R2 is ticked: refused
        tick(w, "R1");
        ui::Click(w.cmdSelect);
    });
    dialogs.Answer("Cannot Process with different Chargeslip Number.");
    clsRequestSearch search;
    search.RevenueID = "XR";
    ASSERT_TRUE(search.Validate(""));
    auto &list = frmSearchRequest::Default();
    EXPECT_EQ(list.RequestNumbers, "R1|R2"); // grid order: the newest first
    EXPECT_EQ(list.chargeslip, "C901X");
    EXPECT_EQ(search.RequestNum(), list.ResultCode);
    EXPECT_EQ(search.RefNum(), "C901X");
}

TEST_F(RequestTest, CancelledPickGivesFalseAndKeepsTheEarlierRequest)
{
    clsRequestSearch search;
    search.RevenueID = "XR";
    ASSERT_TRUE(search.Validate("R3"));
    // An earlier showing picked R1; this one is closed with Esc.
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        find(w, "SANTOS");
        tick(w, "R1");
        ui::Click(w.cmdSelect);
    });
    ASSERT_TRUE(search.Validate("NOPE"));
    dialogs.OnShow<frmSearchRequest>([](frmSearchRequest &w) {
        EXPECT_FALSE(w.Valid); // results start empty at every showing
        EXPECT_EQ(w.ResultCode, "");
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    EXPECT_FALSE(search.Validate("NOPE"));
    EXPECT_EQ(frmSearchRequest::Default().RequestNumbers, "");
    EXPECT_EQ(search.RequestNum(), "R1"); // as the earlier look-up left it
    EXPECT_EQ(search.HospNum(), "H1");
}

// At the keyboard: type, Enter searches, Down goes to the list, Enter picks
// the current row (ticking it when nothing is ticked), Space ticks more.
TEST_F(RequestTest, KeyboardSearchTickAndPick)
{
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        find(w, "santiago");
        ASSERT_EQ(w.grdTable->Rows(), 2);
        ui::Press(w.txtSearch, platform::vbKeyDown);
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    clsRequestSearch search;
    search.RevenueID = "XR";
    ASSERT_TRUE(search.Validate(""));
    EXPECT_EQ(search.RequestNum(), "R3");
    EXPECT_EQ(frmSearchRequest::Default().RequestNumbers, "R3");

    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        find(w, "santos");
        ASSERT_EQ(w.grdTable->Rows(), 3);
        w.grdTable->SetRow(1);
        ui::Press(w.grdTable, platform::vbKeySpace);
        w.grdTable->SetRow(2);
        ui::Press(w.grdTable, platform::vbKeySpace);
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    ASSERT_TRUE(search.Validate(""));
    EXPECT_EQ(frmSearchRequest::Default().RequestNumbers, "R1|R2");

    // Unticking takes a request out: Select hands back what stays ticked, and
    // with nothing ticked refuses.
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        find(w, "santos");
        tick(w, "R1");
        tick(w, "R2");
        tick(w, "R2"); // unticked again
        EXPECT_EQ(w.txtAccession->Text(), "R1");
        tick(w, "R1");
        EXPECT_EQ(w.txtAccession->Text(), "");
        EXPECT_EQ(w.txtRefNum->Text(), "");
        ui::Click(w.cmdSelect); // nothing selected
        EXPECT_TRUE(w.IsLoaded());
        tick(w, "R2");
        ui::Click(w.cmdSelect);
    });
    dialogs.Answer("There was a problem loading Item/Exam RequestNumber.");
    ASSERT_TRUE(search.Validate(""));
    EXPECT_EQ(search.RequestNum(), "R2");
    EXPECT_EQ(frmSearchRequest::Default().RequestNumbers, "R2");
}

// A request picked from the list but gone when it is read again is no request.
TEST_F(RequestTest, PickNotFoundAgainIsNoRequest)
{
    clsRequestSearch search;
    search.RevenueID = "XR";
    ASSERT_TRUE(search.Validate("R3"));
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        find(w, "SANTIAGO");
        tick(w, "R3");
        exec("DELETE FROM RADIOLOGY..tbXRRequest WHERE RequestNum = 'R3'");
        ui::Click(w.cmdSelect);
    });
    EXPECT_FALSE(search.Validate("NOPE"));
    EXPECT_EQ(search.RequestNum(), "R3"); // no record read: the properties as they were
    EXPECT_EQ(search.HospNum(), "H2");
}

TEST_F(RequestTest, CancellationModeRefusesPaidSlipsAndSelectNeedsARow)
{
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        EXPECT_EQ(w.Label6->Caption(), "XRAY   Request Cancellation");
        EXPECT_EQ(w.cmbSearch->Text(), "ChargeSlip #"); // "OR1234": letters around digits
        ui::Click(w.cmdSearch);
        ASSERT_EQ(w.grdTable->Rows(), 2);
        ui::Click(w.cmdSelect); // nothing ticked yet
        tick(w, "R4");
        ui::Click(w.cmdSelect); // a paid slip
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.Valid);
        ui::Click(w.cmdClose);
    });
    dialogs.Answer("There was a problem loading Item/Exam RequestNumber.");
    dialogs.Answer("You are not allowed to cancel paid transactions.");
    clsRequestSearch search;
    search.RevenueID = "XR";
    search.CancelMode = true;
    EXPECT_FALSE(search.Validate("OR1234"));
}

TEST_F(RequestTest, ApostrophesInTheSearchAndEmptySearchButton)
{
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        w.txtSearch->SetText("");
        ui::Click(w.cmdSearch); // an empty box
        find(w, "O'NEIL");
        ASSERT_EQ(w.grdTable->Rows(), 2);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 4), "O'NEIL");
        tick(w, "R4");
        ui::Click(w.cmdSelect);
    });
    dialogs.Answer("Invalid Search");
    clsRequestSearch search;
    search.RevenueID = "XR";
    ASSERT_TRUE(search.Validate("x"));
    EXPECT_EQ(search.RequestNum(), "R4");
}

TEST_F(RequestTest, OrNumberCollectsEveryRowWhereValidateKeepsTheFirst)
{
    // One number in two sections' tables; an empty section searches all.
    exec("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, RefNum, HospNum, Code, Description, "
         "TransDate) "
         "VALUES ('R1', 'CT', 'C903S', 'H5', 'CT001', 'CT Brain Plain', '2026-12-01 08:00:00')");
    clsRequestSearch search;
    ASSERT_TRUE(search.Validate("R1"));
    EXPECT_EQ(search.RequestNum(), "R1");
    const QString firstExam = search.ExamID();
    ASSERT_TRUE(search.ValidateORNum("R1"));
    EXPECT_EQ(search.RequestNum(), "R1|R1");
    EXPECT_EQ(search.ExamID(), firstExam == "XR001" ? "XR001 | CT001" : "CT001 | XR001");
    EXPECT_EQ(search.Exam(),
              firstExam == "XR001" ? "Chest PA / CT Brain Plain" : "CT Brain Plain / Chest PA");
    EXPECT_EQ(search.SectionID(), firstExam == "XR001" ? "XR" : "CT"); // the rest from the first row
}

TEST_F(RequestTest, DepartmentButtonsSwitchTheSectionSearched)
{
    exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, OriginalDepartment) VALUES ('E001', "
         "'CRUZ', '12')");
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, DeptNum, SectionName, "
         "RefNumSuffix, "
         "Active) VALUES ('XR', 2, 'XRAY', '12', 'X-Ray', 'X', '1'), ('CT', 1, 'CTSCAN', '12', 'CT Scan', "
         "'S', '1')");
    common::Prog.SetupUnifiedSections = true;
    common::Prog.CurrentGtype = "1"; // CT is current when the list opens
    dialogs.OnShow<frmSearchRequest>([this](frmSearchRequest &w) {
        EXPECT_EQ(w.Label6->Caption(), "CTSCAN   CREDIT MEMO");
        EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
        find(w, "SANTOS");
        EXPECT_EQ(w.grdTable->Rows(), 1); // no CT request of that name
        for (int i = 1; i <= 2; ++i)
            if (w.optDepartment(i)->Caption() == "XR") ui::Click(w.optDepartment(i));
        EXPECT_EQ(w.strRevenueID, "XR");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Rows(), 3);
        tick(w, "R1");
        ui::Click(w.cmdSelect);
    });
    clsRequestSearch search;
    search.RevenueID = "CT";
    ASSERT_TRUE(search.Validate(""));
    EXPECT_EQ(search.RequestNum(), "R1");           // re-read in the department chosen
    EXPECT_EQ(common::Prog.CurrentRevenueID, "XR"); // the choice outlasts the list
}

} // namespace
