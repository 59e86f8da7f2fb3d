// The result window driven as a user would, on the demo requests: opening,
// drafting, reopening, verifying with and without a reason, the versions
// panel, keys and closing.

#include "result_entry_fixture.h"

#include "common/state.h"
#include "platform/forms/keys.h"

#include "support/ui.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPointer>

using namespace platform;
using common::Prog;

TEST_F(ResultEntryTest, OpensANewRequestWithItsPatientAndExam)
{
    // No status is passed here, and the window comes up as X, the status of a request without a
    // result. Tests that need a stored result pass its status themselves, Y for a draft or V for a
    // verified one.
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ResultStatus, "X");
    EXPECT_EQ(w->ReqExamCode, "XR001");
    EXPECT_EQ(w->txtInterpretation->Text(), "Chest PA"); // a new result starts with the exam
    EXPECT_EQ(w->txtHospitalNo->Text(), "H009504");
    EXPECT_EQ(w->txtTransNum->Text(), "8200001");
    // The surname is taken from the window's own box, so the check is on the "Surname, " form of
    // the full name and holds for whatever name the demo patient has.
    EXPECT_TRUE(w->txtPatientName->Text().startsWith(w->txtSname->Text() + ", "));
    EXPECT_EQ(w->txtReason->Text(), "Cough for two weeks");
    // The reader chosen on the request, a draft to come, nothing to print
    // directly yet.
    EXPECT_EQ(w->txtRadioID->Text(), "D001");
    EXPECT_TRUE(w->cmdSave->Enabled());
    EXPECT_TRUE(w->cmdSaveVerify->Enabled());
    EXPECT_FALSE(w->cmdDirectPrintVerify->Enabled());
    EXPECT_FALSE(w->cmdView->Enabled()); // no version yet
    EXPECT_TRUE(w->Caption().endsWith(" Result Form"));
}

TEST_F(ResultEntryTest, ADraftIsStoredWithItsFormattingAndReopensAsTyped)
{
    // Saving closes the window and may delete it as well. QPointer turns null in that case, where
    // a plain pointer would dangle, so the check after the save accepts either a deleted window or
    // an unloaded one.
    QPointer<frmResultEntry> w = open("8200001");
    ASSERT_NE(w, nullptr);
    // The text holds one of each thing that could get lost on the way to the table: bold, an
    // apostrophe and a table row with two cells. The checks after the save and after reopening
    // look for each of them.
    w->txtInterpretation->SetTextRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b CHEST PA}\\par The patient's heart is normal.\\par"
        "\\trowd\\cellx2000\\cellx4000 CTR\\cell 0.45\\cell\\row\\pard Clear lungs.\\par}");
    ui::Press(w->txtInterpretation, vbKeyF5);

    EXPECT_TRUE(w.isNull() || !w->IsLoaded()); // a draft closes the window
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200001'"), "Y");
    // The column is read directly rather than through a window, because the window turns the
    // backticks into apostrophes again when it loads. Here the stored form shows; the reopened
    // window below must show "patient's" again.
    const QString stored =
        scalar("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'");
    EXPECT_TRUE(stored.contains("patient`s")) << stored.toStdString(); // apostrophes as backticks
    EXPECT_FALSE(stored.contains('\''));
    EXPECT_TRUE(scalar("SELECT PlainText FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'")
                    .contains("patient`s heart"));
    // The pattern has no space between "patient" and the hospital number, as the log has it. A
    // change to the wording of the logged activity makes this count 0.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'Click Save as Draft for "
               "patientH009504%'"),
        "1");

    // The test hands over the status itself, now the Y that the draft has just put on the request.
    // Opened as X it would be treated as a request without a result.
    frmResultEntry *again = open("8200001", "Y");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->txtInterpretation->Text().contains("The patient's heart is normal."));
    EXPECT_TRUE(again->txtInterpretation->TextRTF().contains("\\cell"));
    EXPECT_TRUE(again->txtInterpretation->TextRTF().contains("\\b"));
}

TEST_F(ResultEntryTest, ADraftIsVerifiedAndKeepsItsEarlierTextAsAVersion)
{
    frmResultEntry *w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    ui::Press(w->txtInterpretation, vbKeyF3); // a draft may be verified unchanged
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "V");
    EXPECT_EQ(scalar("SELECT VerifyByID FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"), "3001");
    // The draft starts with an edit count of 0 and no versions. Verifying it raises the count to 1
    // and moves one text to the history, even though the text was not changed.
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200002'"), "1");
    // One verification writes two audit rows that end in this same text, hence 2 and not 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE '%EDITED RESULT; "
                     "HOSPNUM:H009504 ;IDNUM:003168OPD'"),
              "2");
}

