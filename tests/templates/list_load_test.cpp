// The list and its search, and one template loaded into the editor: the
// stored line breaks taken out of the text, the sex and classification
// chosen from the stored values, the equipment shown.
#include "template_fixture.h"

#include "platform/forms/keys.h"

#include <QApplication>

namespace {

TEST_F(TemplateEditorTest, OpensOnTheSectionsList)
{
    edit([&](frmInterpretBuild &w) {
        EXPECT_EQ(w.Label6->Caption(), common::Prog.CurrentSectionName + " Interpretation Maintenance");
        EXPECT_EQ(w.tabBuild->Tab(), 0);
        const QStringList codes = listed(w);
        EXPECT_TRUE(codes.contains("XC01"));
        EXPECT_TRUE(codes.contains("XD01"));
        // The expected number is counted in the table itself, so templates added to the demo data
        // do not break the test.
        EXPECT_EQ(
            codes.size(),
            scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR'").toInt());
        // In whole pixels on the screen.
        EXPECT_NEAR(w.grdTable->ColWidth(1), 1000, 20);
        EXPECT_NEAR(w.grdTable->ColWidth(2), 5500, 20);
    });
}

TEST_F(TemplateEditorTest, TheSearchReloadsOnTypedKeysOnly)
{
    edit([&](frmInterpretBuild &w) {
        // Created with the window already at hand, so statements sent before this point are not
        // counted.
        StatementRecorder sent(*db);
        ui::Type(w.txtSearch, "xd");
        EXPECT_EQ(w.txtSearch->Text(), "XD");
        // One reload for each typed letter: first for X, then for XD.
        EXPECT_EQ(sent.containing("spRadio_ViewInterpretation").size(), 2);
        EXPECT_EQ(sent.last(), "RADIOLOGY..spRadio_ViewInterpretation 'XR','XD','',''");
        EXPECT_EQ(listed(w), (QStringList{"XD01", "XD02"}));
        // The Delete key changes the box without a typed key: no reload.
        w.txtSearch->lineEdit()->setCursorPosition(1);
        // The cursor stands between the two letters, so Delete takes the D away and leaves X.
        ui::Press(w.txtSearch, platform::vbKeyDelete);
        EXPECT_EQ(w.txtSearch->Text(), "X");
        // Still the two reloads of the typed letters, although the text in the box has changed
        // since.
        EXPECT_EQ(sent.containing("spRadio_ViewInterpretation").size(), 2);
        // A search that matches nothing shows no template.
        ui::Type(w.txtSearch, "QQQ");
        EXPECT_TRUE(listed(w).isEmpty());
        // An apostrophe is searched for, not an error.
        ui::Type(w.txtSearch, "'");
        EXPECT_TRUE(listed(w).isEmpty());
    });
    // Checked after edit has returned, so it covers everything done in the window, the search for
    // an apostrophe included.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TemplateEditorTest, EnterAndTheUpArrowMoveBetweenSearchAndList)
{
    edit([&](frmInterpretBuild &w) {
        ui::Type(w.txtSearch, "XD");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.grdTable));
        // Enter lands on the first template. From that row the up arrow has no template left to
        // move to, so it goes back to the search box.
        EXPECT_EQ(w.grdTable->Row(), 1);
        ui::Press(w.grdTable, platform::vbKeyUp);
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtSearch));
        ui::Focus(w.grdTable);
        // The search for XD lists XD01 and XD02 in that order, so row 2 is XD02, the code expected
        // in the editor.
        w.grdTable->SetRow(2);
        ui::Press(w.grdTable, platform::vbKeyReturn);
        EXPECT_EQ(w.EntryMode, "EDIT");
        EXPECT_EQ(w.txtCode->Text(), "XD02");
        EXPECT_EQ(w.tabBuild->Tab(), 1);
    });
}

