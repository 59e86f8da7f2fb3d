// The out-patient request window as a clerk uses it: opened from the main
// window for a visit, for a ward's request and for a schedule; the header,
// reasons and flags the load brings; the rad-tech pick list, the e-mail
// panel and closing.
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "requests/services.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/saving_rows.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "components/galvet.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"

using common::Prog;
using namespace requests;

namespace {

// Drives the out-patient request window through its buttons, boxes and grids, and checks both what
// the clerk sees and what is left once it closes. Most tests go through openVisit, which opens the
// window for one stored visit; the others call the opener for a ward request or a schedule.
// Answers to message boxes are queued before the action that raises them, since the action does
// not return until the box is answered. Settings in Prog, the service hooks and the fund service
// live outside the window, so they are set before it opens.
class OutPatientWindowTest : public ProgramTest {
protected:
    OutPatientWindowTest()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentEmployeeCode = "E001";
        rows::openLogin(*db, "E001");
        rows::addSectionSetup(*db, "XR");
        addExam("XR", "XR001", "Chest PA", 350);
        addPatient("H11", "DIAZ", "Ben");
        rows::addDoctor(*db, "D001", "REYES", "Jose", "M");
        rows::addVisit(*db, "000011OPD", "H11");
        rows::addHistory(*db, "000011OPD", "chest pain", "", "", "rule out fracture");
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    }
    // Returns the whole activity text of the login, so a comparison with it checks the order and
    // number of entries as well as their wording.
    QString remarks() { return rows::loginRemarks(*db, "E001"); }
    void openVisit(const std::function<void(frmOutPatient &)> &user)
    {
        Galvet::clsOutpatientSearch visit;
        // A failed ASSERT returns from this helper only, not from the calling test: the window is
        // then not opened and the test goes on after the call.
        ASSERT_TRUE(visit.FillUpProperty("000011OPD"));
        // Has to be queued before the opener runs, because the callback works the window during
        // that call. Once openVisit returns, the window has been worked and closed.
        dialogs.OnShow<frmOutPatient>(user);
        OpenOutPatient(visit);
    }
};

