// Another workstation saving while a window is open, the versions panel and
// the reason for editing, keys, several windows at once, and closing.

#include "result_entry_fixture.h"

#include "common/state.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"
#include "support/ui.h"

#include <QPointer>

using namespace platform;
using common::Prog;

// What each command does when another workstation drafted or verified the
// request after this window opened it.
TEST_F(ResultEntryTest, CommandsRecheckWhatAnotherWorkstationSavedMeanwhile)
{
    auto other = another();
    auto draftElsewhere = [&](const QString &req, bool verified) {
        other->Execute(
            "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
            "Interpretation, PlainText, ResultDate, VerifyByID, VerifyDate, RadCode, EditCount) VALUES ('" +
            req + "', 'XR', 'H009504', '003168OPD', 'XR001', 'Elsewhere', 'Elsewhere', GETDATE(), " +
            (verified ? QString("'3002', GETDATE()") : QString("NULL, NULL")) + ", 'D001', 0)");
    };
    auto verifyElsewhere = [&](const QString &req) {
        other->Execute("UPDATE RADIOLOGY..tbXRResult SET VerifyByID = '3002', VerifyDate = GETDATE() WHERE "
                       "RequestNum = '" +
                       req + "'");
    };
    const QString text = "Mild cardiomegaly.";

    // X, drafted elsewhere: the draft asks; No keeps the other text.
    {
        QPointer<frmResultEntry> w = open("8200001", "X");
        ASSERT_NE(w, nullptr);
        draftElsewhere("8200001", false);
        w->txtInterpretation->SetText(text);
        dialogs.Answer("Result has already been drafted.", vbNo);
        ui::Press(w->txtInterpretation, vbKeyF5);
        EXPECT_EQ(scalar("SELECT PlainText FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
                  "Elsewhere");
        // Yes drafts over it.
        dialogs.Answer("Result has already been drafted.", vbYes);
        ui::Press(w->txtInterpretation, vbKeyF6);
        EXPECT_EQ(scalar("SELECT PlainText FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), text);
        EXPECT_TRUE(w.isNull() || !w->IsLoaded());
    }
    // Y, verified elsewhere: neither draft command writes over it.
    {
        QPointer<frmResultEntry> w = open("8200002", "Y");
        ASSERT_NE(w, nullptr);
        verifyElsewhere("8200002");
        w->txtInterpretation->SetText(text);
        dialogs.Answer("Request has already been verified. Please refresh list.");
        ui::Press(w->txtInterpretation, vbKeyF5);
        dialogs.Answer("Request has already been verified. Please refresh list.");
        ui::Press(w->txtInterpretation, vbKeyF6);
        EXPECT_NE(scalar("SELECT PlainText FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"), text);
        // Verifying again asks the reason when the set-up wants one.
        Prog.SetupReasonEdit = true;
        w->ResultStatus = "X"; // as the window opened a request with no result
        ui::Press(w->txtInterpretation, vbKeyF3);
        EXPECT_EQ(w->ResultStatus, "V");
        EXPECT_TRUE(w->pctReasonEdit->isVisible());
        EXPECT_FALSE(w->pctButtons->isEnabled());
        Prog.SetupReasonEdit = false;
    }
    // Re (released): drafts are off; F5 and F6 do nothing, F2 stays.
    {
        QPointer<frmResultEntry> w = open("8200004", "Re");
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->cmdSave->Enabled());
        EXPECT_FALSE(w->cmdPrint->Enabled());
        EXPECT_TRUE(w->cmdDirectPrintVerify->Enabled());
        w->txtInterpretation->SetText(text);
        ui::Press(w->txtInterpretation, vbKeyF5);
        ui::Press(w->txtInterpretation, vbKeyF6);
        EXPECT_TRUE(w->IsLoaded());
        EXPECT_NE(scalar("SELECT PlainText FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200004'"), text);
    }
}

TEST_F(ResultEntryTest, AReleasedResultAsksTheReasonAndKeepsItWithTheVersion)
{
    Prog.SetupReasonEdit = true;
    ASSERT_EQ(scalar("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200004'"), "1");
    QPointer<frmResultEntry> w = open("8200004", "Re");
    ASSERT_NE(w, nullptr);
    w->txtInterpretation->SetText("The lungs are clear. Old healed rib fracture.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(w->pctReasonEdit->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200004'"), "0");

    dialogs.Answer("Please select a category in the checklist.");
    w->imgSaveReasonEdit->Click();
    ui::Click(w->chkClassification(1));
    dialogs.Answer("Reason for editting field is blank.");
    w->imgSaveReasonEdit->Click();
    ui::Type(w->txtReasonEdit, "Missed finding's on review");
    w->imgSaveReasonEdit->Click();

    EXPECT_TRUE(w.isNull() || !w->IsLoaded());
    EXPECT_EQ(scalar("SELECT Reason FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200004'"),
              "Missed finding`s on review");
    EXPECT_EQ(scalar("SELECT ReasonCategory FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200004'"),
              "0|1|0|0");
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200004'"), "1");
    // What was released is the earlier text: the new one waits to be released.
    EXPECT_EQ(scalar("SELECT ISNULL(isReleased, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200004'"),
              "");
}

TEST_F(ResultEntryTest, VersionsPanelShowsEachVersionAsStored)
{
    frmResultEntry *w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grdVersions->Rows(), 3);
    EXPECT_TRUE(w->cmdView->Enabled());
    EXPECT_EQ(w->cmdView->Caption(), "Show Versions");
    ui::Click(w->cmdView);
    EXPECT_TRUE(w->pctPrevious->isVisible());
    EXPECT_EQ(w->cmdView->Caption(), "Hide Versions");

    w->grdVersions->SetRow(1);
    w->grdVersions->DblClick();
    EXPECT_TRUE(w->pctResultVersion->isVisible());
    EXPECT_FALSE(w->pctButtons->isEnabled());
    EXPECT_EQ(w->SelectedVersion, w->grdVersions->TextMatrix(1, 1));
    EXPECT_FALSE(w->txtReasonEdit->Text().isEmpty());
    EXPECT_TRUE(w->txtPrevResult->Text().contains("LUMBOSACRAL SPINE"));

    w->imgClosePrevious->Click();
    EXPECT_FALSE(w->pctResultVersion->isVisible());
    EXPECT_FALSE(w->pctPrevious->isVisible());
    EXPECT_TRUE(w->pctButtons->isEnabled());
    EXPECT_EQ(w->SelectedVersion, "");
    EXPECT_EQ(w->cmdView->Caption(), "View Versions");
}

