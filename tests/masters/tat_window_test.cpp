// The turnaround targets as an administrator keeps them: an exam found by
// its code, its targets typed and saved, and read back from the table and
// from the window.
#include "support/program_fixture.h"

#include "common/state.h"
#include "components/logindialog.h"
#include "lookups/codesearch_component.h"
#include "masters/frmbuildtat.h"

using common::Prog;

namespace {

class TatWindow : public ProgramTest {
protected:
    TatWindow()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentSectionForm = "XRAY";
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        exec("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description) VALUES ('XR001', 'Chest PA'), "
             "('XR002', 'Skull APL')");
    }
    // The window as the menu opens it, used by `user`.
    void open(std::function<void(frmBuildTAT &)> user)
    {
        dialogs.OnShow<frmBuildTAT>(user);
        frmBuildTAT::Default().Show(platform::vbModal);
    }
    static void find(frmBuildTAT &w, const QString &code)
    {
        w.txtExamID->SetText(QString());
        ui::Type(w.txtExamID, code);
        ui::Press(w.txtExamID, platform::vbKeyReturn);
    }
    static void typeInto(platform::TextBox *box, const QString &text)
    {
        box->SetText(QString());
        ui::Type(box, text);
    }
    // InHours|InMinutes|OutHours|OutMinutes|Active|EmployeeID of the exam.
    QString stored(const QString &code)
    {
        return scalar("SELECT InHours + '|' + InMinutes + '|' + OutHours + '|' + OutMinutes + '|' + Active + "
                      "'|' + EmployeeID FROM RADIOLOGY..tbBuildTAT WHERE revenueid = 'XR' AND itemid = '" +
                      code + "'");
    }
    static QString shown(frmBuildTAT &w)
    {
        return QStringList{w.txtExamID->Text(),    w.txtExam->Text(),     w.txtInHours->Text(),
                           w.txtInMinutes->Text(), w.txtOutHours->Text(), w.txtOutMinutes->Text()}
            .join('|');
    }
};

} // namespace

TEST_F(TatWindow, TargetsTypedAndSavedAreStoredAndShownAgain)
{
    open([&](frmBuildTAT &w) {
        EXPECT_EQ(w.chkStatus->Value(), 1);
        find(w, "XR001");
        EXPECT_EQ(shown(w), "XR001|Chest PA|0|0|0|0"); // nothing stored yet
        typeInto(w.txtInHours, "4");
        typeInto(w.txtInMinutes, "30");
        typeInto(w.txtOutHours, "1");
        typeInto(w.txtOutMinutes, "05");
        dialogs.Answer("Record has been successfully saved. Press OK to continue.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(stored("XR001"), "4|30|1|05|1|E001");
        // The window is ready for the next exam; Active keeps its tick.
        EXPECT_EQ(shown(w), "||0|0|0|0");
        EXPECT_EQ(w.chkStatus->Value(), 1);

        // Saved again inactive with new targets: the exam's one row changes.
        find(w, "XR001");
        EXPECT_EQ(shown(w), "XR001|Chest PA|4|30|1|05");
        typeInto(w.txtOutMinutes, "45");
        ui::Click(w.chkStatus);
        dialogs.Answer("Record has been successfully saved.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(stored("XR001"), "4|30|1|45|0|E001");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbBuildTAT"), "1");

        // A search that picks nothing brings back the exam picked last.
        find(w, "NOSUCH");
        EXPECT_EQ(shown(w), "XR001|Chest PA|4|30|1|45");
        ui::Press(w.txtExamID, platform::vbKeyEscape);
        EXPECT_FALSE(w.IsLoaded());
    });
}

TEST_F(TatWindow, TheTargetBoxesTakeDigitsOnly)
{
    struct Case {
        const char *name, *typed, *kept;
    } cases[] = {
        {"digits", "12", "12"}, {"a letter", "1a2", "12"}, {"a point", "2.5", "25"},
        {"a minus", "-3", "3"}, {"blanks", " 4 ", "4"},
    };
    open([&](frmBuildTAT &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            typeInto(w.txtInHours, QString::fromLatin1(c.typed));
            EXPECT_EQ(w.txtInHours->Text(), c.kept);
        }
        // A minute box holds two characters.
        typeInto(w.txtOutMinutes, "123");
        EXPECT_EQ(w.txtOutMinutes->Text(), "12");
        // Enter in a target box moves on as Tab does.
        ui::Focus(w.txtInHours);
        ui::Press(w.txtInHours, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtInMinutes->hasFocus());
        w.Unload();
    });
}

TEST_F(TatWindow, RefusedSavesStoreNothing)
{
    struct Case {
        const char *name;
        std::function<void(frmBuildTAT &)> enter;
        const char *message;
    } cases[] = {
        {"no exam code", [](frmBuildTAT &w) { w.txtExamID->SetText(""); }, "No Data to be saved!"},
        // A pasted text goes round the key filter.
        {"letters pasted in the complicated hours",
         [](frmBuildTAT &w) {
             find(w, "XR002");
             w.txtInHours->SetText("2h");
         },
         "The Complicated hours must be a whole number; nothing was saved."},
        {"a sign pasted in the uncomplicated minutes",
         [](frmBuildTAT &w) {
             find(w, "XR002");
             w.txtOutMinutes->SetText("-5");
         },
         "The Uncomplicated minutes must be a whole number; nothing was saved."},
    };
    open([&](frmBuildTAT &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            c.enter(w);
            dialogs.Answer(QString::fromLatin1(c.message));
            ui::Click(w.cmdSave);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbBuildTAT"), "0");
        }
        // The administrator's log-in refused: nothing stored, no further word.
        Prog.SetupLoginID = true;
        find(w, "XR002");
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbBuildTAT"), "0");
        w.Unload();
    });
}

TEST_F(TatWindow, AnApostropheInTheCodeIsStoredAsTyped)
{
    open([&](frmBuildTAT &w) {
        w.txtExamID->SetText("XR'9");
        typeInto(w.txtInHours, "3");
        dialogs.Answer("Record has been successfully saved.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(scalar("SELECT InHours + '|' + ISNULL(InMinutes, 'null') FROM RADIOLOGY..tbBuildTAT "
                         "WHERE itemid = 'XR''9'"),
                  "3|"); // an empty box is stored as an empty text
        w.Unload();
    });
}