// The demo's OB ultrasound section is "OB": its form comes from the section
// master, so a verification keeps its versions, edit count and audit row in
// the OB section's tables, and the window lists those versions again.
TEST_F(ResultEntryTest, AnOBResultKeepsItsVersionsInTheOBSectionsTables)
{
    // The section has to be selected before the window is opened: it sets the global section form,
    // and the audit rows checked below carry that form as their module.
    StoredProcs::SelectSection("OB");
    ASSERT_EQ(Prog.CurrentSectionForm, "OBULTRA");
    // Takes whichever OB result is verified and not yet released. The release mark may be NULL or
    // empty, and isnull folds both into one test.
    const QString request = scalar("SELECT TOP 1 RequestNum FROM RADIOLOGY..tbOBULResult WHERE VerifyDate IS "
                                   "NOT NULL AND isnull(isReleased, '') = ''");
    ASSERT_FALSE(request.isEmpty());
    // Starts with a space, so that it can be appended straight to a table name in the queries
    // below.
    const QString where = " WHERE RequestNum = '" + request + "'";
    results::OpenRequest r;
    r.requestNum = request;
    r.revenueId = "OB";
    r.gtype = "6";
    r.hospNum = scalar("SELECT HospNum FROM RADIOLOGY..tbOBULResult" + where);
    r.status = "V";
    QPointer<frmResultEntry> w = results::OpenResultEntryWindow(r);
    ASSERT_NE(w, nullptr);
    const QString earlier = w->txtInterpretation->Text();
    ASSERT_TRUE(earlier.contains("no acute abnormality seen")) << earlier.toStdString();
    // Row 0 of the grid is its heading, so a count of 1 means an empty list. One kept version
    // makes it 2, as checked after the window is opened again.
    EXPECT_EQ(w->grdVersions->Rows(), 1); // no version yet
    w->txtInterpretation->SetText("Single live intrauterine pregnancy, cephalic presentation.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_TRUE(w.isNull() || !w->IsLoaded());

    EXPECT_EQ(scalar("SELECT PlainText FROM RADIOLOGY..tbOBULResult" + where),
              "Single live intrauterine pregnancy, cephalic presentation.");
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbOBULResult" + where), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbOBResultHistory" + where), "1");
    EXPECT_TRUE(scalar("SELECT Interpretation FROM RADIOLOGY..tbOBResultHistory" + where)
                    .contains("no acute abnormality seen"));
    // The versions must not land in the general history table either. A count there would mean
    // that the section was not recognised as OB, even if the OB table had its row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResultHistory"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE '%EDITED RESULT%' AND "
                     "Module = 'OBULTRA'"),
              "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Module = 'OTHER'"), "0");

    // Opened again, the window lists the version and shows its text.
    frmResultEntry *again = results::OpenResultEntryWindow(r);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->grdVersions->Rows(), 2);
    // The double-click works on the grid's current row, so the row is set first. Row 1 is the
    // first version below the heading.
    again->grdVersions->SetRow(1);
    again->grdVersions->DblClick();
    EXPECT_TRUE(again->txtPrevResult->Text().contains("no acute abnormality seen"))
        << again->txtPrevResult->Text().toStdString();
}

// --- Saving: every path writes its rows together, or nothing -----------------------------

namespace {

// One way of saving: how the window is opened, what the user does in it and which key saves,
// followed by what the tables must hold afterwards. Counts are kept as text because they are
// compared with the text a query returns.
struct SavePath {
    const char *name;
    const char *request;
    const char *status;
    bool verify;     // F3 rather than F5
    bool changeText; // the user edits the text first
    bool fileNumbers;
    const char *fileNo; // typed file number, nullptr: as loaded
    // Expected afterwards.
    const char *listStatus;
    const char *editCount;
    const char *versions;
    // Rows logged by user 3001 for the patient: a draft writes one, a verification two.
    const char *auditRows;
    const char *drafts; // kept drafts of the request (the demo keeps two of 8200002, one of 8200003)
};

} // namespace

