// The in-patient request window as a clerk uses it: opened plain from the
// main window, for a ward's request or for a schedule; the patient header,
// the requesting doctor, the keys, closing, and what one opening leaves for
// the next.
#include "requests/frminpatient.h"
#include "requests/openers.h"
#include "requests/services.h"

#include "support/pricing_rows.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/keys.h"

using common::Prog;
using namespace requests;

namespace {

// The text repeats the call's arguments, among them admission 100009, section XR and exam XR009.
// The test that expects it must open a ward request with these same values.
const QString WardNoRow =
    "There was a problem retrieving data. (RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs "
    "'100009','0','XR','XR009') Please contact IT Department.";

// Gives each test a logged-in clerk, one priced exam, and patient H9 on admission 100009 in room
// 201 with attending doctor D001. Tests then add only what they need, such as a ward request or
// the patient search component.
class InPatientWindowTest : public ProgramTest {
protected:
    InPatientWindowTest()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentEmployeeCode = "E001";
        rows::openLogin(*db, "E001");
        addExam("XR", "XR001", "Chest PA", 350);
        addPatient("H9", "SANTOS", "Ana");
        rows::addDoctor(*db, "D001", "REYES", "Jose", "M");
        rows::addDoctor(*db, "D010", "CRUZ", "Lina", "");
        rows::addAdmission(*db, "100009", "H9", "201", "A", "D001");
        rows::addHistory(*db, "100009", "cough", "PNEUMONIA");
        rows::addMarkUpSetup(*db, "XR");
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    }
    // The remarks grow as one string on the clerk's login row, so tests compare either the whole
    // text or just its end.
    QString remarks() { return rows::loginRemarks(*db, "E001"); }
    // A ward request of one portable exam, opened as the ward-request list does.
    void openWardRequest(const std::function<void(frmInPatient &)> &user)
    {
        // The callback has to be registered before the opening call, since the window is shown and
        // used inside that call. Callbacks close the window themselves unless the behaviour under
        // test does it.
        rows::WardRequest ward{"100009", "XR", "XR001", "NR1"};
        ward.portable = "1";
        ward.reason = "rule out effusion";
        rows::addWardRequest(*db, ward);
        dialogs.OnShow<frmInPatient>(user);
        // Two texts travel by different ways: the reason stored with the ward request ends up in
        // txtReason, while the remark passed here ends up in txtPReason.
        OpenInPatientForWardRequest({"100009", "XR001", "Nurse Joy", "bring chart"});
    }
};

// With no patient entered, Escape leaves at once, so no answer to a question is prepared here.
TEST_F(InPatientWindowTest, APlainOpeningShowsTheDesignedWindowAndExitsWithoutAskingBeforeAPatient)
{
    Prog.RisSetting2 = true; // e-mail needs settings 2 and 4
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        EXPECT_EQ(w.Caption(), "In-Patient Request Entry");
        EXPECT_EQ(w.Label6->Caption(), "In-Patient Request Entry");
        EXPECT_EQ(w.Label12->Caption(), "View/Print SOP");
        EXPECT_EQ(w.cmdSave->Caption(), "&Save");
        EXPECT_EQ(w.cmdPrint->Caption(), "Save&&Print");
        EXPECT_EQ(w.cmdClose->Caption(), "E&xit");
        EXPECT_EQ(w.txtSname->MaxLength(), 30);
        EXPECT_EQ(w.txtAdmNo->MaxLength(), 20);
        EXPECT_TRUE(w.txtFname->Locked());
        EXPECT_TRUE(w.txtDiagnosis->Locked());
        EXPECT_EQ(w.grdTable->Cols(), common::InPatientColumns().count);
        EXPECT_EQ(w.cmbType->ListCount(), 2);
        // These controls stay hidden in a plain opening. The name of the control is added to a
        // failure because the loop would otherwise not say which one was visible.
        const std::vector<QWidget *> hidden = {
            w.txtEntry,     w.cmbType,     w.cmdFilm,        w.cmdCDF,         w.cmdEmailDetails,
            w.ScheduleExam, w.cmdSupplies, w.cmdSendPayment, w.lblOpenAddInfo, w.fraEmail,
            w.pctDoctors,   w.frmAddInfo,  w.fraSupplies,    w.fraFileNumber,  w.cmboTransplan,
            w.lblRadTech,   w.txtRadTech,  w.txtCSlip,       w.lblExecPackage};
        // isVisibleTo asks whether the control would show if the window itself were shown, so the
        // check does not depend on the state of the window on screen.
        for (QWidget *control : hidden)
            EXPECT_FALSE(control->isVisibleTo(&w)) << control->objectName().toStdString();
        EXPECT_EQ(Prog.CurrentModuleMode, "INPATIENT");
        // The opening remark is already written when the callback runs, and the exit remark is
        // added to it by the time the opening call returns.
        EXPECT_EQ(remarks(), "Open In-Patient Request Entry Form; ");
        ui::Press(w.txtSname, platform::vbKeyEscape);
    });
    OpenInPatient();
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(remarks(), "Open In-Patient Request Entry Form; Exit In-Patient Request Entry Form; ");
}

