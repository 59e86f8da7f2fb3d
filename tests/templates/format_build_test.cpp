// The result form formats window: the panel's modes, giving an exam a
// format (which decides where the worklist opens its results), the formats
// of another section refused, and new and changed formats with their
// audit remarks.
#include "format_fixture.h"

#include "templates/frmbuildformformats.h"
#include "templates/frmsearchformformats.h"

#include "components/logindialog.h"
#include "lookups/clsloadexam.h"
#include "platform/forms/keys.h"

namespace {

class BuildFormatsTest : public FormatTest {
protected:
    frmBuildFormFormats &open() { return ui::Open<frmBuildFormFormats>(); }
    void enter(platform::TextBox *box, const QString &text)
    {
        box->SetText(QString());
        ui::Type(box, text);
        ui::Press(box, platform::vbKeyReturn);
    }
    // The row of the format list that shows the code.
    int rowOf(frmBuildFormFormats &w, const QString &code)
    {
        for (int r = 1; r < w.grdExam->Rows(); ++r)
            if (w.grdExam->TextMatrix(r, 2) == code) return r;
        return -1;
    }
};

struct PanelState {
    bool shown, frame, codeBox, add, save2, update;
};

void expectPanel(frmBuildFormFormats &w, const PanelState &s)
{
    EXPECT_EQ(w.fmeAdd->Visible(), s.shown);
    EXPECT_EQ(w.fraAddFormat->Enabled(), s.frame);
    EXPECT_EQ(w.txtNewFormatID->isEnabledTo(w.fraAddFormat.get()), s.codeBox);
    EXPECT_EQ(w.cmdAdd->Enabled(), s.add);
    EXPECT_EQ(w.cmdSave2->Enabled(), s.save2);
    EXPECT_EQ(w.cmdUpdate->isVisibleTo(w.fmeAdd.get()), s.update);
}

TEST_F(BuildFormatsTest, ThePanelModesFollowTheTable)
{
    frmBuildFormFormats &w = open();
    struct Step {
        const char *name;
        std::function<void()> action;
        PanelState state;
    };
    const Step steps[] = {
        {"design state", [] {}, {false, true, true, true, true, false}},
        {"F10 shows it as it was",
         [&] { ui::Press(w.txtExamID, platform::vbKeyF10); },
         {true, true, true, true, true, false}},
        {"New Format: browse", [&] { ui::Click(w.cmdView); }, {true, false, true, true, false, false}},
        {"Add", [&] { ui::Click(w.cmdAdd); }, {true, true, true, false, true, false}},
        {"a listed format: edit",
         [&] { ui::ClickCell(w.grdExam, rowOf(w, "XROLD"), 3); },
         {true, true, false, false, true, true}},
        {"Cancel hides it", [&] { ui::Click(w.cmdCancel); }, {false, true, false, false, true, true}},
        {"F10 again: as it was left",
         [&] { ui::Press(w.txtFormatID, platform::vbKeyF10); },
         {true, true, false, false, true, true}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.action();
        expectPanel(w, s.state);
    }
    // The inactive format's row unticks Active; Add had cleared and ticked.
    EXPECT_EQ(w.txtNewFormatID->Text(), "XROLD");
    EXPECT_EQ(w.txtNewFormat->Text(), "Plain film form (old)");
    EXPECT_EQ(w.chkActive->Value(), 0);
    ui::ClickCell(w.grdExam, rowOf(w, "XRBONE"), 3);
    EXPECT_EQ(w.chkActive->Value(), 1);
    // Both sections' formats are not mixed: the list is the section's own.
    EXPECT_EQ(rowOf(w, "USTHY"), -1);

    // A new opening starts from the design state.
    w.Unload();
    frmBuildFormFormats &again = open();
    expectPanel(again, {false, true, true, true, true, false});
    EXPECT_TRUE(remarks().contains("Open BUILD FILE: Result Form Formats; "));
    EXPECT_TRUE(
        remarks().contains("Cancel BUILD FILE: Result Form Formats; Exit BUILD FILE: Result Form Formats; "));
}

TEST_F(BuildFormatsTest, AnAssignedFormatSendsTheExamToTheFormattedResultWindow)
{
    frmBuildFormFormats &w = open();
    enter(w.txtExamID, "XR005");
    EXPECT_EQ(w.txtExam->Text(), "Hand AP/Oblique");
    EXPECT_EQ(w.txtFormatID->Text(), ""); // it has none yet
    dialogs.OnShow<frmSearchFormFormats>([](frmSearchFormFormats &list) {
        ui::ClickCell(list.grdDispWindow, 2, 3);
        ui::Click(list.cmdSelect);
    });
    ui::Press(w.txtFormatID, platform::vbKeyReturn);
    EXPECT_EQ(w.txtFormatID->Text(), "XRCHEST");
    EXPECT_EQ(w.txtFormat->Text(), "Chest screening form");
    dialogs.Answer("Record Saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(dialogs.Messages().back().title, "Message");

    // What the worklist reads when it opens the exam's result.
    lookups::SharedLoadExam().LoadExam_OtherDEtails(QStringLiteral("XR005"), QStringLiteral("XR"));
    EXPECT_EQ(lookups::SharedLoadExam().ResultCode, "XRCHEST");
    // The exam's format reads back at the next search.
    w.txtFormatID->SetText(QString());
    ui::Click(w.cmdSearch);
    EXPECT_EQ(w.txtFormatID->Text(), "XRCHEST");
}

TEST_F(BuildFormatsTest, AFormatOfAnotherSectionOrNoExamIsRefusedAndNothingChanges)
{
    frmBuildFormFormats &w = open();
    enter(w.txtExamID, "XR007");
    EXPECT_EQ(w.txtFormatID->Text(), "XRBONE");
    w.txtFormatID->SetText(QStringLiteral("USTHY"));
    dialogs.Answer("USTHY is not a format of section XR");
    ui::Click(w.cmdSave);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);

    // An exam box emptied by hand sends no exam: refused, not "Record Saved.".
    w.txtExamID->SetText(QString());
    w.txtFormatID->SetText(QStringLiteral("XRCHEST"));
    dialogs.Answer("No exam was given");
    ui::Click(w.cmdSave);
    EXPECT_EQ(
        rowsOf("SELECT ItemID, FormType FROM RADIOLOGY..tbBillExamListing WHERE ISNULL(FormType, '') <> '' "
               "ORDER BY ItemID"),
        "CT005|CTSPINE;US004|USTHY;XR006|XRBONE;XR007|XRBONE");
}

TEST_F(BuildFormatsTest, EnterClearsAMissingFormatWhileTheButtonKeepsIt)
{
    frmBuildFormFormats &w = open();
    // A search that finds nothing keeps the boxes empty while none was found.
    enter(w.txtExamID, "ZZZ");
    EXPECT_EQ(w.txtExamID->Text(), "");
    enter(w.txtExamID, "XR007");
    EXPECT_EQ(w.txtFormatID->Text(), "XRBONE");
    w.txtExamID->SetText(QStringLiteral("XR005"));
    ui::Click(w.cmdSearch);
    EXPECT_EQ(w.txtExam->Text(), "Hand AP/Oblique");
    EXPECT_EQ(w.txtFormatID->Text(), "XRBONE"); // "..." leaves it
    enter(w.txtExamID, "XR005");
    EXPECT_EQ(w.txtFormatID->Text(), ""); // Enter empties it
    // A search that finds nothing puts the exam found last back.
    enter(w.txtExamID, "ZZZ");
    EXPECT_EQ(w.txtExamID->Text(), "XR005");
    EXPECT_EQ(w.txtExam->Text(), "Hand AP/Oblique");
}

TEST_F(BuildFormatsTest, NewAndChangedFormatsAreOneRowEachWithTheirRemarks)
{
    frmBuildFormFormats &w = open();
    ui::Click(w.cmdView);
    ui::Click(w.cmdAdd);
    // A code another section uses is taken.
    ui::Type(w.txtNewFormatID, "USTHY");
    ui::Type(w.txtNewFormat, "Thyroid again");
    dialogs.Answer("Format Already Exist.");
    ui::Click(w.cmdSave2);
    EXPECT_EQ(dialogs.Messages().back().title, "MESSAGE");
    EXPECT_EQ(scalar("SELECT FormDescription FROM RADIOLOGY..tbRadioFormFormats WHERE FormType = 'USTHY'"),
              "Thyroid measurements form");

    w.txtNewFormatID->SetText(QStringLiteral("XRKNEE"));
    w.txtNewFormat->SetText(QStringLiteral("Knee O'Brien form"));
    dialogs.Answer("Saving Completed.");
    ui::Click(w.cmdSave2);
    EXPECT_EQ(rowsOf("SELECT FormDescription, Active, DepartmentID FROM RADIOLOGY..tbRadioFormFormats WHERE "
                     "FormType = 'XRKNEE'"),
              "Knee O'Brien form|1|XR");
    EXPECT_TRUE(remarks().contains("Click Save new format: Knee O'Brien form; "));
    expectPanel(w, {true, false, true, true, false, false});
    ASSERT_GT(rowOf(w, "XRKNEE"), 0);

    // Changing a format changes its one row.
    ui::ClickCell(w.grdExam, rowOf(w, "XRCHEST"), 3);
    w.txtNewFormat->SetText(QStringLiteral("  Chest PA form  "));
    ui::Click(w.chkActive); // untick
    dialogs.Answer("Saving Completed.");
    ui::Click(w.cmdUpdate);
    EXPECT_EQ(rowsOf("SELECT FormType, FormDescription, Active FROM RADIOLOGY..tbRadioFormFormats WHERE "
                     "FormDescription LIKE 'Chest%'"),
              "XRCHEST|Chest PA form|0");
    EXPECT_TRUE(remarks().contains("Click Update format: Chest PA form; "));
    // Browse mode leaves the code box as edit mode left it.
    expectPanel(w, {true, false, false, true, false, false});
    EXPECT_EQ(w.txtNewFormatID->Text(), "");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace

namespace {

TEST_F(BuildFormatsTest, ARefusedAdministratorLogInWritesNothing)
{
    common::Prog.SetupLoginID = true;
    using KESTRA_User::frmUserLogin;
    frmBuildFormFormats &w = open();
    ui::Click(w.cmdView);
    ui::Click(w.cmdAdd);
    ui::Type(w.txtNewFormatID, "XRHIP");
    ui::Type(w.txtNewFormat, "Hip form");
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
    dialogs.Answer("Access denied!");
    ui::Click(w.cmdSave2);
    EXPECT_EQ(w.txtNewFormatID->Text(), "XRHIP"); // the entry stays

    ui::ClickCell(w.grdExam, rowOf(w, "XRCHEST"), 3);
    w.txtNewFormat->SetText(QStringLiteral("Changed"));
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
    dialogs.Answer("Access denied!");
    ui::Click(w.cmdUpdate);

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFormFormats WHERE FormType = 'XRHIP' OR "
                     "FormDescription = 'Changed'"),
              "0");
    EXPECT_FALSE(remarks().contains("Click Save new format"));
    EXPECT_FALSE(remarks().contains("Click Update format"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