TEST_F(OutPatientWindowTest, TheMainWindowsVisitFillsTheHeaderAndExitAlwaysAsks)
{
    Prog.SetupOutsideDoctors = true;
    openVisit([&](frmOutPatient &w) {
        EXPECT_EQ(w.lblRequestCaption->Caption(), "Out-Patient Request Entry");
        EXPECT_EQ(w.cmdCDF->Caption(), "&CDF Viewing");
        EXPECT_EQ(w.grdTable->Cols(), common::OutPatientColumns().count);
        EXPECT_EQ(w.txtHospNo->Text(), "H11");
        EXPECT_EQ(w.txtOPDNo->Text(), "000011OPD");
        EXPECT_EQ(w.txtRoomNo->Text(), "OPD");
        EXPECT_EQ(w.txtSname->Text(), "DIAZ");
        EXPECT_TRUE(w.txtAgeSex->Text().endsWith("/Female"));
        // The expected text keeps its two leading spaces, so trimming the address in the window
        // would fail here.
        EXPECT_EQ(w.txtAddress->Text(), "  quillmere, alder");
        // Code 0 with an empty name is how the header shows that no doctor is known;
        // RequestingDoctor gives the same pair.
        EXPECT_EQ(w.txtDoctorID->Text(), "0");
        EXPECT_EQ(w.txtDoctor->Text(), "");
        EXPECT_TRUE(w.txtSname->isEnabled());
        // The first load already reads the visit's history.
        EXPECT_EQ(w.txtDiagnosis->Text(), "chest pain");
        EXPECT_EQ(w.txtReason->Text(), "rule out fracture");
        EXPECT_FALSE(w.lblDiscount->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdCDF->isVisibleTo(&w));
        EXPECT_TRUE(w.cmdSave->isEnabled());

        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbNo);
        // Escape takes the same way out as the close button, and the answer No keeps the window
        // loaded.
        ui::Press(w.txtReason, platform::vbKeyEscape);
        EXPECT_TRUE(w.IsLoaded());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    // Exit appears twice because the remark is written at each attempt to leave, including the one
    // answered No.
    EXPECT_EQ(remarks(), "Open Out-Patient Request Entry Form; Exit Out-Patient Request Entry Form; "
                         "Exit Out-Patient Request Entry Form; ");
}

TEST_F(OutPatientWindowTest, ASectionWithoutSetUpCannotSave)
{
    exec("DELETE FROM RADIOLOGY..tbRadioSetup");
    // Queued ahead of openVisit because the message comes up while the window is loading, before
    // the callback gets its turn.
    dialogs.Answer("Please contact IT Department for revenue settings.\r\n*Revenue Markups\r\n*Request "
                   "Settings\r\n*Result security preferences");
    openVisit([&](frmOutPatient &w) {
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_FALSE(w.cmdPrint->isEnabled());
        w.Unload();
    });
}

TEST_F(OutPatientWindowTest, AFoundationPatientIsNamedAtTheFirstLoad)
{
    exec("UPDATE PATIENT_DATA..tbOutPatient SET Merovin = 1 WHERE IDNum = '000011OPD'");
    openVisit([&](frmOutPatient &w) {
        EXPECT_EQ(w.Caption(), "MEROVIN PATIENT");
        w.Unload();
    });
}

TEST_F(OutPatientWindowTest, AStatPortableWardRequestTicksBothBoxes)
{
    // The Y here must reach the grid's stat column as well as tick the stat box, and NR8101 must
    // reach both the line and Opening.LoadedRequestNum.
    rows::WardRequest ward{"000011OPD", "XR", "XR001", "NR8101", "1", "", "Y", "1"};
    rows::addWardRequest(*db, ward);
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), "XR001");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.lineRequestRef), "NR8101");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.statFlag), "Y");
        EXPECT_EQ(w.chkStat->Value(), 1);
        EXPECT_EQ(w.chkPortable->Value(), 1);
        EXPECT_EQ(w.txtDoctorID->Text(), "D001");
        EXPECT_EQ(w.txtPReason->Text(), "from ER");
        // The patient's name is locked for a ward request, unlike a plain visit, while the grid
        // stays open for work.
        EXPECT_FALSE(w.txtSname->isEnabled());
        EXPECT_TRUE(w.grdTable->isEnabled());
        EXPECT_EQ(w.Opening.LoadedRequestNum, "NR8101");
        w.Unload();
    });
    OpenOutPatientForWardRequest({"000011OPD", "XR001", "Nurse Joy", "from ER"});
    // Opening is read again after the window has closed: a request number or nursing mark left
    // there would carry over into the next opening.
    EXPECT_EQ(frmOutPatient::Default().Opening.LoadedRequestNum, "");
    EXPECT_FALSE(frmOutPatient::Default().Opening.NursingRequest);
}

TEST_F(OutPatientWindowTest, AScheduleLocksTheGridUnlessNurseRequestsMayBeAddedTo)
{
    // The in-patient schedule test passes the same closing "1" and expects the portable box
    // ticked; here the box must stay at 0.
    rows::addSchedule(*db, "000011OPD", "XR", "XR001", "D001", "1");
    for (bool addToRequests : {false, true}) {
        SCOPED_TRACE(addToRequests);
        Prog.SetupAddNurseRequests = addToRequests;
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
            EXPECT_EQ(w.grdTable->TextMatrix(1, common::OutPatientColumns().code), "XR001");
            // Without the setting the whole grid is disabled, so the finer locks below matter only
            // when the setting is on.
            EXPECT_EQ(w.grdTable->isEnabled(), addToRequests);
            EXPECT_EQ(w.chkPortable->Value(), 0); // a schedule ticks nothing
            if (addToRequests) {
                // An enabled grid is still not open throughout: the session's rules leave 2 free
                // and keep 4 locked.
                EXPECT_FALSE(w.Session()->Rules().Locked(2));
                EXPECT_TRUE(w.Session()->Rules().Locked(4));
            }
            w.Unload();
        });
        OpenOutPatientForSchedule({"000011OPD", "XR001", "Dr. Reyes", "D001"});
    }
}

TEST_F(OutPatientWindowTest, AScheduleWithoutRowsSaysSo)
{
    // No schedule row is added in this test, so the read finds nothing. The message quotes the
    // call with the visit number, a 0 and the department, which ties this text to the order of
    // those arguments.
    dialogs.Answer(
        "There was a problem retrieving request data. (RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs "
        "'000011OPD','0','XR'). Please contact IT Department.");
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        // The window still opens after the message, and at this point only the opening has been
        // recorded.
        EXPECT_EQ(remarks(), "Open Out-Patient Request Entry Form; ");
        w.Unload();
    });
    OpenOutPatientForSchedule({"000011OPD", "XR001", "Dr. Reyes", "D001"});
}

