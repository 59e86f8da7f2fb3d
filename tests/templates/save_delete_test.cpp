// Save and Delete of the template editor as a table: the mode the editor is
// in (after New, after Edit, or neither) and the code in the box (typed,
// "NEW", empty, one the section holds) decide the statement sent, the
// messages, the audit rows and what is stored.
#include "template_fixture.h"

#include "support/saving_rows.h"

#include "components/logindialog.h"

#include "platform/forms/keys.h"

namespace {

// Runs the editor's Save and Delete against the test database and compares what was sent, told,
// audited and stored. SaveTable and DeleteTable take their rows from saveCases and deleteCases,
// queue the expected messages, put a StatementRecorder on the connection and only then drive the
// window inside edit. The statements and the stored rows are checked after edit has returned. The
// single tests cover what does not fit a table: apostrophes, a failing audit write, questions
// answered No, the locked equipment box and the administrator's log-in.
enum class Mode { None, New, Edit };

// One row of the save table. The code has three states: nullptr leaves the box alone, an empty
// string clears it, and other text replaces what it holds. The statement, audit and storedCode
// strings must not be null, because the test reads their first character to see whether they are
// empty.
struct SaveCase {
    const char *name;
    Mode mode;
    const char *code;      // nullptr: the box as the mode left it
    const char *statement; // the procedure sent, "" for none
    // These are queued in this order and must all be used up. NewEmptyCode needs two: the first
    // comes from the code box's own check as the focus leaves it, the second from Save.
    std::vector<const char *> messages;
    const char *audit;      // the audit row's activity, "" for none
    const char *storedCode; // the template that holds the typed description, "" for none
};

// In new mode the code box checks its code when the focus leaves it for
// Save (not on the way out through Close).

const char *const Saved = "The entry has been saved.";
const char *const NotSaved = "The entry was not saved";
const char *const SelectFirst = "Please select an interpretation first.";

// The insert is sent only after New; with no mode the editor sends the same update as after Edit.
// An update whose code matches no template is told as not saved. One whose code belongs to another
// template overwrites that one: EditTakenCode loads XD02, types XD01 and finds the description
// under XD01. In NewTakenCode the message about the code does not stop Save, so the insert is
// still sent and then refused.
const SaveCase saveCases[] = {
    {"NewTypedCode",
     Mode::New,
     "XZ01",
     "spRadio_InsertInterpret",
     {Saved},
     "SAVE NEW INTERPRETATION",
     "XZ01"},
    {"NewUntouchedCodeIsNEW",
     Mode::New,
     nullptr,
     "spRadio_InsertInterpret",
     {Saved},
     "SAVE NEW INTERPRETATION",
     "NEW"},
    {"NewEmptyCode", Mode::New, "", "", {"Please enter a valid code.", SelectFirst}, "", ""},
    {"NewTakenCode",
     Mode::New,
     "XD01",
     "spRadio_InsertInterpret",
     {"Code already existed...", NotSaved},
     "",
     ""},
    {"EditLoadedCode",
     Mode::Edit,
     nullptr,
     "spRadio_UpdateInterpret",
     {Saved},
     "SAVE EDITED INTERPRETATION",
     "XD02"},
    {"EditTypedCodeIsNoTemplate", Mode::Edit, "XZ01", "spRadio_UpdateInterpret", {NotSaved}, "", ""},
    {"EditNEW", Mode::Edit, "NEW", "spRadio_UpdateInterpret", {NotSaved}, "", ""},
    {"EditEmptyCode", Mode::Edit, "", "", {SelectFirst}, "", ""},
    {"EditTakenCode",
     Mode::Edit,
     "XD01",
     "spRadio_UpdateInterpret",
     {Saved},
     "SAVE EDITED INTERPRETATION",
     "XD01"},
    {"NoModeTypedCodeIsNoTemplate", Mode::None, "XZ01", "spRadio_UpdateInterpret", {NotSaved}, "", ""},
    {"NoModeNEW", Mode::None, "NEW", "spRadio_UpdateInterpret", {NotSaved}, "", ""},
    {"NoModeEmptyCode", Mode::None, "", "", {SelectFirst}, "", ""},
    {"NoModeTakenCode",
     Mode::None,
     "XD01",
     "spRadio_UpdateInterpret",
     {Saved},
     "SAVE EDITED INTERPRETATION",
     "XD01"},
};

class SaveTable : public TemplateEditorTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTable, SendsTheStatementAndTellsTheOutcome)
{
    const SaveCase &c = GetParam();
    // Taken before the window opens, so the end of the test can show that XD01 is untouched in the
    // rows that should not write it, NewTakenCode among them.
    const QString before = stored("XD01");
    for (const char *message : c.messages)
        dialogs.Answer(QString::fromLatin1(message));
    StatementRecorder sent(*db);
    edit([&](frmInterpretBuild &w) {
        if (c.mode == Mode::New) {
            ui::Click(w.cmdNew);
            EXPECT_EQ(w.txtCode->Text(), "NEW");
        } else if (c.mode == Mode::Edit) {
            editListed(w, "XD02");
            EXPECT_EQ(w.txtCode->Text(), "XD02");
        } else {
            // Only the tab is changed, without New or Edit, so the editor stays in neither mode.
            w.tabBuild->SetTab(1);
        }
        ui::Focus(w.txtDescription);
        // After Edit the box already holds the loaded description. Selecting it all makes the
        // typing replace it instead of adding to it.
        w.txtDescription->SelectAll();
        ui::Type(w.txtDescription, "Hand series");
        if (c.mode != Mode::Edit) ui::Type(w.txtInterpretation, "Typed findings.");
        // The code is set last, so the focus is still in its box when Save is clicked and leaving
        // it triggers the check in new mode.
        if (c.code) {
            ui::Focus(w.txtCode); // selects what the box holds
            // Typing replaces the selected text, but typing an empty string would change nothing,
            // so the Delete key clears the box for an empty code.
            if (*c.code)
                ui::Type(w.txtCode, QString::fromLatin1(c.code));
            else
                ui::Press(w.txtCode, platform::vbKeyDelete);
        }
        // Read just before Save, so a refused save can be compared with what the box really held,
        // whether typed or put there by the mode.
        const QString code = w.txtCode->Text();
        ui::Click(w.cmdSave);
        // A row with an audit activity is one whose save succeeds, so a new row must give an audit
        // text exactly when it expects success.
        const bool saved = *c.audit != 0;
        // A save clears the fields and goes back to the list; a refused
        // one keeps what was typed.
        EXPECT_EQ(w.tabBuild->Tab(), saved ? 0 : 1);
        EXPECT_EQ(w.txtDescription->Text(), saved ? QString() : QStringLiteral("Hand series"));
        if (!saved) {
            EXPECT_EQ(w.txtCode->Text(), code);
        }
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The trailing space matches the end of both procedure names, insert and update, before their
    // arguments, so one search finds whichever was sent.
    const QStringList saves = sent.containing("Interpret ");
    if (*c.statement) {
        ASSERT_EQ(saves.size(), 1) << saves.join('\n').toStdString();
        // With no code given, the expected one is what the mode left in the box: NEW after New,
        // XD02 after Edit. A row with Mode::None must give a code, since it would otherwise be
        // compared with XD02.
        const QString code = c.code ? QString::fromLatin1(c.code)
                                    : (c.mode == Mode::New ? QStringLiteral("NEW") : QStringLiteral("XD02"));
        // Only the beginning is compared: section, code and description. For NewTypedCode that is
        // RADIOLOGY..spRadio_InsertInterpret 'XR','XZ01','Hand series', and the later arguments
        // are left open.
        EXPECT_TRUE(saves[0].startsWith(QStringLiteral("RADIOLOGY..%1 'XR','%2','Hand series',")
                                            .arg(QString::fromLatin1(c.statement), code)))
            << saves[0].toStdString();
    } else {
        EXPECT_TRUE(saves.isEmpty()) << saves.join('\n').toStdString();
    }
    EXPECT_EQ(auditRows(),
              *c.audit ? QStringLiteral("1001|XRAY|") + QString::fromLatin1(c.audit) : QString());
    if (*c.storedCode) {
        EXPECT_TRUE(stored(QString::fromLatin1(c.storedCode)).startsWith("Hand series|"));
    } else {
        // Counted by description over all sections, so a row stored under an unexpected code would
        // be found too.
        EXPECT_EQ(
            scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE Description = 'Hand series'"),
            "0");
    }
    if (QString::fromLatin1(c.storedCode) != "XD01") {
        EXPECT_EQ(stored("XD01"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveTable, ::testing::ValuesIn(saveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateEditorTest, SaveWritesTheHeaderAsChosenAndTheTextWithBackticks)
{
    dialogs.Answer(Saved);
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdNew);
        ui::Type(w.txtDescription, "O'Neil's knee");
        ui::Type(w.txtInterpretation, "It's normal.");
        ui::Type(w.txtExamID, "XR002");
        ui::Type(w.txtRadioID, "D002");
        ui::Click(w.optFemale);
        ui::Click(w.optClassification(1));
        ui::Focus(w.txtCode);
        ui::Type(w.txtCode, "XK'1");
        ui::Click(w.cmdSave);
    });
    // Apostrophes in the code and the description are stored as typed; only the interpretation
    // text has them turned into backticks.
    EXPECT_EQ(stored("XK'1"), "O'Neil's knee|0|XR002|D002|F");
    const QString text =
        scalar("SELECT Interpretation FROM RADIOLOGY..tbRadInterpretations WHERE Code = 'XK''1'");
    // The stored text may hold more than the typed words, so it is searched, not compared whole.
    EXPECT_TRUE(text.contains("It`s normal.")) << text.toStdString();
    EXPECT_FALSE(text.contains('\''));
}

TEST_F(TemplateEditorTest, AFailedAuditRowLeavesNothingStored)
{
    dialogs.Answer(NotSaved);
    // Makes the audit write fail while the template itself is acceptable. The template and its
    // audit row must be stored together or not at all, so XZ01 must not be found afterwards.
    rows::FailAtStatement failing(*db, QStringLiteral("spBuild_LogUserUpdate"));
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdNew);
        ui::Type(w.txtDescription, "Hand series");
        ui::Type(w.txtInterpretation, "Typed findings.");
        ui::Focus(w.txtCode);
        ui::Type(w.txtCode, "XZ01");
        ui::Click(w.cmdSave);
        // The text is still there to be saved again.
        EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "Typed findings.");
    });
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(stored("XZ01"), "");
    EXPECT_EQ(auditRows(), "");
}