// The site code decides both whether the technologist boxes show and what their label says. For
// ROX they are hidden and the label keeps the same caption as for VX.
TEST_F(InPatientWindowTest, TheTechnologistBoxesBySite)
{
    struct Site {
        const char *code;
        bool shown;
        const char *caption;
    };
    for (const Site &site : {Site{"VX", true, "Rad tech :"}, Site{"BEX", true, "Performed by"},
                             Site{"ROX", false, "Rad tech :"}}) {
        SCOPED_TRACE(site.code);
        // The code must be set before Default(), which loads the window and settles the boxes. The
        // Unload at the end of each round lets the next site start from a fresh window.
        Prog.ClientCode = site.code;
        frmInPatient &w = frmInPatient::Default();
        EXPECT_EQ(w.txtRadTech->isVisibleTo(&w), site.shown);
        EXPECT_EQ(w.cmdRadCode->isVisibleTo(&w), site.shown);
        EXPECT_EQ(w.lblRadTech->Caption(), site.caption);
        w.Unload();
    }
}

TEST_F(InPatientWindowTest, AWardRequestOpensWithItsLinesHeaderDoctorAndReason)
{
    openWardRequest([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        // Row 0 holds the headers, so the ward's exam is on row 1. Columns are taken from
        // InPatientColumns rather than written as numbers, so the checks follow a change in the
        // layout.
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), "XR001");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), "350.00");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.lineRequestRef), "NR1");
        EXPECT_EQ(w.txtDoctorID->Text(), "D001");
        EXPECT_TRUE(w.txtDoctor->Text().startsWith("REYES"));
        EXPECT_EQ(w.chkPortable->Value(), 1);
        EXPECT_EQ(w.txtReason->Text(), "rule out effusion");
        EXPECT_EQ(w.txtPReason->Text(), "bring chart");
        EXPECT_EQ(w.txtSname->Text(), "SANTOS");
        EXPECT_EQ(w.txtAdmNo->Text(), "100009");
        EXPECT_EQ(w.txtRoomNo->Text(), "201");
        // The patient comes from the ward's request, so the surname box is closed and the clerk
        // cannot look up someone else.
        EXPECT_FALSE(w.txtSname->isEnabled());
        EXPECT_EQ(w.txtDiagnosis->Text(), "PNEUMONIA");
        EXPECT_EQ(w.Opening.LoadedRequestNum, "NR1");
        EXPECT_EQ(w.Opening.RoomClassID, "A");
        // The admission number is also put in the shared program state, outside the window.
        EXPECT_EQ(Prog.CurrentIdNum, "100009");
        // A patient on the window: Exit asks; No keeps the window.
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbNo);
        ui::Click(w.cmdClose);
        EXPECT_TRUE(w.IsLoaded());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    // Only the end of the text is compared. A confirmed exit with a patient leaves two exit
    // remarks, the first carrying the admission number 100009 and the second without it.
    EXPECT_TRUE(
        remarks().endsWith("Exit In-Patient Request Entry Form100009;Exit In-Patient Request Entry Form; "));
    EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
}

// Opening data is checked twice: first in the fields of a newly loaded window, then on the
// controls after a real plain opening.
TEST_F(InPatientWindowTest, NothingOfAWardRequestReachesTheNextPlainOpening)
{
    // Closing straight away is enough, since the request has been loaded before the callback runs.
    openWardRequest([](frmInPatient &w) { w.Unload(); });
    frmInPatient &w = frmInPatient::Default();
    EXPECT_FALSE(w.Opening.NursingRequest);
    EXPECT_EQ(w.Opening.ItemID, "");
    EXPECT_EQ(w.Opening.RoomClassID, "");
    EXPECT_EQ(w.Opening.RequestingNurse, "");
    EXPECT_EQ(w.Opening.NursingRemarks, "");
    EXPECT_EQ(w.Opening.LoadedRequestNum, "");

    // The plain opening shows no earlier patient's diagnosis or lines.
    dialogs.OnShow<frmInPatient>([](frmInPatient &w) {
        EXPECT_EQ(w.txtDiagnosis->Text(), "");
        EXPECT_EQ(w.grdTable->TextMatrix(1, common::InPatientColumns().code), "");
        EXPECT_EQ(w.chkPortable->Value(), 0);
        w.Unload();
    });
    OpenInPatient();
}