TEST_F(OutPatientWindowTest, TheEmailPanelsOkAndCancel)
{
    openVisit([&](frmOutPatient &w) {
        w.cmdEmailDetails_Click();
        w.txtEmailAdd(0)->SetText("ana@clinic.ph");
        w.txtEmailAdd(1)->SetText("ana@@clinic.ph");
        w.txtEmailAdd(2)->SetText("ben@clinic.ph");
        // One answer for three filled boxes: only the second address, with its doubled @, is
        // refused. OK empties that box, keeps the other two and closes the panel all the same.
        dialogs.Answer("Invalid Email Address");
        ui::Click(w.cmdOkEmailAdds);
        EXPECT_EQ(w.txtEmailAdd(0)->Text(), "ana@clinic.ph");
        EXPECT_EQ(w.txtEmailAdd(1)->Text(), "");
        EXPECT_EQ(w.txtEmailAdd(2)->Text(), "ben@clinic.ph");
        EXPECT_FALSE(w.fraEmail->isVisibleTo(&w));

        w.cmdEmailDetails_Click();
        w.txtEmailAdd(1)->SetText("cy@clinic.ph");
        // Cancel drops the address just typed in the second box and also empties the third, which
        // OK had accepted; the first box keeps its text.
        ui::Click(w.cmdCancelOK);
        EXPECT_EQ(w.txtEmailAdd(0)->Text(), "ana@clinic.ph");
        EXPECT_EQ(w.txtEmailAdd(1)->Text(), "");
        EXPECT_EQ(w.txtEmailAdd(2)->Text(), "");
        EXPECT_FALSE(w.fraEmail->isVisibleTo(&w));
        w.Unload();
    });
}

// An address pasted with a control character in it (a line break from
// another program's text) is refused at entry like any invalid one.
TEST_F(OutPatientWindowTest, TheEmailPanelRefusesAnAddressHoldingAControlCharacter)
{
    openVisit([&](frmOutPatient &w) {
        w.cmdEmailDetails_Click();
        w.txtEmailAdd(0)->SetText("ana@clinic.ph\nRSET");
        w.txtEmailAdd(1)->SetText("ben@clinic.ph\r\nBcc: spy@example.net");
        // The only flaw here is the tab at the end, so a check that trimmed the text first would
        // let this address through.
        w.txtEmailAdd(2)->SetText("cy@clinic.ph\t");
        for (int box = 0; box < 3; ++box)
            dialogs.Answer("Invalid Email Address");
        ui::Click(w.cmdOkEmailAdds);
        // Three answers were queued, one for each box, so none left over means that each box
        // raised its own message.
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (int box = 0; box < 3; ++box)
            EXPECT_EQ(w.txtEmailAdd(box)->Text(), "") << box;
        w.Unload();
    });
}

TEST_F(OutPatientWindowTest, AChargeSlipAlreadyChargedTheEmailFeeIsReportedPerRequest)
{
    // The suffix X matches the last letter of the charge slips used below, C901X and C999X.
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, RefNumSuffix) VALUES ('XR', 'X')");
    exec("UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '1' WHERE ItemID = 'XR001'");
    // Two requests share slip C901X, and the message comes once for each request, which is why two
    // answers are queued for a single look-up.
    addRequest("R1", "C901X", "H11", "DIAZ", "XR001", "Chest PA");
    addRequest("R2", "C901X", "H11", "DIAZ", "XR001", "Chest PA");
    openVisit([&](frmOutPatient &w) {
        w.cmdEmailDetails_Click();
        w.txtEmailChargeSlip->SetText("C901X");
        dialogs.Answer("Request has already charged with e-mail service fee.");
        dialogs.Answer("Request has already charged with e-mail service fee.");
        ui::Focus(w.txtEmailChargeSlip);
        // The slip is checked when the focus leaves its box, so the test enters the box and then
        // moves on to another one.
        ui::Focus(w.txtCPNum);
        EXPECT_EQ(w.txtEmailChargeSlip->Text(), "");

        w.txtEmailChargeSlip->SetText("C999X");
        dialogs.Answer("Chargeslip not found!");
        ui::Focus(w.txtEmailChargeSlip);
        ui::Focus(w.txtCPNum);
        EXPECT_EQ(w.txtEmailChargeSlip->Text(), "");
        w.Unload();
    });
}