TEST_F(ResultEntryTest, EachSavePathWritesItsRowsInOneGo)
{
    // The paths cross a new or a stored row with a draft or a verification. The expected counts
    // build on the demo data: 8200003 starts with an edit count of 2 and two versions, so
    // verifying it again gives 3 and 3. 8200002 starts with two kept drafts, so another draft
    // makes 3, while verifying it leaves 2.
    const SavePath paths[] = {
        {"new row, draft", "8200001", "X", false, true, false, nullptr, "Y", "0", "0", "1", "1"},
        {"stored row, draft", "8200002", "Y", false, true, false, nullptr, "Y", "0", "0", "1", "3"},
        {"new row, verification", "8200001", "X", true, true, false, nullptr, "V", "0", "0", "2", "0"},
        {"stored draft, verification", "8200002", "Y", true, false, false, nullptr, "V", "1", "1", "2", "2"},
        {"verified again", "8200003", "V", true, true, false, nullptr, "V", "3", "3", "2", "1"},
        {"new row with a file number", "8200001", "X", false, true, true, "XR-0777", "Y", "0", "0", "1", "1"},
        {"stored row, file number changed", "8200002", "Y", false, true, true, "XR-0778", "Y", "0", "0", "1",
         "3"},
    };
    for (const SavePath &p : paths) {
        SCOPED_TRACE(p.name);
        // GoogleTest has already run SetUp before the test body and runs TearDown after it, so the
        // calls in this loop come on top of those. The fixture therefore has to bear being set up
        // twice in a row and torn down twice in a row.
        SetUp(); // a fresh copy of the department per path
        // Set for every path, also to false, and after SetUp: Prog is global, so a value left by
        // the path before would otherwise carry over.
        Prog.RisSetting3 = p.fileNumbers;
        frmResultEntry *w = open(p.request, p.status);
        ASSERT_NE(w, nullptr);
        // A stored draft saved again as a draft must differ from what is stored, or the window
        // refuses it. The path without a change is the verification of a stored draft, which is
        // allowed with the text as it is.
        if (p.changeText)
            w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nReviewed by Dr. Santos.");
        if (p.fileNo) w->txtFileNo->SetText(p.fileNo);
        ui::Press(w->txtInterpretation, p.verify ? vbKeyF3 : vbKeyF5);
        const QString req = p.request;
        EXPECT_EQ(
            scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" + req + "'"),
            p.listStatus);
        EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '" + req + "'"),
                  p.editCount);
        EXPECT_EQ(
            scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '" + req + "'"),
            p.versions);
        // The log is searched by hospital number and not by request, so rows left by an earlier
        // path for the same patient would be counted too. The fresh department for each path keeps
        // the numbers exact.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE '%H009504%' AND "
                         "EmployeeID = '3001' AND Module = 'XRAY'"),
                  p.auditRows);
        EXPECT_EQ(
            scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioDraftHistory WHERE RequestNum = '" + req + "'"),
            p.drafts);
        if (p.fileNo) {
            EXPECT_EQ(
                scalar("SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = 'H009504' AND "
                       "RevenueID = 'XR'"),
                p.fileNo);
        }
        if (p.verify) {
            EXPECT_EQ(scalar("SELECT VerifyByID FROM RADIOLOGY..tbXRResult WHERE RequestNum = '" + req + "'"),
                      "3001");
        }
        TearDown();
    }
}

TEST_F(ResultEntryTest, AFailingStatementKeepsNothingButTheTextInTheWindow)
{
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    // Read before the save is tried, so that the stored text can be compared with itself
    // afterwards instead of with a text copied from the demo data.
    const QString before =
        scalar("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'");
    // The history version is the third statement of this save.
    exec("DROP TABLE RADIOLOGY..tbXrResultHistory");
    w->txtInterpretation->SetText("Severe degenerative changes at L4-L5.");
    // The answer is queued before the key is pressed, because the message comes up while the key
    // press is still being handled. The other tests here keep the same order.
    dialogs.Answer("The result was not saved:");
    ui::Press(w->txtInterpretation, vbKeyF3);

    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->IsLoaded()); // the window stays, with what was typed
    EXPECT_EQ(w->txtInterpretation->Text(), "Severe degenerative changes at L4-L5.");
    // The window must not take on any state of the failed save: still V and still holding the
    // typed text, it lets the user try again.
    EXPECT_EQ(w->ResultStatus, "V");
    EXPECT_EQ(scalar("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"),
              before);
    // 2 is the demo's own count. A 3 here would mean that a statement before the failing one was
    // kept, so the save would not have been undone as a whole.
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE '%EDITED RESULT%'"),
              "0");
}