// A version looked at shows its own reason; once it is closed, by its Close
// button or by the versions list's, the next verification asks its reason
// again and stores the one typed, beside the earlier text.
TEST_F(ResultEntryTest, LookingAtAVersionLeavesTheReasonToAsk)
{
    struct Case {
        const char *name;
        void (*close)(frmResultEntry &);
    } cases[] = {
        {"the version's Close", [](frmResultEntry &w) { ui::Click(w.cmdCloseVersion); }},
        {"the list's close image", [](frmResultEntry &w) { w.imgClosePrevious->Click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Prog.SetupReasonEdit = true;
        QPointer<frmResultEntry> w = open("8200003", "V");
        ASSERT_NE(w, nullptr);
        const QString before = storedText("8200003");
        const QStringList demoVersions = versionTexts("8200003");
        ui::Click(w->cmdView);
        w->grdVersions->SetRow(1);
        w->grdVersions->DblClick();
        ASSERT_FALSE(w->txtReasonEdit->Text().isEmpty()); // the version's own reason
        c.close(*w);
        EXPECT_EQ(w->txtReasonEdit->Text(), "");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->chkClassification(i)->Value(), 0) << i;
        EXPECT_TRUE(w->pctButtons->isEnabled());
        EXPECT_EQ(w->SelectedVersion, "");

        w->txtInterpretation->SetText("Mild degenerative changes at L4-L5 and L5-S1.");
        ui::Press(w->txtInterpretation, vbKeyF3);
        ASSERT_TRUE(w->pctReasonEdit->isVisible()); // asked, not stored with the version's reason
        EXPECT_EQ(versionTexts("8200003"), demoVersions);
        ui::Click(w->chkClassification(2));
        ui::Type(w->txtReasonEdit, "Compared with the previous films");
        w->imgSaveReasonEdit->Click();
        EXPECT_TRUE(w.isNull() || !w->IsLoaded());
        EXPECT_EQ(storedText("8200003"), "Mild degenerative changes at L4-L5 and L5-S1.");
        EXPECT_EQ(versionTexts("8200003"), (QStringList{demoVersions[0], demoVersions[1], before}));
        EXPECT_EQ(scalar("SELECT Reason FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003' AND "
                         "Version = 3"),
                  "Compared with the previous films");
        EXPECT_EQ(
            scalar("SELECT ReasonCategory FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003' "
                   "AND Version = 3"),
            "0|0|1|0");
        TearDown();
    }
}

TEST_F(ResultEntryTest, KeysActOnlyOnEnabledCommandsAndApostrophesTypeAsBackticks)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ui::Type(w->txtReasonEdit, "it's");
    EXPECT_EQ(w->txtReasonEdit->Text(), "it`s");

    // Verify disabled (no verify right): F3 does nothing, says nothing.
    w->cmdSaveVerify->SetEnabled(false);
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "0");

    ui::Press(w->txtInterpretation, vbKeyF11); // a patient is loaded: nothing
    w->txtSname->SetText("");
    w->txtFname->SetText("");
    dialogs.Answer("Unable to proceed, No patient selected");
    ui::Press(w->txtInterpretation, vbKeyF11);
}