TEST_F(OutPatientWindowTest, AShortRadTechListPicksOnOneClickALongOneNeedsTwo)
{
    // The two counts sit on either side of the limit. Six technologists and the heading make 7
    // rows, where one click picks; seven make 8 rows, where the first click leaves the list open.
    for (int technologists : {6, 7}) {
        SCOPED_TRACE(technologists);
        // Empties the table in each round, so that the list holds exactly the technologists
        // inserted below and the codes from the first round are not inserted twice.
        exec("DELETE FROM PASSWORD..tbPasswordMain");
        for (int i = 1; i <= technologists; ++i)
            exec(QStringLiteral(
                     "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
                     "VALUES ('T%1', 'TECH%1', 'Ana', 'Radiologic Technologist')")
                     .arg(i));
        openVisit([&](frmOutPatient &w) {
            ui::Click(w.cmdRadCode);
            ASSERT_TRUE(w.pctDoctors->isVisibleTo(&w));
            EXPECT_EQ(w.lblDoctors->Caption(), "RadTech");
            EXPECT_EQ(w.grdDoctors->Rows(), technologists + 1);
            ui::ClickCell(w.grdDoctors, 2, 1);
            const bool picked = !w.pctDoctors->isVisibleTo(&w);
            EXPECT_EQ(picked, technologists < 7);
            // Double-clicks only if the list is still open, so both rounds end with the same pick:
            // row 2, below the heading and T1, is T2.
            if (!picked) ui::DoubleClickCell(w.grdDoctors, 2, 1);
            EXPECT_EQ(w.txtRadTechID->Text(), "T2");
            EXPECT_EQ(w.txtRadTech->Text(), "TECH2, Ana");
            EXPECT_FALSE(w.pctDoctors->isVisibleTo(&w));
            w.Unload();
        });
    }
}

} // namespace

namespace {

TEST_F(OutPatientWindowTest, ScheduleExamHandsOverThePatientDoctorAndFirstLine)
{
    ScheduleHandOver handed;
    // The hook replaces the real hand-over and copies what it is given, so the values can be
    // checked after the window has gone.
    Services().scheduleExam = [&](const ScheduleHandOver &h) { handed = h; };
    rows::addWardRequest(*db, {"000011OPD", "XR", "XR001", "NR8101"});
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        w.txtHouse->SetText("12 Elm St.");
        ui::Click(w.ScheduleExam);
        w.Unload();
    });
    OpenOutPatientForWardRequest({"000011OPD", "XR001", "Nurse Joy", ""});
    // The hook lives outside the test and refers to a local variable, so it has to be removed
    // before that variable goes out of scope.
    ResetServices();
    EXPECT_EQ(handed.lastName, "DIAZ");
    EXPECT_EQ(handed.idNum, "000011OPD");
    EXPECT_EQ(handed.hospNum, "H11");
    EXPECT_EQ(handed.doctorId, "D001");
    // The empty part between house and town keeps its separator, which is why two commas stand
    // next to each other.
    EXPECT_EQ(handed.address, "12 Elm St., , quillmere, alder");
    EXPECT_EQ(handed.examId, "XR001");
    EXPECT_EQ(handed.exam, "Chest PA");
}

TEST_F(OutPatientWindowTest, TheProceduresLinkNeedsAHospitalNumber)
{
    openVisit([&](frmOutPatient &w) {
        w.txtHospNo->SetText("");
        ui::Click(w.Label12);
        EXPECT_TRUE(dialogs.ShownModal().count("frmSOP") == 0);
        w.txtHospNo->SetText("   "); // blanks are a number here
        // Queued only for the second click, because with an empty number the first click must not
        // open the form at all.
        dialogs.OnShow("frmSOP", [](platform::Form &sop) { sop.Unload(); });
        ui::Click(w.Label12);
        EXPECT_EQ(dialogs.ShownModal().count("frmSOP"), 1);
        w.Unload();
    });
}

} // namespace