TEST_F(InPatientWindowTest, AWardRequestWithoutRowsSaysSoAndTheWindowStillOpens)
{
    // The answer is prepared before the opening because the message appears while the lines are
    // being loaded, before the callback gets the window.
    dialogs.Answer(WardNoRow);
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        // The loading ended early: the panel link stays, no open remark.
        EXPECT_TRUE(w.lblOpenAddInfo->isVisibleTo(&w));
        // A normal opening would have written its remark by now, so the empty text shows that
        // loading stopped before that step.
        EXPECT_EQ(remarks(), "");
        w.Unload();
    });
    OpenInPatientForWardRequest({"100009", "XR009", "Nurse Joy", ""});
    EXPECT_EQ(dialogs.Messages().front().title, "Ruzivodaru Rozadev Azariz");
}

TEST_F(InPatientWindowTest, TheSurnameFindsTheAdmissionAndItsAttendingDoctor)
{
    // The fixture provides only the code search. Finding a patient from the surname box needs this
    // component, created and initialised before the window is used.
    components::Program.RadioSearch = std::make_shared<Dunmer::clsRadioSearch>();
    components::Program.RadioSearch->Initialize_Classes();
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        // The surname box also takes an admission number. Enter replaces the typed 100009 with the
        // surname found and fills the other header fields.
        ui::Type(w.txtSname, "100009");
        ui::Press(w.txtSname, platform::vbKeyReturn);
        EXPECT_EQ(w.txtSname->Text(), "SANTOS");
        EXPECT_EQ(w.txtFname->Text(), "Ana");
        EXPECT_EQ(w.txtHospNo->Text(), "H9");
        EXPECT_EQ(w.txtAdmNo->Text(), "100009");
        EXPECT_EQ(w.txtGender->Text(), "Female");
        EXPECT_EQ(w.txtTown->Text(), "quillmere, alder");
        EXPECT_EQ(w.txtDoctorID->Text(), "D001");
        EXPECT_EQ(w.txtDiagnosis->Text(), "PNEUMONIA");
        EXPECT_EQ(w.txtPhilhealth->Text(), "");
        // Leaving after a patient was looked up asks a shorter question than leaving a loaded ward
        // request, which also says that the data is not saved. The prepared text has to match the
        // way the patient came in.
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    OpenInPatient();
}

TEST_F(InPatientWindowTest, AClosedAccountIsRefusedAndTheWindowCloses)
{
    // A discharge date on the admission is what makes the account count as closed in this test.
    exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11' WHERE IDNum = '100009'");
    components::Program.RadioSearch = std::make_shared<Dunmer::clsRadioSearch>();
    components::Program.RadioSearch->Initialize_Classes();
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        ui::Type(w.txtSname, "100009");
        // The answer has to be ready before Enter, because the refusal comes up while that key is
        // handled. The callback does not close the window; the check after OpenInPatient proves
        // that the refusal did.
        dialogs.Answer("Cannot post charges. The patient's account has been already closed. Please contact "
                       "billing for further instructions.");
        ui::Press(w.txtSname, platform::vbKeyReturn);
    });
    OpenInPatient();
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_TRUE(remarks().endsWith("Exit In-Patient Request Entry Form; "));
}

TEST_F(InPatientWindowTest, TypedApostrophesBecomeBackticksAndF12OpensTheProceduresOnce)
{
    openWardRequest([&](frmInPatient &w) {
        // The ward's own reason is already in the box and would otherwise be mixed with the typed
        // text.
        w.txtReason->SetText(QString());
        ui::Type(w.txtReason, "patient's fall");
        EXPECT_EQ(w.txtReason->Text(), "patient`s fall");
        dialogs.OnShow("frmSOP", [](platform::Form &sop) { sop.Unload(); });
        // F12 is pressed on a button rather than in a text box, so the key has to work from there
        // too. The count of 1 guards against one press being handled twice and opening the
        // procedures again.
        ui::Press(w.cmdSave, platform::vbKeyF12);
        EXPECT_EQ(dialogs.ShownModal().count("frmSOP"), 1);
        w.Unload();
    });
}