// An apostrophe a dead key composes (the apostrophe key, then a blank)
// arrives as a commit, not as a key: in the result's text and in the
// reason box it is a backtick all the same, as the window's key preview
// makes of a typed one.
TEST_F(ResultEntryTest, AnApostropheComposedIsABacktickAsATypedOne)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    w->txtInterpretation->SetSelStart(int(w->txtInterpretation->Text().size()));
    ui::Type(w->txtInterpretation, " of the patient");
    ui::Compose(w->txtInterpretation, "'");
    ui::Type(w->txtInterpretation, "s son");
    EXPECT_EQ(w->txtInterpretation->Text(), QStringLiteral("Chest PA of the patient`s son"));
    ui::Compose(w->txtReasonEdit, "it's");
    EXPECT_EQ(w->txtReasonEdit->Text(), QStringLiteral("it`s"));
}

TEST_F(ResultEntryTest, WindowsOfSeveralRequestsKeepTheirOwnState)
{
    frmResultEntry *a = open("8200001");
    frmResultEntry *b = open("8200003", "V");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->ResultStatus, "X");
    EXPECT_EQ(b->ResultStatus, "V");
    EXPECT_EQ(b->ResultEditCount, 2);
    EXPECT_NE(a->txtInterpretation->Text(), b->txtInterpretation->Text());
}

TEST_F(ResultEntryTest, ClosingReleasesOnlyItsOwnHoldAndSwitchesThePollOn)
{
    Prog.RisSetting22 = true;
    int pollOn = 0;
    results::Services().switchMainTimerOn = [&] { ++pollOn; };
    exec("UPDATE RADIOLOGY..tbXRRequest SET isResultOngoing = '3001' WHERE RequestNum = '8200001'");
    QPointer<frmResultEntry> w = open("8200001");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdClose);
    EXPECT_EQ(pollOn, 1);
    EXPECT_EQ(
        scalar("SELECT ISNULL(isResultOngoing, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8200001'"),
        "");

    // Another user took the request over meanwhile: his mark stays.
    w = open("8200001");
    ASSERT_NE(w, nullptr);
    exec("UPDATE RADIOLOGY..tbXRRequest SET isResultOngoing = '3002' WHERE RequestNum = '8200001'");
    w->Unload();
    EXPECT_EQ(pollOn, 2);
    EXPECT_EQ(scalar("SELECT isResultOngoing FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8200001'"),
              "3002");
}

TEST_F(ResultEntryTest, ARequestThatCannotBeFoundSaysSoAndCloses)
{
    dialogs.OnShow("frmSearchRequest", [](Form &f) { f.Unload(); });
    dialogs.Answer("Request not found! Please notify IRM.");
    EXPECT_EQ(open("9999999"), nullptr);
    EXPECT_EQ(FindLoadedForm("frmResultEntry"), nullptr);
}