struct DeleteCase {
    const char *name;
    const char *code;
    const char *remaining; // the templates of the code left afterwards
};

// Only XD01 names a stored template. The other two rows show that the delete is still sent, and
// still told as successful, when no template has the code.
const DeleteCase deleteCases[] = {
    {"TypedCode", "XD01", "0"},
    {"NEW", "NEW", "0"},
    {"EmptyCode", "", "0"},
};

class DeleteTable : public TemplateEditorTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTable, AsksThenSendsTheCodeAsItStands)
{
    const DeleteCase &c = GetParam();
    const QString total = scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations");
    dialogs.Answer("Are you sure to Delete the Coded Result? ", platform::vbYes);
    dialogs.Answer("Record Successfully Deleted!");
    StatementRecorder sent(*db);
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdNew);
        // The code is set directly after New, with no template loaded, so the statement can only
        // take it from the box.
        w.txtCode->SetText(QString::fromLatin1(c.code));
        ui::Click(w.cmdDelete);
        EXPECT_EQ(w.tabBuild->Tab(), 0);
        EXPECT_FALSE(listed(w).contains(QStringLiteral("XD01")) && QString::fromLatin1(c.code) == "XD01");
    });
    EXPECT_EQ(sent.containing("spRadio_DeleteInterpret"),
              QStringList{QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret 'XR','%1'").arg(c.code)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = "
                                    "'XR' AND Code = '%1'")
                         .arg(c.code)),
              QString::fromLatin1(c.remaining));
    // The total over all sections may fall by one for XD01 and not at all otherwise. This would
    // catch an empty code deleting more than it should.
    const int gone = QString::fromLatin1(c.code) == "XD01" ? 1 : 0;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations").toInt(), total.toInt() - gone);
}