// Three ways of treating the doctor box are tried in one window, and the settings are changed
// while it is open. They must therefore be read when a key is handled, not only at loading.
TEST_F(InPatientWindowTest, TheRequestingDoctorByCodeOrFromOutside)
{
    components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    openWardRequest([&](frmInPatient &w) {
        // A code with a zero in it can be typed; Enter finds the doctor.
        w.txtDoctorID->SetText(QString());
        ui::Type(w.txtDoctorID, "D010");
        EXPECT_EQ(w.txtDoctorID->Text(), "D010");
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        // The blank at the end belongs to the expected name, so trimming the display would fail
        // here.
        EXPECT_EQ(w.txtDoctor->Text(), "CRUZ, Lina ");
        EXPECT_TRUE(w.txtDoctor->Locked());

        // "0" where outside doctors are allowed opens the name for typing.
        Prog.SetupOutsideDoctors = true;
        // The zero is a request to type a name by hand, not a doctor's code. The name found
        // before, CRUZ, is cleared and the box, locked until now, is opened.
        w.txtDoctorID->SetText("0");
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        EXPECT_FALSE(w.txtDoctor->Locked());
        EXPECT_EQ(w.txtDoctor->Text(), "");

        // Exams scheduled one by one: the doctor comes from the request only.
        Prog.SetupSchedPerExam = true;
        // The typed 7 is dropped and the box keeps the "0" from the step before. Without that
        // earlier step the expected text would be different.
        ui::Type(w.txtDoctorID, "7");
        EXPECT_EQ(w.txtDoctorID->Text(), "0");
        w.Unload();
    });
}

TEST_F(InPatientWindowTest, TheEmailBoxRefusesAnInvalidAddressOnEnter)
{
    openWardRequest([&](frmInPatient &w) {
        // The handler is called directly because the button can be hidden, as in the plain
        // opening. It works as a toggle: this call shows the frame and the second one below hides
        // it.
        w.cmdEmailDetails_Click();
        EXPECT_TRUE(w.fraEmail->isVisibleTo(&w));
        // This address has no dot after the @ and is refused, which also empties the box. The one
        // with ".ph" is accepted and left as typed.
        ui::Type(w.txtEmailAdd(1), "ana@clinic");
        dialogs.Answer("Invalid Email address");
        ui::Press(w.txtEmailAdd(1), platform::vbKeyReturn);
        EXPECT_EQ(w.txtEmailAdd(1)->Text(), "");
        ui::Type(w.txtEmailAdd(0), "ana@clinic.ph");
        ui::Press(w.txtEmailAdd(0), platform::vbKeyReturn);
        EXPECT_EQ(w.txtEmailAdd(0)->Text(), "ana@clinic.ph");
        w.cmdEmailDetails_Click();
        EXPECT_FALSE(w.fraEmail->isVisibleTo(&w));
        w.Unload();
    });
}

} // namespace

namespace {

TEST_F(InPatientWindowTest, ACancelledPatientSearchAsksForAValidPatient)
{
    components::Program.RadioSearch = std::make_shared<Dunmer::clsRadioSearch>();
    components::Program.RadioSearch->Initialize_Classes();
    // Closing the list without a choice stands for the clerk cancelling the search.
    dialogs.OnShow("frmPatientListOPD", [](platform::Form &list) { list.Unload(); });
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        ui::Type(w.txtSname, "NOBODY");
        dialogs.Answer("Enter a Valid Patient!");
        ui::Press(w.txtSname, platform::vbKeyReturn);
        // The name and admission boxes stay empty, so a cancelled search leaves no half-filled
        // header behind.
        EXPECT_EQ(w.txtFname->Text(), "");
        EXPECT_EQ(w.txtAdmNo->Text(), "");
        EXPECT_EQ(dialogs.ShownModal().count("frmPatientListOPD"), 1);
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    OpenInPatient();
}

} // namespace