namespace {

TEST_F(OutPatientWindowTest, TheAdditionalInformationPanelOpensAndClosesKeepingItsText)
{
    openVisit([&](frmOutPatient &w) {
        ASSERT_FALSE(w.frmAddInfo->isVisibleTo(&w));
        w.lblOpenAddInfo->SetVisible(true);
        ui::Click(w.lblOpenAddInfo);
        EXPECT_TRUE(w.frmAddInfo->isVisibleTo(&w));
        EXPECT_EQ(w.lblAddInfoHeading->Caption(), "Patient Diagnosis");
        w.txtCreatinine->SetText("1.1 mg/dL");
        ui::Click(w.lblCloseAddInfo);
        EXPECT_FALSE(w.frmAddInfo->isVisibleTo(&w));
        // Closing only hides the panel; what was typed stays in its box.
        EXPECT_EQ(w.txtCreatinine->Text(), "1.1 mg/dL");
        w.Unload();
    });
}

} // namespace

TEST_F(OutPatientWindowTest, TheAccountButtonLooksTheCompanyUpAndACancelledPickKeepsBothBoxes)
{
    db->Execute("INSERT INTO Build_File..tbCoCompany (AccountNum, Company) VALUES ('C0001', 'Harbor Shipping "
                "Corp.'), ('C0002', 'Harbor Foods')");
    openVisit([&](frmOutPatient &w) {
        // A typed code names its company.
        w.txtAccountNum->SetText("C0002");
        ui::Click(w.cmdAccount);
        EXPECT_EQ(w.txtAccount->Text(), "Harbor Foods");
        EXPECT_EQ(w.txtAccountNum->Text(), "C0002");

        // An empty box lists every company; closing the list without a pick
        // says so and keeps the account.
        w.txtAccountNum->SetText("");
        // The click on the account button does not return until the list and the message are dealt
        // with, so both are queued first.
        dialogs.OnShow<frmSearch>([](frmSearch &list) { ui::Click(list.cmdCancel); });
        dialogs.Answer("No company was picked.");
        ui::Click(w.cmdAccount);
        // The name stays from the earlier look-up while the number stays empty as the test left
        // it: a cancelled pick writes to neither box.
        EXPECT_EQ(w.txtAccount->Text(), "Harbor Foods");
        EXPECT_EQ(w.txtAccountNum->Text(), "");

        // A pick from the list fills both boxes.
        dialogs.OnShow<frmSearch>(
            [](frmSearch &list) { ui::Press(list.txtSearchStr, platform::vbKeyReturn); });
        ui::Click(w.cmdAccount);
        // Both companies have codes starting with C000 and names starting with Harbor, so the
        // check does not depend on which one the list puts first.
        EXPECT_TRUE(w.txtAccountNum->Text().startsWith("C000"));
        EXPECT_TRUE(w.txtAccount->Text().startsWith("Harbor"));
        w.Unload();
    });
}

TEST_F(OutPatientWindowTest, TheFundBalanceDecidesSavingAndTheFundButton)
{
    Prog.HospitalPDAF = "True";
    rows::RecordingFund fund;
    // The program keeps a pointer to this local object, so it has to outlive each window opened
    // below.
    charges::InstallFundService(&fund);
    struct Case {
        const char *name;
        bool fundRegistration;
        double balance;
        bool saveShown, cdfShown;
    };
    // The balance counts only when the visit is registered with the fund. With 1000 and no
    // registration saving is offered without the fund button, with registration both are shown,
    // and with a balance of 0 both are hidden along with printing.
    const Case cases[] = {
        {"no fund company", false, 1000, true, false},
        {"a balance", true, 1000, true, true},
        {"a balance of 0 hides saving, silently at opening", true, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fund.companies = c.fundRegistration ? QStringList{"000011OPD"} : QStringList{};
        fund.balance = c.balance;
        openVisit([&](frmOutPatient &w) {
            EXPECT_EQ(w.cmdSave->isVisibleTo(&w), c.saveShown);
            EXPECT_EQ(w.cmdPrint->isVisibleTo(&w), c.saveShown);
            if (c.saveShown) {
                EXPECT_TRUE(w.cmdSave->isEnabled());
            }
            EXPECT_EQ(w.cmdCDF->isVisibleTo(&w), c.cdfShown);
            if (!c.fundRegistration) {
                EXPECT_FALSE(w.frdepartment->isVisibleTo(&w));
            }
            w.Unload();
        });
    }
    // Takes the pointer back before the fund object is destroyed, so that later tests do not reach
    // a dead object.
    charges::InstallFundService(nullptr);
}