INSTANTIATE_TEST_SUITE_P(Codes, DeleteTable, ::testing::ValuesIn(deleteCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateEditorTest, DeleteAnsweredNoKeepsTheTemplate)
{
    dialogs.Answer("Are you sure to Delete the Coded Result? ", platform::vbNo);
    edit([&](frmInterpretBuild &w) {
        editListed(w, "XD01");
        ui::Click(w.cmdDelete);
        EXPECT_EQ(w.tabBuild->Tab(), 1);
    });
    EXPECT_FALSE(stored("XD01").isEmpty());
}

TEST_F(TemplateEditorTest, CancelAsksOnlyWithACode)
{
    // The same question is answered twice, in this order: No keeps the loaded code, Yes clears it.
    // The third Cancel finds an empty box and has no answer queued.
    dialogs.Answer("Current entry will not be saved! Do you want to continue?", platform::vbNo);
    dialogs.Answer("Current entry will not be saved! Do you want to continue?", platform::vbYes);
    edit([&](frmInterpretBuild &w) {
        editListed(w, "XD01");
        ui::Click(w.cmdCancel);
        EXPECT_EQ(w.txtCode->Text(), "XD01");
        ui::Click(w.cmdCancel);
        EXPECT_EQ(w.txtCode->Text(), "");
        EXPECT_EQ(w.tabBuild->Tab(), 0);
        // An empty code box goes back to the list without a question.
        w.tabBuild->SetTab(1);
        ui::Click(w.cmdCancel);
        EXPECT_EQ(w.tabBuild->Tab(), 0);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(TemplateEditorTest, TheEquipmentIsShownAndTakesNoTyping)
{
    dialogs.Answer(Saved);
    edit([&](frmInterpretBuild &w) {
        editListed(w, "XC01");
        EXPECT_EQ(w.txtEquipment->Text(), "Digital radiography unit 1");
        EXPECT_TRUE(w.txtEquipment->Locked());
        ui::Type(w.txtEquipment, "X");
        EXPECT_EQ(w.txtEquipment->Text(), "Digital radiography unit 1");
        // Saving sends the template back with its equipment, which must come through unchanged
        // although the user cannot type it.
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(
        scalar("SELECT Equipment FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR' AND Code = "
               "'XC01'"),
        "Digital radiography unit 1");
}

} // namespace

namespace {

TEST_F(TemplateEditorTest, WhereTheSectionWantsItAnAdministratorAuthorisesSaveAndDelete)
{
    common::Prog.SetupLoginID = true;
    // A clerk at the workstation; the administrator's code goes on the audit row.
    session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001"));
    common::SetUserSession(session);
    using KESTRA_User::frmUserLogin;
    edit([&](frmInterpretBuild &w) {
        editListed(w, "XD01");
        ui::Focus(w.txtDescription);
        w.txtDescription->SelectAll();
        ui::Type(w.txtDescription, "Hand series");
        // Refused: nothing is written.
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
        // The log-in handler and this answer are set before the click that needs them, and again
        // for each later attempt.
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        // A refused save stays on the editing tab with the typed description, which the authorised
        // save further down stores without typing it again.
        EXPECT_EQ(w.tabBuild->Tab(), 1);
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdDelete);
        EXPECT_EQ(auditRows(), "");
        EXPECT_FALSE(stored("XD01").startsWith("Hand series"));
        // Authorised.
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, "1001");
            ui::Type(login.txtPassword, "admin");
            ui::Click(login.cmdOK);
        });
        dialogs.Answer(Saved);
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(stored("XD01").startsWith("Hand series|"));
    // The row carries 1001, the code typed at the log-in, and not 2001 of the session. There is
    // just one row, so the refused attempts left none.
    EXPECT_EQ(auditRows(), "1001|XRAY|SAVE EDITED INTERPRETATION");
}

} // namespace