TEST_F(TemplateEditorTest, LoadingTakesOutTheStoredLineBreaksAndReadsTheChoices)
{
    // A 236 with a line feed after it is a stored break; alone, each stays.
    exec(QStringLiteral(
             "INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, SectionID, "
             "Interpretation, Normal, ExamCode, Gender, RadCode, Equipment) VALUES ('XL01', 'XR', "
             "'Stored breaks', 'XR', %1, '1', 'XR001', 'm', 'D001', 'Unit 2')")
             .arg(platform::SqlLiteral(QStringLiteral("{\\rtf1\\ansi A\u00EC\nB C\u00ECD\\par}"))));
    edit([&](frmInterpretBuild &w) {
        editListed(w, "XL01");
        // A, 236, line feed, B is read as AB, while the 236 between C and D has no line feed after
        // it and stays. RTF itself ignores a bare line feed, so had the 236 been left in, it would
        // show between A and B.
        EXPECT_EQ(w.txtInterpretation->Text().trimmed(), QStringLiteral("AB C\u00ECD"));
        EXPECT_FALSE(w.txtInterpretation->TextRTF().contains(QStringLiteral("\u00EC\n")));
        EXPECT_EQ(w.txtDescription->Text(), "Stored breaks");
        EXPECT_EQ(w.txtSectionID->Text(), "XR");
        EXPECT_EQ(w.txtExamID->Text(), "XR001");
        // The row stores only the codes of the exam and the radiologist, so a filled name shows
        // that it was looked up. The names themselves are not compared, which leaves the demo data
        // free to change them.
        EXPECT_FALSE(w.txtExamName->Text().isEmpty());
        EXPECT_EQ(w.txtRadioID->Text(), "D001");
        EXPECT_FALSE(w.txtRadio->Text().isEmpty());
        // Gender "m" is no "M": No Data.
        EXPECT_TRUE(w.optNoData->Value());
        EXPECT_FALSE(w.optMale->Value());
        // Normal is stored as '1' and selects the option with index 0.
        EXPECT_TRUE(w.optClassification(0)->Value());
        EXPECT_EQ(w.txtEquipment->Text(), "Unit 2");
    });
}

TEST_F(TemplateEditorTest, ATemplateGoneMeanwhileIsToldAndTheListReloaded)
{
    // Queued before the window opens, because the message comes up while edit is still running.
    dialogs.Answer("Sorry, the interpretation you selected cannot be found.");
    edit([&](frmInterpretBuild &w) {
        // Deleted behind the window's back once the list is loaded, so XD02 can still be picked
        // there though its row is gone.
        exec("DELETE FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR' AND Code = 'XD02'");
        editListed(w, "XD02");
        EXPECT_FALSE(listed(w).contains("XD02"));
        // The window stays on the list and the code box stays empty: a failed load leaves nothing
        // half filled in the editor.
        EXPECT_EQ(w.tabBuild->Tab(), 0);
        EXPECT_EQ(w.txtCode->Text(), "");
    });
    // Nothing pending means that the queued answer was used, so the message really was shown.
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(TemplateEditorTest, ANewTemplateStartsWithNEWAndEmptyFields)
{
    edit([&](frmInterpretBuild &w) {
        // A template is loaded first, so that the empty fields below prove that New clears them
        // and not merely that they were never filled.
        editListed(w, "XC01");
        ui::Click(w.cmdNew);
        EXPECT_EQ(w.EntryMode, "NEW");
        EXPECT_EQ(w.txtCode->Text(), "NEW");
        for (platform::TextBox *box : {w.txtDescription.get(), w.txtExamID.get(), w.txtRadioID.get(),
                                       w.txtEquipment.get(), w.txtSectionID.get()})
            EXPECT_EQ(box->Text(), "") << box->Name().toStdString();
        // A new template has none of the three chosen, unlike a loaded one whose stored gender is
        // not recognised, which gets No Data.
        EXPECT_FALSE(w.optMale->Value() || w.optFemale->Value() || w.optNoData->Value());
        EXPECT_EQ(w.txtInterpretation->Text(), "");
        // An empty text cannot be saved.
        EXPECT_FALSE(w.cmdSave->isEnabled());
        // One letter is enough to enable Save, even with the description and the other fields
        // still empty.
        ui::Type(w.txtInterpretation, "x");
        EXPECT_TRUE(w.cmdSave->isEnabled());
    });
}

TEST_F(TemplateEditorTest, TheToolbarIsTheEditorsWithoutAPicture)
{
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdNew);
        ui::Type(w.txtInterpretation, "plain");
        w.txtInterpretation->SetSelStart(0);
        // Five characters from position 0 select the whole word "plain", which the formatting
        // buttons then act on.
        w.txtInterpretation->SetSelLength(5);
        w.tbrFormatting->PressButton(QStringLiteral("Bold"));
        EXPECT_EQ(w.txtInterpretation->SelBold(), std::optional<bool>(true));
        EXPECT_TRUE(w.tbrFormatting->ButtonValue(QStringLiteral("Bold")));
        w.tbrFormatting->PressButton(QStringLiteral("Uppercase"));
        EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "PLAIN");
        // The whole RTF is compared because an inserted picture need not show in the plain text.
        const QString before = w.txtInterpretation->TextRTF();
        w.tbrFormatting->PressButton(QStringLiteral("Image"));
        EXPECT_EQ(w.txtInterpretation->TextRTF(), before);
        EXPECT_EQ(w.lblPageNum->Caption(), "1");
    });
    // No file was asked for either, so the Image button did not get as far as choosing a picture.
    EXPECT_TRUE(dialogs.FileRequests().empty());
}

} // namespace