TEST_F(ResultEntryTest, RefusalsSaveNothing)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    // Three spaces count as no result, so blank text is refused for the draft key and for the
    // verify key alike.
    w->txtInterpretation->SetText("   ");
    dialogs.Answer("No result has been inputed. Please input result and continue saving the result.");
    ui::Press(w->txtInterpretation, vbKeyF5);
    dialogs.Answer("No result has been inputed. Please input result and continue saving the result.");
    ui::Press(w->txtInterpretation, vbKeyF3);

    // Setting 20 wants the exam date.
    Prog.RisSetting20 = true;
    // Real text is needed here, or the refusal for a missing result would come up instead of the
    // one for the exam date.
    w->txtInterpretation->SetText("Normal chest.");
    // A picker without a date (it has a check box only then).
    w->dtpExamDate->SetCheckBox(true);
    // An invalid QVariant stands for "no date". The check box has to be switched on first, since
    // the picker can be without a date only in that mode.
    w->dtpExamDate->SetValue(QVariant());
    dialogs.Answer("Please Enter Exam Date.");
    ui::Press(w->txtInterpretation, vbKeyF5);
    // Checked once after all three refusals: a row written by any of them would show here.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "0");

    // An unchanged stored result is not saved again.
    frmResultEntry *drafted = open("8200002", "Y");
    ASSERT_NE(drafted, nullptr);
    // This rule holds for the draft key. The same unchanged draft may be verified with F3, as the
    // verification test above does.
    dialogs.Answer("The result hasn't been altered. Unable to continue saving the result.");
    ui::Press(drafted->txtInterpretation, vbKeyF5);
    EXPECT_TRUE(drafted->IsLoaded());
}

TEST_F(ResultEntryTest, VerifyAndPrintPrintsTheStagedResult)
{
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    w->txtInterpretation->SetTextRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b CHEST PA AND LATERAL}\\par The "
        "patient's pneumonia has resolved.\\par}");
    ui::Press(w->txtInterpretation, vbKeyF4);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "V");
    // Exactly one document must come out of F4. The check is an ASSERT because the text of the
    // first document is read next, which an empty list would not allow.
    ASSERT_EQ(printed.size(), 1);
    const QString page = pdfText(printed.first());
    EXPECT_TRUE(page.contains("Quillmere Medical Center")) << page.toStdString();
    // The result is stored with a backtick, so the apostrophe on the page shows that printing
    // converts it back.
    EXPECT_TRUE(page.contains("The patient's pneumonia has resolved.")) << page.toStdString();
    EXPECT_TRUE(page.contains("8200002"));
    // The staging row is the printing user's, one per admission.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult WHERE UserID = '3001'"), "1");
}

TEST_F(ResultEntryTest, AnEmptiedFileNumberBoxKeepsThePatientsStoredNumber)
{
    // File numbers are switched on by this setting. Without it the number would stay the same for
    // the wrong reason and the test would prove nothing.
    Prog.RisSetting3 = true;
    const QString stored = "SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = 'H009504' AND "
                           "RevenueID = 'XR'";
    const QString before = scalar(stored);
    ASSERT_FALSE(before.isEmpty());
    frmResultEntry *w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    // The text is altered so that the draft is really saved. A refused save would also leave the
    // file number alone, which is why the status is checked along with the number.
    w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nReviewed.");
    w->txtFileNo->SetText("  ");
    ui::Press(w->txtInterpretation, vbKeyF5);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "Y");
    EXPECT_EQ(scalar(stored), before);
}

// --- Two workstations on one result ----------------------------------------------------------

