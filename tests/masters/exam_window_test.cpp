// The exam master's list and entry pages as the user moves between them:
// the department buttons, an exam gone from the master since the list was
// read, Cancel Entry's question, the stored isSupply flag and the build
// types' sets.
#include "exam_fixture.h"

#include "platform/forms/keys.h"

namespace {

TEST_F(ExamMasterTest, ADepartmentButtonListsThatSectionsExams)
{
    common::Prog.SetupUnifiedSections = true;
    frmExamBuild &w = open();
    int ct = -1;
    for (int i = 1; i <= 11; ++i)
        if (w.optDepartment(i)->Visible() && w.optDepartment(i)->Tag == "CT") ct = i;
    ASSERT_GT(ct, 0);
    EXPECT_GT(rowOf(w, "XR001"), 0);
    ui::Click(w.optDepartment(ct));
    EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
    EXPECT_EQ(rowOf(w, "XR001"), -1);
    EXPECT_GT(rowOf(w, "CT002"), 0);
}

TEST_F(ExamMasterTest, AnExamRemovedSinceTheListWasReadIsNotOpened)
{
    frmExamBuild &w = open();
    ui::Type(w.txtSearch, "SKULL");
    ASSERT_GT(rowOf(w, "XR003"), 0);
    db->Execute("DELETE FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR003'");
    ui::ClickCell(w.grdTable.get(), rowOf(w, "XR003"), 2);
    dialogs.Answer("Sorry, the exam you entered cannot be found.");
    ui::Click(w.cmdEdit);
    EXPECT_EQ(w.txtExamID->Text(), "");
    EXPECT_EQ(rowOf(w, "XR003"), -1); // the list was read again
}

TEST_F(ExamMasterTest, CancelEntryAsksBeforeDroppingAnOpenExam)
{
    frmExamBuild &w = open();
    edit(w, "CHEST PA", "XR001");
    retype(w.txtExam, "Chest PA (typed)");
    dialogs.Answer("Current entry will not be saved! Do you want to continue?", platform::vbNo);
    ui::Click(w.cmdCancel);
    EXPECT_EQ(w.txtExam->Text(), "Chest PA (typed)");
    EXPECT_EQ(w.tabBuild->Tab(), 1);
    dialogs.Answer("Current entry will not be saved!", platform::vbYes);
    ui::Click(w.cmdCancel);
    EXPECT_EQ(w.txtExamID->Text(), "");
    EXPECT_EQ(w.tabBuild->Tab(), 0);
    // With nothing open there is nothing to ask.
    ui::Click(w.cmdCancel);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Esc leaves the window.
    ui::Press(w.txtSearch, platform::vbKeyEscape);
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(rows::loginRemarks(*db, "1001")
                    .contains("Click Edit; Click Cancel; Click Cancel; Click Cancel; "
                              "Exit Exam Build Form; "));
}

TEST_F(ExamMasterTest, AnOpenedExamShowsItsStoredFlagsAndEachSetFromTheDatabase)
{
    db->Execute("UPDATE BUILD_FILE..tbCoXrayExam SET isSupply = '1' WHERE XrayExamID = 'XR003'");
    db->Execute("UPDATE RADIOLOGY..tbBillExamListing SET HMORateB = NULL WHERE ItemID = 'XR003'");
    frmExamBuild &w = open();
    edit(w, "SKULL", "XR003");
    EXPECT_EQ(w.chkIsSupply->Value(), 1);
    EXPECT_EQ(w.chkQuantity->Value(), 1);
    retype(w.txtRateA, "1");
    struct Case {
        int option;
        const char *a, *b;
        bool percentage;
    };
    const Case cases[] = {{2, "504", "0", false},
                          {3, "57.6", "63.36", false},
                          {0, "480", "528", false},
                          {1, "48", "52.8", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        ui::Click(w.optClass(c.option));
        EXPECT_EQ(w.txtRateA->Text(), c.a); // typed amounts are dropped
        EXPECT_EQ(w.txtRateB->Text(), c.b);
        EXPECT_EQ(w.setRFpercentage->isVisibleTo(&w), c.percentage);
    }
    // A second point or a letter is not taken by the percentage box.
    retype(w.RFratepercentage, "1.5.x");
    EXPECT_EQ(w.RFratepercentage->Text(), "1.5");
    w.RFratepercentage->SetText(QString());
    dialogs.Answer("Please enter a valid numeric percentage.");
    ui::Click(w.setRFpercentage);
    EXPECT_FALSE(w.Frame6->isVisibleTo(&w));
    // The boxes of a refused fill are no set of the exam: Save says so.
    dialogs.Answer("The rates could not be loaded");
    ui::Click(w.cmdSave);
    EXPECT_EQ(w.txtExamID->Text(), "XR003");
}

} // namespace

TEST_F(ExamMasterTest, NewAfterAnOpenExamKeepsItsQuantitiesFlagsMachineAndBuildType)
{
    db->Execute("UPDATE BUILD_FILE..tbCoXrayExam SET isSupply = '1', MaxQty = 4 WHERE XrayExamID = 'XR003'");
    frmExamBuild &w = open();
    edit(w, "SKULL", "XR003");
    ASSERT_EQ(w.chkQuantity->Value(), 1);
    ASSERT_EQ(w.txtMaxQty->Text(), "4");
    ui::Choose(w.cmbMachines, "M01-DR room 1");
    ui::Click(w.optClass(2));
    ui::Click(w.chkActive); // cleared
    ui::Click(w.cmdNew);
    EXPECT_EQ(w.tabBuild->Tab(), 1);
    EXPECT_EQ(w.txtExamID->Text(), "NEW");
    EXPECT_TRUE(w.txtExam->hasFocus());
    // What a new exam starts without ...
    for (platform::TextBox *box : {w.txtExam.get(), w.txtSectionID.get(), w.txtSection.get(),
                                   w.txtRateA.get(), w.txtRateN.get(), w.txtFormatID.get()})
        EXPECT_EQ(box->Text(), "") << box->objectName().toStdString();
    EXPECT_EQ(w.chkActive->Value(), 1);
    EXPECT_EQ(w.grdSupplies->Rows(), 2);
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 2), "");
    // ... and what it takes over from the exam before it.
    EXPECT_EQ(w.chkQuantity->Value(), 1);
    EXPECT_EQ(w.txtMaxQty->Text(), "4");
    EXPECT_EQ(w.chkIsSupply->Value(), 1);
    EXPECT_EQ(w.cmbMachines->Text(), "M01-DR room 1");
    EXPECT_TRUE(w.optClass(2)->Value());
}
