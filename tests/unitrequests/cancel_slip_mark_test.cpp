// The marking of a whole charge slip fails after every one of its lines is
// cancelled and stored: the clerk is told in words that the lines are
// cancelled and that Proceed again finishes the slip, and Proceed again
// marks the slip without sending any line a second time.
#include "cancel_fixture.h"

namespace {

class CancelSlipMark : public CancelTest {};

TEST_F(CancelSlipMark, AFailedMarkingOfTheSlipSaysTheLinesAreCancelledAndProceedFinishesIt)
{
    Prog().SetupCancelRequestBy = true;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    addExam("R2", "C7X", "100001", "XR004", "Lumbosacral Spine", "715");
    addDoctor("R3", "C7X", "100001", "D004", "150");
    frmCancellation &w = open("C7X");
    ASSERT_EQ(w.ExamRowCount, 3);
    ui::Type(w.txtReason, "Wrong patient");
    db->SetStatementHook([](const QString &sql) {
        if (sql.startsWith("update Radiology..tbXRRequest set swfin = 'C' where RefNum"))
            throw platform::DbError(1205, "The X-ray requests are locked.", sql);
    });
    const QString said =
        "Every line of charge slip C7X is cancelled, but the slip itself could not be marked "
        "cancelled:\n\nAnother workstation was saving at the same moment, and the server could not let both "
        "saves through: nothing of this save was kept. Please save it again.\n\nPress Proceed Cancel again "
        "to "
        "finish "
        "the slip; no line is cancelled a second time.";
    dialogs.Answer(said);
    ui::Click(w.cmdSave);
    db->SetStatementHook({});
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(dialogs.Messages().back().text.contains("Run-time error"));
    // Every line is cancelled and stored: 385.00, 715.00 and 150.00 less as
    // much; one revoke record for each exam.
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(mark("R1") + mark("R2") + mark("R3"), "CCC");
    EXPECT_EQ(billLeft("C7X", "XR001") + "|" + billLeft("C7X", "XR004") + "|" + billLeft("C7X", "D004"),
              "0|0|0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioRevokeCharges"), "2");

    // Proceed again: the slip is marked, no line is sent again.
    QStringList sent;
    db->SetStatementHook([&](const QString &sql) { sent << sql; });
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    db->SetStatementHook({});
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(sent.filter("update Radiology..tbXRRequest set swfin = 'C' where RefNum = 'C7X'").size(), 1);
    for (const char *line : {"spRadio_InCancellation3", "spRadio_SaveRevokeCharges", "spRadio_DoctorCharge1",
                             "spRadio_CancelRequestOnly"})
        EXPECT_EQ(sent.filter(line).size(), 0) << line;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C7X' AND Amount < 0"),
              "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioRevokeCharges"), "2");
}

} // namespace