// Two windows hold the verified 8200003; A verifies a new text, then B
// verifies its own. B is told that the result changed after it opened it;
// going on, B's text is the result and A's text stays as a version.
TEST_F(ResultEntryTest, ASecondVerificationKeepsTheFirstOnesTextAsAVersion)
{
    // Both windows are opened before either one saves, so that B holds the result as it was before
    // A's verification. Opened after A's save, B would already have A's text and would not ask.
    QPointer<frmResultEntry> a = open("8200003", "V");
    QPointer<frmResultEntry> b = open("8200003", "V");
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    const QStringList demoVersions = versionTexts("8200003");
    ASSERT_EQ(demoVersions.size(), 2);
    const QString original = storedText("8200003");
    ASSERT_TRUE(original.contains("Lumbar spondylosis."));

    // A is the first to save, so no answer is queued for it: it must verify without being asked.
    a->txtInterpretation->SetText("Moderate degenerative changes at L4-L5. Read at workstation A.");
    ui::Press(a->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(a.isNull() || !a->IsLoaded());

    b->txtInterpretation->SetText("Severe degenerative changes at L4-L5. Read at workstation B.");
    dialogs.Answer("This result was saved at another workstation after this window opened it.", vbYes);
    ui::Press(b->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(b.isNull() || !b->IsLoaded());
    // An answer still pending would mean that B replaced A's text without asking.
    EXPECT_EQ(dialogs.Pending(), 0u);

    EXPECT_EQ(storedText("8200003"), "Severe degenerative changes at L4-L5. Read at workstation B.");
    // Each verification moves the text it replaces to the end of the list. After the two demo
    // versions comes the original, moved by A's save, and then A's text, moved by B's. The edit
    // count rises in step, from 2 to 4.
    EXPECT_EQ(versionTexts("8200003"),
              (QStringList{demoVersions[0], demoVersions[1], original,
                           "Moderate degenerative changes at L4-L5. Read at workstation A."}));
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), "4");
}

// Told of the other workstation's text, the radiologist stops: nothing of
// his save is stored and his text stays in the window; his next try asks
// again, and going on keeps the other text as a version.
TEST_F(ResultEntryTest, ARadiologistToldOfAnotherTextMayStopAndGoOnLater)
{
    QPointer<frmResultEntry> a = open("8200003", "V");
    QPointer<frmResultEntry> b = open("8200003", "V");
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    const QString original = storedText("8200003");
    a->txtInterpretation->SetText("Read at workstation A.");
    ui::Press(a->txtInterpretation, vbKeyF3);

    b->txtInterpretation->SetText("Read at workstation B.");
    dialogs.Answer("This result was saved at another workstation after this window opened it.", vbNo);
    ui::Press(b->txtInterpretation, vbKeyF3);
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(b->IsLoaded());
    EXPECT_EQ(b->txtInterpretation->Text(), "Read at workstation B.");
    EXPECT_EQ(storedText("8200003"), "Read at workstation A.");
    // The two demo versions and the original, moved there by A's save. B's declined save adds
    // none.
    EXPECT_EQ(versionTexts("8200003").size(), 3);
    EXPECT_EQ(versionTexts("8200003").last(), original);
    // Both windows work as user 3001, so rows from B would be counted here as well. A verification
    // writes two rows, so 4 would mean that B's declined save was logged.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE '%EDITED RESULT%' AND "
                     "EmployeeID = '3001'"),
              "2"); // A's two rows only

    b->txtInterpretation->SetText("Read at workstation B, again.");
    // Declining does not make B accept A's text as the one it opened. The result is still newer
    // than the window, so the question has to come up a second time.
    dialogs.Answer("This result was saved at another workstation after this window opened it.", vbYes);
    ui::Press(b->txtInterpretation, vbKeyF3);
    EXPECT_EQ(storedText("8200003"), "Read at workstation B, again.");
    EXPECT_EQ(versionTexts("8200003").size(), 4);
    EXPECT_EQ(versionTexts("8200003").last(), "Read at workstation A.");
}

// A draft over a draft saved meanwhile asks the same; the other draft
// stays in the Draft History.
TEST_F(ResultEntryTest, ADraftOverAnotherWorkstationsDraftAsksFirst)
{
    QPointer<frmResultEntry> a = open("8200002", "Y");
    QPointer<frmResultEntry> b = open("8200002", "Y");
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    a->txtInterpretation->SetText("Draft of workstation A.");
    ui::Press(a->txtInterpretation, vbKeyF5);
    b->txtInterpretation->SetText("Draft of workstation B.");
    dialogs.Answer("The other text stays in the Draft History.", vbYes);
    ui::Press(b->txtInterpretation, vbKeyF5);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(storedText("8200002"), "Draft of workstation B.");
    QStringList drafts;
    // Drafts are read in the order they were saved. The demo already keeps two for this request,
    // so only the last two are compared, and they must be A's text and then B's.
    for (platform::Recordset rs =
             db->Execute("SELECT Interpretation FROM RADIOLOGY..tbRadioDraftHistory WHERE "
                         "RequestNum = '8200002' ORDER BY DraftID");
         !rs.Eof(); rs.MoveNext())
        drafts << plainOf(rs.Text(0));
    ASSERT_GE(drafts.size(), 2);
    EXPECT_EQ(drafts.mid(drafts.size() - 2),
              (QStringList{"Draft of workstation A.", "Draft of workstation B."}));
}