// Which commands loading leaves usable: right 6, the own-results setting
// (48), the inquiry-only mode and the verify rights (37), in that order;
// the verify rights may give back what right 6 took, never what 48 or the
// inquiry-only mode took.
TEST_F(ResultEntryTest, LoadingRulesNarrowAndWidenTheCommandsInTheirOrder)
{
    struct Case {
        const char *name;
        const char *request, *status;
        bool right6, setting37, setting48, inquiryOnly;
        const char *access; // verify rights of 3001; nullptr: none
        bool draft, verify;
    } cases[] = {
        {"draft with right 6", "8200002", "Y", true, false, false, false, nullptr, true, true},
        {"no right 6", "8200002", "Y", false, false, false, false, nullptr, true, false},
        {"verify rights give back what right 6 took", "8200002", "Y", false, true, false, false, "|2", true,
         true},
        {"verify rights of another section", "8200002", "Y", true, true, false, false, "|1", false, false},
        {"no verify-rights row", "8200002", "Y", true, true, false, false, nullptr, false, false},
        {"verified: the rights disable all four", "8200003", "V", true, true, false, false, "|2", false,
         false},
        {"verified without setting 37", "8200003", "V", true, false, false, false, nullptr, false, true},
        {"another radiologist's result", "8200002", "Y", true, true, true, false, "|2", true, false},
        {"inquiry only", "8200002", "Y", true, true, false, true, "|2", false, false},
        {"own results, a new request", "8200001", "X", true, false, true, false, nullptr, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM RADIOLOGY..tbVerifyRights WHERE EmployeeId = '3001'");
        if (c.access)
            exec(QStringLiteral(
                     "INSERT INTO RADIOLOGY..tbVerifyRights (EmployeeId, Access) VALUES ('3001', '%1')")
                     .arg(c.access));
        // Another radiologist's result under setting 48: the reader is Dr. Reyes.
        exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET RadCode = '%1' WHERE RequestNum = '8200002'")
                 .arg(c.setting48 ? "D002" : "D001"));
        Prog.RightVerifyResult = c.right6;
        Prog.RisSetting37 = c.setting37;
        Prog.RisSetting48 = c.setting48;
        Prog.SetupResultUpdateOnlyByRadiologist = c.inquiryOnly;
        if (c.inquiryOnly) logIn("4001"); // the technologist is no doctor
        frmResultEntry *w = open(c.request, c.status);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cmdSave->Enabled(), c.draft);
        EXPECT_EQ(w->cmdPrint->Enabled(), c.draft);
        EXPECT_EQ(w->cmdSaveVerify->Enabled(), c.verify);
        EXPECT_EQ(w->cmdPrintVerify->Enabled(), c.verify);
        if (c.inquiryOnly) {
            EXPECT_TRUE(w->Caption().endsWith(" -- INQUIRY ONLY"));
        }
        w->Unload();
        logIn("3001");
    }
}

// The verify rights are the rights row's while it is in force (isActive 1),
// as the log-in reads it: a row set aside, NULL or 0, gives none.
TEST_F(ResultEntryTest, VerifyRightsNeedTheirRightsRowInForce)
{
    exec("DELETE FROM RADIOLOGY..tbVerifyRights WHERE EmployeeId = '3001'");
    exec("INSERT INTO RADIOLOGY..tbVerifyRights (EmployeeId, Access) VALUES ('3001', '|2')");
    Prog.RightVerifyResult = false;
    Prog.RisSetting37 = true;
    for (const char *active : {"NULL", "0", "1"}) {
        SCOPED_TRACE(active);
        exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioUserRights SET isActive = %1 WHERE EmployeeID = '3001'")
                 .arg(QLatin1String(active)));
        frmResultEntry *w = open("8200002", "Y");
        ASSERT_NE(w, nullptr);
        const bool inForce = QLatin1String(active) == QLatin1String("1");
        EXPECT_EQ(w->cmdSaveVerify->Enabled(), inForce);
        EXPECT_EQ(w->cmdPrintVerify->Enabled(), inForce);
        w->Unload();
    }
}

TEST_F(ResultEntryTest, TheRadiologistPickerEmptiesTheSlotThenFillsItFromThePickList)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtRadioID->Text(), "D001");
    // Cancelling the pick list leaves the slot empty.
    dialogs.OnShow<frmSearch>([](frmSearch &s) { ui::Press(s.txtSearchStr, vbKeyEscape); });
    ui::Click(w->cmdRadiologist);
    EXPECT_EQ(w->txtRadioID->Text(), "");
    EXPECT_EQ(w->txtRadiologist->Text(), "");

    QString caption;
    dialogs.OnShow<frmSearch>([&](frmSearch &s) {
        caption = s.lblSTitle->Caption();
        ASSERT_GT(s.grdDispWindow->Rows(), 1);
        ui::Type(s.txtSearchStr, "REYES");
        ui::Press(s.grdDispWindow, vbKeyReturn);
    });
    ui::Click(w->cmdRadiologist);
    EXPECT_EQ(w->txtRadioID->Text(), "D002");
    EXPECT_TRUE(w->txtRadiologist->Text().contains("Reyes")) << w->txtRadiologist->Text().toStdString();
    EXPECT_EQ(w->txtRadio->Text(), w->txtRadiologist->Text());
}

