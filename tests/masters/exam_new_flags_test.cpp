// A new exam saved from the exam master with its quantity open, a maximum
// and the supply flag ticked keeps all three under the code the save
// issues, on the embedded server and on the department server: the window's
// statements after the save still name the exam "NEW".
#include "exam_either_server_fixture.h"

namespace {

class NewExamFlags : public ExamMasterOnEitherServerTest {};

TEST_P(NewExamFlags, AreStoredUnderTheIssuedCode)
{
    frmExamBuild &w = open();
    beginNewExam(w, "Wrist Scaphoid Series");
    if (HasFatalFailure()) return;
    ui::Click(w.chkQuantity);
    ASSERT_EQ(w.chkQuantity->Value(), 1);
    ASSERT_TRUE(w.txtMaxQty->Enabled());
    retype(w.txtMaxQty, "5");
    ui::Click(w.chkIsSupply);
    ASSERT_EQ(w.chkIsSupply->Value(), 1);
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);

    // The section's first free code after the demo's exams.
    const QString code = stored("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' "
                                "AND Description = 'Wrist Scaphoid Series'");
    ASSERT_TRUE(code.startsWith("XR")) << code.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT OpenQuantity FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = "
                                    "'XR' AND ItemID = '%1'")
                         .arg(code)),
              "1");
    EXPECT_EQ(stored(QStringLiteral("SELECT OpenQuantity, MaxQty, isSupply FROM BUILD_FILE..tbCoXrayExam "
                                    "WHERE XrayExamID = '%1'")
                         .arg(code)),
              "1|5|1");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'NEW'"), "0");

    // Opened again, the window shows what the administrator ticked.
    edit(w, QString(), code);
    EXPECT_EQ(w.chkQuantity->Value(), 1);
    EXPECT_EQ(w.txtMaxQty->Text(), "5");
    EXPECT_EQ(w.chkIsSupply->Value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, NewExamFlags, EitherServer(), ServerName);

} // namespace
