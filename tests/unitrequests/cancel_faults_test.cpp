// A cancelled line is whole or absent: a statement that fails, or a
// workstation killed amid the line, leaves it as it was, and the run stops
// there. Each line cancels its own request, and the stand-ins refuse a
// request and code that name no charged line.
#include "cancel_fixture.h"

#include "unitrequests/cancellation.h"
#include "unitrequests/statements.h"

#include "common/stockcard.h"
#include "platform/database/save_runs.h"

#include "support/child_process.h"

namespace {

const char *const FolderVariable = "RAD_TEST_CANCEL_FOLDER";

class CancelFaults : public CancelTest {
protected:
    // A line the server rolls back runs again at once here.
    void SetUp() override
    {
        CancelTest::SetUp();
        platform::SetPauseForTests([](std::chrono::milliseconds) {});
    }
    void TearDown() override
    {
        platform::SetPauseForTests({});
        CancelTest::TearDown();
    }
    // Three lines on one admission's slip: two exams and a doctor's fee.
    void threeLines()
    {
        addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
        addExam("R2", "C7X", "100001", "XR004", "Lumbosacral Spine", "715");
        addDoctor("R3", "C7X", "100001", "D004", "150");
    }
    QString state()
    {
        return QStringList{mark("R1"),
                           mark("R2"),
                           mark("R3"),
                           billLeft("C7X", "XR001"),
                           billLeft("C7X", "XR004"),
                           billLeft("C7X", "D004"),
                           scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioRevokeCharges"),
                           scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRISPatientQueueNo")}
            .join("|");
    }
};

// The last statement of the second line fails (its queue number), at each
// of its runs: the first line stays cancelled, the second and third stay whole, the slip is not
// marked, and the message names the line.
TEST_F(CancelFaults, AFailingLastStatementStopsTheRunAtItsLine)
{
    Prog().SetupCancelRequestBy = true;
    Prog().RisSetting10 = true;
    threeLines();
    exec(
        "INSERT INTO RADIOLOGY..tbRISPatientQueueNo (RefNum, HospNum, QueueNo, RequestNum, RevenueID) VALUES "
        "('C7X', 'H1', '12', 'R1', 'XR')");
    frmCancellation &w = open("C7X");
    ui::Type(w.txtReason, "Wrong patient");
    int queueStatements = 0;
    QStringList sent;
    db->SetStatementHook([&](const QString &sql) {
        sent << sql;
        // The second line's, at every run of it.
        if (sql.contains("delete from Radiology..tbRISPatientQueueNo") && ++queueStatements >= 2)
            throw platform::DbError(1205, "The queue numbers are locked.", sql);
    });
    // A transaction the server rolled back is told in words, not in its text.
    dialogs.Answer("Another workstation was saving at the same moment, and the server could not let both "
                   "saves through: nothing of this save was kept. Please save it again.\n\nLine 2 (XR004 "
                   "Lumbosacral Spine) was not cancelled.");
    ui::Click(w.cmdSave);
    db->SetStatementHook({});
    // The queue-number statement is the line's last; after it the line's
    // request is only read again (was it cancelled elsewhere meanwhile?).
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.last(), unitrequests::sql::RequestCancelMark("R2"));
    ASSERT_TRUE(sent.at(sent.size() - 2).contains("tbRISPatientQueueNo"));
    EXPECT_EQ(state(), "C|X|X|0|715|150|1|0");
    for (const QString &sql : sent)
        EXPECT_FALSE(sql.startsWith("update Radiology..tbXRRequest")) << sql.toStdString();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(dialogs.MessageTexts().contains("Record Successfully Cancelled."));
    EXPECT_EQ(Prog().CancelRefNum, "C7X");
}

// After a run stopped at its second line, the clerk presses Proceed again:
// the first line, cancelled already, is not sent a second time; the second
// and third are cancelled, the slip is marked and the window closes.
TEST_F(CancelFaults, ASecondProceedGoesOnWithTheLinesNotYetCancelled)
{
    Prog().SetupCancelRequestBy = true;
    Prog().RisSetting10 = true;
    threeLines();
    exec(
        "INSERT INTO RADIOLOGY..tbRISPatientQueueNo (RefNum, HospNum, QueueNo, RequestNum, RevenueID) VALUES "
        "('C7X', 'H1', '12', 'R1', 'XR')");
    frmCancellation &w = open("C7X");
    ui::Type(w.txtReason, "Wrong patient");
    int queueStatements = 0;
    db->SetStatementHook([&](const QString &sql) {
        // The second line's, at every run of it.
        if (sql.contains("delete from Radiology..tbRISPatientQueueNo") && ++queueStatements >= 2)
            throw platform::DbError(1205, "The queue numbers are locked.", sql);
    });
    // A transaction the server rolled back is told in words, not in its text.
    dialogs.Answer("Another workstation was saving at the same moment, and the server could not let both "
                   "saves through: nothing of this save was kept. Please save it again.\n\nLine 2 (XR004 "
                   "Lumbosacral Spine) was not cancelled.");
    ui::Click(w.cmdSave);
    // Line 1 done (385.00 - 385.00 = 0 left), lines 2 and 3 whole.
    ASSERT_EQ(state(), "C|X|X|0|715|150|1|0");
    ASSERT_TRUE(w.IsLoaded());
    // The clerk sees which line is done.
    EXPECT_TRUE(w.LinePosted(1));
    EXPECT_FALSE(w.LinePosted(2));
    EXPECT_EQ(w.grdExams->CellForeColor(1, frmCancellation::ColCode), 0x808080);

    // The lock is gone; Proceed again.
    QStringList sent;
    db->SetStatementHook([&](const QString &sql) { sent << sql; });
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    db->SetStatementHook({});
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Nothing of line 1 (XR001, request R1) goes again: one reversal and one
    // revoke record, line 2's.
    for (const QString &sql : sent)
        EXPECT_FALSE(sql.contains("'XR001'")) << sql.toStdString();
    EXPECT_EQ(sent.filter("spRadio_InCancellation3").size(), 1);
    EXPECT_EQ(sent.filter("spRadio_SaveRevokeCharges 'XR','R2'").size(), 1);
    EXPECT_EQ(sent.filter("spRadio_SaveRevokeCharges").size(), 1);
    // Every line cancelled once: 715.00 - 715.00 = 0 and 150.00 - 150.00 = 0
    // left; one revoke record per exam (R1, R2), none for the doctor's fee.
    EXPECT_EQ(state(), "C|C|C|0|0|0|2|0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C7X' AND ItemID = "
                     "'XR001' AND Amount < 0"),
              "1");
    EXPECT_EQ(sent.filter("update Radiology..tbXRRequest set swfin = 'C' where RefNum = 'C7X'").size(), 1);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(Prog().CancelRefNum.isEmpty());
}