TEST_F(ResultEntryTest, CommandsOfLaterWindowsSaySoAndTheEditorToolsAttachOnceLoaded)
{
    QStringList attached;
    frmResultEntry::AttachEditorTools = [&](frmResultEntry &w) {
        attached << w.ReqRequestNum;
        w.Spellcheck->Click = [&attached] { attached << "spell check"; };
    };
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(attached, QStringList{"8200001"});
    ui::Click(w->Spellcheck);
    EXPECT_EQ(attached.last(), "spell check");

    for (CommandButton *later : {w->cmdFilms.get()}) {
        later->SetEnabled(true);
        later->SetVisible(true);
        dialogs.Answer("This command is not available yet.");
        later->Click();
    }
    // Options and the versions list open and close as their buttons say.
    ui::Click(w->cmdOptions);
    EXPECT_TRUE(w->pctOptions->isVisible());
    EXPECT_EQ(w->cmdOptions->Caption(), "Hide Options");
    ui::Click(w->cmdOptions);
    EXPECT_FALSE(w->pctOptions->isVisible());
    EXPECT_EQ(w->cmdOptions->Caption(), "Show Options");
}

// "Normal Temp." lists the demo's normal X-ray templates with the words each
// one holds ("Chest radiograph" + ": no abnormal findings."), never its rich
// text's control words; a double-click still applies the template as stored.
TEST_F(ResultEntryTest, TheNormalTemplateListShowsEachTemplatesWords)
{
    QPointer<frmResultEntry> w = open("8200001", "X");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdNormalTemp);
    ASSERT_TRUE(w->pctInterpretations->isVisible());
    FlexGrid &g = *w->grdInterpretations;
    ASSERT_GE(g.Cols(), 4);
    int chest = -1;
    for (int r = 1; r < g.Rows(); ++r) {
        EXPECT_FALSE(g.TextMatrix(r, 3).contains(QLatin1Char('\\'))) << g.TextMatrix(r, 3).toStdString();
        EXPECT_FALSE(g.TextMatrix(r, 3).contains(QLatin1Char('{'))) << g.TextMatrix(r, 3).toStdString();
        if (g.TextMatrix(r, 2) == QLatin1String("XI01")) chest = r;
    }
    ASSERT_GE(chest, 1);
    EXPECT_EQ(g.TextMatrix(chest, 1), "Chest radiograph");
    EXPECT_EQ(g.TextMatrix(chest, 3), "Chest radiograph: no abnormal findings.");
    ui::DoubleClickCell(w->grdInterpretations, chest, 1);
    EXPECT_EQ(w->txtInterpretation->Text().trimmed(), "Chest radiograph: no abnormal findings.");
    EXPECT_EQ(scalar("SELECT Interpretation FROM RADIOLOGY..tbRadInterpretations WHERE Code = 'XI01'"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs24 Chest radiograph: no abnormal "
              "findings.\\par}");
}

// Narrowed by the search box to the one normal template of the lumbosacral
// spine, "Normal Temp." puts it in place of the result at once: a changed
// result, which Draft (F5) and Verify (F3) store.
TEST_F(ResultEntryTest, AResultReplacedByTheNormalTemplateIsSavedAsChanged)
{
    const QString normal = "LUMBOSACRAL SPINE\nFindings: no abnormal findings on this examination.\n"
                           "IMPRESSION: Normal study.";
    struct Case {
        const char *what, *request, *status;
        int key;
        const char *statusAfter;
    } cases[] = {
        {"Draft of the drafted result", "8200002", "Y", vbKeyF5, "Y"},
        {"Verify of the verified result", "8200003", "V", vbKeyF3, "V"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<frmResultEntry> w = open(c.request, c.status);
        ASSERT_NE(w, nullptr);
        ui::Click(w->cmdNormalTemp); // several: listed
        ASSERT_TRUE(w->pctInterpretations->isVisible());
        w->txtInterpretSearch->SetText(QString());
        ui::Type(w->txtInterpretSearch, "Lumbosacral Spine - normal");
        ui::Press(w->txtInterpretSearch, vbKeyEscape);
        ASSERT_FALSE(w->pctInterpretations->isVisible());
        ui::Click(w->cmdNormalTemp); // one: in place of the result
        EXPECT_FALSE(w->pctInterpretations->isVisible());
        ASSERT_EQ(w->txtInterpretation->Text().trimmed(), normal);

        ui::Press(w->txtInterpretation, c.key);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(w.isNull() || !w->IsLoaded());
        EXPECT_EQ(storedText(c.request), normal);
        EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" +
                         QString(c.request) + "'"),
                  c.statusAfter);
    }
}