// --- The header --------------------------------------------------------------------------------

// Every header box the reader looks at carries its caption on its left, in
// full, clear of the other boxes.
TEST_F(ResultEntryTest, EachHeaderBoxStandsBesideItsCaption)
{
    frmResultEntry *w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    // The window has to be shown: isVisible() is false for the labels of a hidden window, and no
    // caption would be found.
    w->show();
    const std::pair<QWidget *, QString> captioned[] = {
        {w->txtPatientName, "Patient Name :"},
        {w->txtHospitalNo, "Hospital No. :"},
        {w->txtRefPhysician, "Ref. Physician :"},
        {w->txtPatientAddress, "Address :"},
        {w->txtIDNum, "Admission No. :"},
        {w->txtRoomNum, "Room No. :"},
        {w->txtAgeSex, "Age/Sex :"},
        {w->txtTransNum, "Accession No. :"},
        {w->txtReason, "Reason for Imaging Requests :"},
        {w->txtSurgical, "Surgical History :"},
        {w->txtAdmDiagnosis, "Admitting Diagnosis :"},
    };
    // Also holds two boxes that are missing from the list above, the verification date and the pay
    // service. Their own captions are not checked, but no other caption may run into them.
    const QWidget *boxes[] = {w->txtPatientName, w->txtHospitalNo, w->txtRefPhysician, w->txtPatientAddress,
                              w->txtIDNum,       w->txtRoomNum,    w->txtAgeSex,       w->txtTransNum,
                              w->txtReason,      w->txtSurgical,   w->txtAdmDiagnosis, w->txtDateVerified,
                              w->txtPayService};
    // Positions are converted to the window's coordinates, because labels and boxes may sit in
    // different containers and their own coordinates could not be compared.
    auto place = [&](const QWidget *c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    const auto labels = w->pctEntry->findChildren<QLabel *>();
    for (const auto &[box, caption] : captioned) {
        SCOPED_TRACE(caption.toStdString());
        const platform::Label *label = nullptr;
        // Labels are found by their exact caption, and hidden ones are skipped. Should two visible
        // labels carry the same caption, the last one found is measured.
        for (const QLabel *q : labels)
            if (auto *l = dynamic_cast<const platform::Label *>(q);
                l && l->Caption() == caption && l->isVisible())
                label = l;
        ASSERT_NE(label, nullptr);
        const QRect at = place(label), beside = place(box);
        // QRect::right() is the last pixel inside the label, so a label may touch its box. One at
        // x 10 with a width of 90 has its right at 99, and a box starting at 100 passes.
        EXPECT_LE(at.right(), beside.left());
        // The label's middle must lie within the box's height, so small differences in height or
        // offset are accepted, but a caption on another line is not.
        EXPECT_TRUE(at.center().y() >= beside.top() && at.center().y() <= beside.bottom());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(caption), at.width()); // shown in full
        for (const QWidget *other : boxes)
            EXPECT_FALSE(at.intersects(place(other))) << other->objectName().toStdString();
    }
}

// The result's time shows on the clock's 24 hours (21:53, not 09:53), and a
// verification saved on the result's day keeps that time.
TEST_F(ResultEntryTest, TheResultTimeShowsOnTwentyFourHoursAndAVerificationKeepsIt)
{
    // The time is put into the table before the window is opened, since the window shows what it
    // loads. An hour after noon is needed to tell the two kinds of clock apart.
    exec("UPDATE RADIOLOGY..tbXRResult SET ResultDate = '2026-12-10 21:53:00' WHERE RequestNum = '8200003'");
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dtpResultDate->editor()->text(), "12/10/2026 21:53");
    EXPECT_EQ(w->txtDateVerified->Text(), "12/10/2026");
    w->txtInterpretation->SetText("Mild degenerative changes at L4-L5 and L5-S1.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    // Makes sure the verification was really stored. Otherwise an unchanged time in the reopened
    // window would prove nothing.
    ASSERT_EQ(storedText("8200003"), "Mild degenerative changes at L4-L5 and L5-S1.");

    frmResultEntry *again = open("8200003", "V");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->dtpResultDate->editor()->text(), "12/10/2026 21:53");
}