// Another workstation cancels lines of the slip after this window loaded
// it. Proceed reverses nothing a second time. Per charge slip it names the
// lines cancelled meanwhile and cancels the rest of the slip; per item it
// says the clicked line was cancelled meanwhile and shows what is left, or
// closes when nothing is.
TEST_F(CancelFaults, ALineCancelledMeanwhileIsNamedAndTheRestCancelled)
{
    struct Case {
        const char *name;
        bool perSlip;
        QStringList elsewhere; // the requests the other workstation cancels
        QStringList messages;  // what Proceed says, in order
        QStringList left;      // per item: the codes the window shows after
    };
    const Case cases[] = {
        {"the whole slip",
         true,
         {"R1", "R2", "R3"},
         {"Chest PA (XR001), Lumbosacral Spine (XR004), DR. D004 (D004) of charge slip C7X were cancelled at "
          "another workstation meanwhile; they were not cancelled again.",
          "Record Successfully Cancelled."},
         {}},
        {"its second line",
         true,
         {"R2"},
         {"Lumbosacral Spine (XR004) of charge slip C7X was cancelled at another workstation meanwhile; it "
          "was "
          "not cancelled again.",
          "Record Successfully Cancelled."},
         {}},
        {"per item, the clicked line",
         false,
         {"R2"},
         {"Lumbosacral Spine (XR004) of charge slip C7X was cancelled at another workstation meanwhile. The "
          "window now shows what is left to cancel on the slip."},
         {"XR001"}},
        {"per item, the only line picked",
         false,
         {"R1", "R2"},
         {"Lumbosacral Spine (XR004) of charge slip C7X was cancelled at another workstation meanwhile, and "
          "nothing is left to cancel on the slip."},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM RADIOLOGY..tbXRRequest");
        exec("DELETE FROM BILLING..tbBillDailyBill");
        exec("DELETE FROM RADIOLOGY..tbRadioRevokeCharges");
        Prog().SetupCancelRequestBy = c.perSlip;
        threeLines();
        frmCancellation &w = open("C7X", c.perSlip ? QString() : QStringLiteral("R1|R2"));
        ASSERT_EQ(w.ExamRowCount, c.perSlip ? 3 : 2);
        ui::Type(w.txtReason, "Wrong patient");
        if (!c.perSlip) ui::ClickCell(w.grdExams, 2, frmCancellation::ColDescription);
        // The other workstation's cancellation, as its window sends it.
        auto other = openAnother();
        for (const QString &request : c.elsewhere) {
            if (request == "R1")
                other->Execute(unitrequests::sql::InCancellation("2", "R1", "100001", "XR001", "385.00",
                                                                 "C7X", "E002", "XR"));
            if (request == "R2")
                other->Execute(unitrequests::sql::InCancellation("2", "R2", "100001", "XR004", "715.00",
                                                                 "C7X", "E002", "XR"));
            if (request == "R3") {
                other->Execute(unitrequests::sql::DoctorFeeReversal("I", "C7X", "100001", "D004", "-150.00",
                                                                    "E002", "H1", ""));
                other->Execute(unitrequests::sql::CancelRequestOnly("XR", "R3"));
            }
        }
        const size_t before = dialogs.Messages().size();
        for (const QString &m : c.messages)
            dialogs.Answer(m);
        ui::Click(w.cmdSave);
        ASSERT_EQ(dialogs.Messages().size(), before + size_t(c.messages.size()));
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(dialogs.Messages().at(before + size_t(i)).text, c.messages.at(i));
            EXPECT_EQ(dialogs.Messages().at(before + size_t(i)).icon, platform::MsgIcon::Information);
        }
        if (c.left.isEmpty()) {
            EXPECT_FALSE(w.IsLoaded());
        } else {
            ASSERT_TRUE(w.IsLoaded());
            QStringList shown;
            for (int r = 1; r <= w.ExamRowCount; ++r)
                shown << w.grdExams->TextMatrix(r, frmCancellation::ColCode);
            EXPECT_EQ(shown, c.left);
            EXPECT_EQ(w.grdExams->Rows(), w.ExamRowCount + 1);
            // What is left is cancelled by the next Proceed.
            ui::ClickCell(w.grdExams, 1, frmCancellation::ColDescription);
            dialogs.Answer("Record Successfully Cancelled.");
            ui::Click(w.cmdSave);
            EXPECT_FALSE(w.IsLoaded());
        }
        // Each charge reversed once, by whichever workstation cancelled it:
        // 385.00 and 715.00 less as much, one revoke record for each exam.
        EXPECT_EQ(mark("R1") + mark("R2"), "CC");
        EXPECT_EQ(billLeft("C7X", "XR001"), "0");
        EXPECT_EQ(billLeft("C7X", "XR004"), "0");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C7X' AND ItemID IN "
                         "('XR001', 'XR004') AND Amount < 0"),
                  "2");
        // Per charge slip the doctor's fee goes too (150.00 - 150.00); per
        // item it stays, not picked.
        EXPECT_EQ(mark("R3"), c.perSlip ? "C" : "X");
        EXPECT_EQ(billLeft("C7X", "D004"), c.perSlip ? "0" : "150");
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
}