// The save service is replaced by one that keeps each request it is given, so the test can look at
// what the window sends without anything being stored.
TEST_F(InPatientWindowTest, SavingTakesTheCaptionTheConfirmedCodesAndWhetherTheFileNumberIsNew)
{
    // The counter stands at 41 with prefix RF, so the new-number button is expected to give 41 + 1
    // with the prefix in front, RF42.
    db->Execute(
        "UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '41', FileNoPrefix = 'RF' WHERE Department = 'XR'");
    std::vector<charges::RequestSnapshot> saved;
    // A default outcome is returned, and the window stays open after it, which is what allows the
    // second save below.
    Services().save = [&](const charges::RequestSnapshot &request, charges::CommandKind) {
        saved.push_back(request);
        return charges::CommandOutcome{};
    };
    // Both settings are made before the opening. Setting 51 matters here because without it an
    // exam that cannot be priced would leave the save button disabled.
    Prog.RisSetting3 = true; // the file-number frame
    Prog.RisSetting51 = "1"; // the ward's amount stands
    openWardRequest([&](frmInPatient &w) {
        ui::Click(w.CmdNewFileNo);
        EXPECT_EQ(w.txtFileNumber->Text(), "RF42");
        ui::Click(w.cmdSave);
        // A number typed over is the clerk's own, not the counter's.
        w.txtFileNumber->SetText("RF77");
        ui::Click(w.cmdSave);
        w.Unload();
    });
    // The replacement holds a reference to the local list, so it must be removed before the list
    // goes away. It is done ahead of the assertions because a failed ASSERT leaves the test at
    // once and would skip it.
    ResetServices();
    // Both entries are read by index below, so the count is asserted first.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].caption, "In-Patient Request Entry");
    EXPECT_TRUE(saved[0].fileNumberIsNew);
    EXPECT_FALSE(saved[1].fileNumberIsNew);
    ASSERT_FALSE(saved[0].lines.empty());
    EXPECT_EQ(saved[0].lines[0].code, "XR001");
    // The clerk never touched the line, yet its code counts as confirmed because it came in with
    // the ward's request.
    EXPECT_EQ(saved[0].lines[0].confirmedCode, "XR001");
}

TEST_F(InPatientWindowTest, TheWardsExamIsPricedBeforeTheWindowShowsUnlessItsAmountsStand)
{
    // XR002 is not in the section's exam list: it cannot be priced, so it
    // cannot be saved, unless setting 51 lets the ward's amount stand.
    addExam("XR", "XR002", "Skull AP/LAT", 420);
    // One request serves all three rounds, as closing without saving leaves it to be opened again.
    rows::addWardRequest(*db, {"100009", "XR", "XR002", "NR2"});
    struct Case {
        QString setting51;
        bool saveEnabled;
    };
    // An empty setting and "0" act alike and leave saving disabled; only "1" enables it.
    for (const Case &c : {Case{"", false}, Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.setting51.toStdString());
        // The setting must be in place before the opening, since the buttons are already checked
        // on the window's first showing.
        Prog.RisSetting51 = c.setting51;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            EXPECT_EQ(w.grdTable->TextMatrix(1, common::InPatientColumns().code), "XR002");
            // The exam still appears on its line when it cannot be priced. Only saving and
            // Save&Print are held back.
            EXPECT_EQ(w.cmdSave->isEnabled(), c.saveEnabled);
            EXPECT_EQ(w.cmdPrint->isEnabled(), c.saveEnabled);
            w.Unload();
        });
        OpenInPatientForWardRequest({"100009", "XR002", "Nurse Joy", ""});
    }
}

// The ticks are checked as soon as the window shows, with no key pressed, so they can only come
// from loading.
TEST_F(InPatientWindowTest, LoadingTicksTheBoxesTheDateAndTheWardsStatCallFor)
{
    // A STAT ward request ticks STAT; the holiday switch ticks Holiday.
    rows::WardRequest ward{"100009", "XR", "XR001", "NR3"};
    ward.stat = "Y";
    rows::addWardRequest(*db, ward);
    Prog.HolidayMarkUpEnabled = true;
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        EXPECT_EQ(w.chkStat->Value(), 1);
        EXPECT_EQ(w.chkHoliday->Value(), 1);
        w.Unload();
    });
    OpenInPatientForWardRequest({"100009", "XR001", "Nurse Joy", ""});

    // A plain opening of a routine request ticks no STAT.
    Prog.HolidayMarkUpEnabled = false;
    // This opening follows the STAT one in the same test, so it also shows that the earlier tick
    // is not carried over.
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        EXPECT_EQ(w.chkStat->Value(), 0);
        w.Unload();
    });
    OpenInPatient();
}

TEST_F(InPatientWindowTest, ASectionWithoutRegularHoursCannotEnterOrSave)
{
    // The fixture prepares its setup for section XR only, so switching to US leaves the window
    // without one. The warning names the section by CurrentSectionForm, not by the code US.
    Prog.CurrentRevenueID = "US";
    Prog.CurrentSectionForm = "ULTRASOUND";
    dialogs.Answer("Please provide setup for ULTRASOUND. Please contact IT department for details.");
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        // The window still opens after the warning, but the grid and both save buttons are
        // disabled, so no exam can be entered or charged.
        EXPECT_FALSE(w.grdTable->isEnabled());
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_FALSE(w.cmdPrint->isEnabled());
        w.Unload();
    });
    OpenInPatient();
}