// Run as a child process by the test below: another copy of the program
// cancelling line R1 on the data folder given, which stops for good at the
// line's audit row, inside the line's transaction.
TEST(CancelChild, DISABLED_CancelsALineAndHangs)
{
    const QString folder = servertest::childValue(FolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    ResetProgram();
    auto db = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    rows::makeCurrent("XR");
    servertest::haltAt(*db, [](const QString &sql) { return sql.contains("spBuild_LogUserUpdate"); });
    unitrequests::CancelSlip slip{"C7X", "100001", "H1", "201", "R1", "Wrong patient", "C7X", {}};
    unitrequests::PostCancellation(slip, {"XR001", "Chest PA", "385.00", "1", "XR", "R1", "", ""});
}

TEST_F(CancelFaults, AProgramKilledAmidALineLeavesItWhole)
{
    threeLines();
    const QString before = state();
    {
        servertest::ChildTest child("CancelChild.DISABLED_CancelsALineAndHangs", FolderVariable, dir.path());
        ASSERT_TRUE(child.waitFor("halfway")) << child.output().toStdString();
        child.kill();
    }
    auto reopened = openAnother();
    EXPECT_EQ(reopened->Execute("SELECT swfin FROM RADIOLOGY..tbXRRequest WHERE RequestNum = 'R1'").Text(0),
              "X");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C7X'"), "3");
}

// Per item, each line cancels its own request: an exam other than the
// header's, a doctor's fee and (at client BEX) a supply.
TEST_F(CancelFaults, EachLineCancelsItsOwnRequest)
{
    Prog().SetupCancelRequestBy = false;
    Prog().ClientCode = "BEX";
    threeLines();
    addSupply("R4", "C7X", "100001", "100203", "2", "60");
    exec("INSERT INTO RADIOLOGY..tbRequestMaster (RequestNum, RevenueID, RefNum, Code, swfin) VALUES ('R4', "
         "'CX', "
         "'C7X', '100203', 'X')");
    QStringList sent;
    db->SetStatementHook([&](const QString &sql) { sent << sql; });
    // R2, then R3, then R4: each time the second line of what is left.
    for (const char *request : {"R2", "R3", "R4"}) {
        SCOPED_TRACE(request);
        frmCancellation &w = open("C7X", "R1|R2|R3|R4", "R1");
        ASSERT_EQ(w.txtTransNo->Text(), "R1");
        ui::Type(w.txtReason, "Entered twice");
        ASSERT_EQ(w.grdExams->TextMatrix(2, frmCancellation::ColRequest), request);
        ui::ClickCell(w.grdExams, 2, frmCancellation::ColCode);
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
        ui::Flush();
    }
    db->SetStatementHook({});
    EXPECT_EQ(mark("R1"), "X");
    EXPECT_EQ(mark("R2"), "C");
    EXPECT_EQ(mark("R3"), "C");
    EXPECT_EQ(mark("R4"), "C");
    EXPECT_EQ(mark("R4", "tbRequestMaster"), "C");
    EXPECT_TRUE(sent.contains("RADIOLOGY..spRadio_CancelRequestOnly 'XR','R3'"));
    EXPECT_TRUE(sent.contains("update Radiology..tbRequestMaster set swfin = 'C' where Requestnum = 'R4'"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A supply whose stock card names an inventory other than central supply
// or pharmacy is refused, and nothing of its line is kept.
TEST_F(CancelFaults, ASupplyOfAnUnknownInventoryIsRefused)
{
    Prog().SetupCancelRequestBy = false;
    addSupply("R1", "C7X", "100001", "100203", "2", "60", "XX");
    frmCancellation &w = open("C7X", "R1");
    ASSERT_EQ(w.grdExams->TextMatrix(1, frmCancellation::ColInventory), "XX");
    ui::Type(w.txtReason, "Entered twice");
    ui::ClickCell(w.grdExams, 1, frmCancellation::ColCode);
    dialogs.Answer("Inventory code 'XX' is invalid!\n\nLine 1 (100203 Syringe) was not cancelled.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(mark("R1"), "X");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard"), "1");
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

struct Refusal {
    const char *name;
    const char *statement;
    const char *says;
};

class CancelRefusals : public CancelFaults, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CancelRefusals, NothingChanges)
{
    threeLines();
    exec("RADIOLOGY..spRadio_InCancellation3 '2','R2','100001','XR004','715.00','C7X','E001','XR'");
    const QString before = state();
    try {
        exec(QString::fromLatin1(GetParam().statement));
        ADD_FAILURE() << "not refused";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.Description().contains(QLatin1String(GetParam().says)))
            << e.Description().toStdString();
    }
    EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, CancelRefusals,
    ::testing::Values(
        Refusal{"AnotherExamsCode",
                "RADIOLOGY..spRadio_InCancellation3 '2','R1','100001','XR004','715.00','C7X','E001','XR'",
                "names no charged line"},
        Refusal{"AnotherSlip",
                "RADIOLOGY..spRadio_InCancellation3 '2','R1','100001','XR001','385.00','C8X','E001','XR'",
                "names no charged line"},
        Refusal{"CancelledAlready",
                "RADIOLOGY..spRadio_InCancellation3 '2','R2','100001','XR004','715.00','C7X','E001','XR'",
                "names no charged line"},
        Refusal{"AnOutPatientsCancellationOfAnAdmission",
                "RADIOLOGY..spRadio_OutCancellation3 '2','R1','100001','XR001','385.00','C7X','E001','XR'",
                "is no registration number"},
        Refusal{"AnExamAsARequestOnly", "RADIOLOGY..spRadio_CancelRequestOnly 'XR','R1'",
                "names no charged line"},
        Refusal{"AFeeNeverCharged",
                "RADIOLOGY..spRadio_DoctorCharge1 'I','C7X','100001','D001','-150.00','E001','H1',''",
                "fee of D001 left"},
        Refusal{"MoreThanTheFee",
                "RADIOLOGY..spRadio_DoctorCharge1 'I','C7X','100001','D004','-500.00','E001','H1',''",
                "fee of D004 left"},
        Refusal{"ARevokeOfNoRequest", "Radiology..spRadio_SaveRevokeCharges 'XR','R99','E001','x'",
                "no request R99"}),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace
