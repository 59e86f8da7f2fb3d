// Saving a late charge: one slip for the request, each line as the charge
// it is (an exam of the current section to the admission or the
// registration, a charged doctor's fee, a supply with its stock card), the
// billing's closing update and the audit row, all in one transaction; lines
// nothing would charge refused before anything is drawn; a failed or killed
// save keeps nothing, so saving again charges once.
#include "receivables/receivable_saving.h"

#include "common/state.h"
#include "common/stockcard.h"

#include "support/child_process.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "recv_save_fixture.h"

using charges::CommandKind;
using common::Prog;
using receivables::LateCharge;

namespace {

// Saves late charges into a test database and checks the rows they leave in billing, stock cards,
// requests and the audit log. Refused or broken saves are judged by comparing one string of row
// counts and the slip counter before and after. Failures are provoked by making a chosen statement
// fail or by killing a second process in the middle of a save. That process runs the disabled
// child test on the same data folder and takes its orders from these environment variables, which
// the parent sets just before starting it.
const char *const RecvFolderVariable = "RAD_TEST_RECV_SAVE_FOLDER";
const char *const RecvPauseVariable = "RAD_TEST_RECV_SAVE_PAUSE";
const char *const RecvCountVariable = "RAD_TEST_RECV_SAVE_COUNT";

class RecvSave : public ProgramTest {
protected:
    RecvSave()
    {
        rows::addSavingDepartment(*db);
        // Needs the patients added by the line above, since it only updates existing rows.
        recvrows::billPatients(*db);
        rows::makeCurrent("XR");
    }
    receivables::ReceivableOutcome save(const LateCharge &r, CommandKind kind = CommandKind::Save)
    {
        // With no ports given, the command has neither a diagnosis lookup nor a print of the
        // window's to call.
        return receivables::RunReceivableCommand(r, kind, {});
    }
    // Everything a late charge may leave, counted, and the slip counter.
    QString everything()
    {
        // The slip counter is part of the string so that a number drawn without any row being
        // written also shows as a difference. The text is only meant to be compared with another
        // one built in the same order.
        return rows::savedCounts(*db) + "|" +
               scalar("SELECT SUM(LateCharges) FROM PATIENT_DATA..tbReceivableOtherInfo") + "|" +
               scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog") + "|" +
               scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd");
    }
};

TEST_F(RecvSave, AnOutPatientsExamDoctorAndSupplyGoUnderOneSlip)
{
    LateCharge r = recvrows::outPatient();
    r.lines.push_back(rows::examLine(2, "MD", "D001", "Santos, Maria", "1", "500.00"));
    r.lines.push_back(recvrows::supplyLine(3));
    dialogs.Answer("Requests have been saved.");
    const auto outcome = save(r);
    ASSERT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    // The counter stands at 100, which gives C100X, and is left at 101 at the end of this test:
    // three lines use up a single number.
    EXPECT_EQ(outcome.slip, "C100X");
    // The exam as the registration's charge, the doctor's fee beside it.
    EXPECT_EQ(scalar("SELECT ItemID + ' ' + RevenueID + ' ' + CAST(Amount AS VARCHAR) FROM "
                     "BILLING..tbBillOPDailyOut WHERE RefNum = 'C100X' AND ItemID = 'XR001'"),
              "XR001 XR 350.00");
    EXPECT_EQ(scalar("SELECT RevenueID + ' ' + CAST(Amount AS VARCHAR) FROM BILLING..tbBillOPDailyOut "
                     "WHERE RefNum = 'C100X' AND DoctorID = 'D001'"),
              "MD 500.00");
    // This is the table for admitted patients, and an out-patient's lines must not reach it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill"), "0");
    // The supply: its stock card and its request row.
    EXPECT_EQ(scalar("SELECT LocationID + ' ' + CAST(Quantity AS VARCHAR) + ' ' + Reference FROM "
                     "INVENTORY..tbInvStockCard WHERE ItemID = 'SY01'"),
              "CS1 2.00 C100X");
    // The amount stays 40.00 for a quantity of 2, as it is the line's total and not a unit price.
    EXPECT_EQ(scalar("SELECT RevenueID + ' ' + CAST(Amount AS VARCHAR) FROM RADIOLOGY..tbRadiologyRequests "
                     "WHERE RefNum = 'C100X' AND ItemID = 'SY01'"),
              "CS 40.00");
    // The billing's closing update once, and the audit row.
    EXPECT_EQ(scalar("SELECT IDNum FROM PATIENT_DATA..tbReceivableOtherInfo"), "000001OPD");
    // Raised once for each request and not for each line: three lines were saved, yet the sum is
    // 1.
    EXPECT_EQ(scalar("SELECT SUM(LateCharges) FROM PATIENT_DATA..tbReceivableOtherInfo"), "1");
    EXPECT_EQ(scalar("SELECT Activity FROM BUILD_FILE..tbUserLog WHERE Module = 'XRAY'"),
              "SAVE OPD REQUEST; HOSPNUM:H2; IDNUM:000001OPD");
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "101");
}

TEST_F(RecvSave, AnAdmissionsExamIsAnInPatientChargeWithItsFilms)
{
    LateCharge r = recvrows::admitted();
    r.lines[0].film = {"2", "", "1", "", "", "", ""};
    r.lines.push_back(rows::examLine(2, "RS", "D001", "Santos, Maria", "1", "300.00"));
    r.portable = 1;
    dialogs.Answer("Requests have been saved.");
    ASSERT_TRUE(save(r).saved);
    // The number 100001 does not end in a letter, so the charges go to the in-patient table and
    // the out-patient table stays empty, the reverse of the test above.
    EXPECT_EQ(scalar("SELECT ItemID + ' ' + CAST(Amount AS VARCHAR) FROM BILLING..tbBillDailyBill WHERE "
                     "RefNum = 'C100X' AND ItemID = 'XR001'"),
              "XR001 385.00");
    // RS joins MD as a doctor's line that is charged, while RD and SN are refused in the next
    // test.
    EXPECT_EQ(scalar("SELECT RevenueID + ' ' + CAST(Amount AS VARCHAR) FROM BILLING..tbBillDailyBill WHERE "
                     "RefNum = 'C100X' AND DoctorID = 'D001'"),
              "RS 300.00");
    // The apostrophe has to arrive intact in the request row; a name put unquoted into a statement
    // would break it.
    EXPECT_EQ(scalar("SELECT LastName FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'C100X'"), "O'Neil");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut"), "0");
}

// Each refusal: its message, and nothing drawn or written.
TEST_F(RecvSave, LinesNothingWouldChargeAreRefusedBeforeAnythingIsDrawn)
{
    struct Case {
        const char *name;
        std::function<void(LateCharge &)> change;
        const char *message;
        // The place in the grid the refusal should point to, with -1 where it names none. A zero
        // amount gives only column 5, while a line that cannot be charged gives its row and column
        // 1.
        int row, col;
    };
    const std::vector<Case> cases = {
        {"no exam text", [](LateCharge &r) { r.lines[0].exam.clear(); }, "There are no entries to be saved.",
         -1, -1},
        {"a coded line without an amount", [](LateCharge &r) { r.lines[0].amount = "0"; },
         "Please indicate the quantity for the exam 'Chest PA'.", -1, 5},
        {"another section's exam",
         [](LateCharge &r) {
             // The line is complete and has an amount; it is refused only because X-ray, not
             // ultrasound, is the current section.
             r.lines.push_back(rows::examLine(2, "US", "US001", "Whole Abdomen Ultrasound", "1", "1980.00"));
         },
         "'Whole Abdomen Ultrasound' (US US001) on line 2 cannot be charged", 2, 1},
        {"an RD doctor line",
         [](LateCharge &r) { r.lines.push_back(rows::examLine(2, "RD", "D001", "Santos", "1", "200.00")); },
         "a doctor's line of RD is not charged here", 2, 1},
        {"an SN doctor line",
         [](LateCharge &r) { r.lines.push_back(rows::examLine(2, "SN", "D001", "Santos", "1", "200.00")); },
         "a doctor's line of SN is not charged here", 2, 1},
        {"a supply without a location",
         [](LateCharge &r) { r.lines.push_back(recvrows::supplyLine(2, QString())); },
         "'Syringe 5 ml' (CS SY01) on line 2 cannot be charged", 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = everything();
        // A fresh request for each case, so one case's change does not carry over into the next.
        LateCharge r = recvrows::outPatient();
        c.change(r);
        dialogs.Answer(c.message);
        const auto outcome = save(r);
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.closeWindow);
        // Stops the test here if there is no refusal, because the lines below read through it.
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->row, c.row);
        EXPECT_EQ(outcome.refusal->col, c.col);
        // An unchanged counter proves that the refusal came before a slip number was drawn, not
        // merely before the rows were written.
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(dialogs.MessageTexts().join("|").contains("Requests have been saved."));
    }
}

TEST_F(RecvSave, TheCommandsChecksRefuseBeforeTheGate)
{
    // Makes the reason compulsory. Two blanks count as no reason, so the request is refused
    // although the field is not empty.
    Prog.SetupImagingReason = true;
    LateCharge r = recvrows::outPatient();
    r.reason = "  ";
    dialogs.Answer("No chief complaint or purpose of request is indicated.");
    auto outcome = save(r);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_EQ(outcome.refusal->focus, "txtReason");
    EXPECT_TRUE(outcome.refusal->disableGrid);

    // The window's GetDiagnosis fills the reason from the record first.
    receivables::ReceivablePorts ports;
    // The caller's request keeps its blank reason, so each command below passes the reason check
    // only because this lookup runs before it. Otherwise the first message would come up again in
    // place of the one about the doctor.
    ports.getDiagnosis = [](LateCharge &copy) { copy.reason = "From the record"; };
    r.doctorId = "D999";
    dialogs.Answer("Pls verify the doctor code.");
    outcome = receivables::RunReceivableCommand(r, CommandKind::Save, ports);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_EQ(outcome.refusal->focus, "txtDoctorID");
    // Still at its starting value: neither of the two refusals used up a number.
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");

    // Doctor "0" is no doctor and passes.
    r.doctorId = "0";
    dialogs.Answer("Requests have been saved.");
    EXPECT_TRUE(receivables::RunReceivableCommand(r, CommandKind::Save, ports).saved);
}

TEST_F(RecvSave, AFailureAtTheLastStatementKeepsNothingAndASecondSaveChargesOnce)
{
    LateCharge r = recvrows::outPatient();
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "650.00"));
    r.lines.push_back(recvrows::supplyLine(3));
    int statements = 0;
    {
        // Counted on a copy of the department saved once.
        rows::FailAtStatement none(*db, 0);
        const charges::SaveOutcome once = receivables::SaveReceivable(r, "count");
        ASSERT_TRUE(once.saved) << once.error.toStdString();
        statements = int(none.texts.size());
    }
    // Taken after the counting run, which really saved a request, so its rows and its slip number
    // belong to the state every failed save must return to.
    const QString before = everything();
    // This number lives in program memory, where a database rollback does not reach, so it has to
    // be put back separately and is checked on its own.
    const QString slipKept = Prog.SlipNumXRay;
    // The last statement, the one before it and an early one: a save of N statements is broken at
    // N, N - 1 and 3.
    for (int failAt : {statements, statements - 1, 3}) {
        SCOPED_TRACE(failAt);
        rows::FailAtStatement failing(*db, failAt);
        dialogs.Answer("Nothing was saved");
        const auto outcome = save(r);
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.closeWindow);
        EXPECT_EQ(everything(), before);
        // The program's slip number is the one it had before the save.
        EXPECT_EQ(Prog.SlipNumXRay, slipKept);
    }
    // The last row failing (the supply's request row): nothing of the
    // request is kept either.
    {
        // Chosen by its text instead of its position, so the test still hits the supply's request
        // row if statements are added before it.
        rows::FailAtStatement failing(*db, QStringLiteral("spRadio_SaveRequestOnly"));
        dialogs.Answer("Nothing was saved");
        EXPECT_FALSE(save(r).saved);
        EXPECT_EQ(everything(), before);
    }
    dialogs.Answer("Requests have been saved.");
    const auto again = save(r);
    ASSERT_TRUE(again.saved);
    // Looked up by the new slip because the counting run left rows of its own. Two exams give two
    // charges, and the one supply gives one stock card entry.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut WHERE RefNum = '" + again.slip + "'"),
              "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = '" + again.slip + "'"),
              "1");
}

TEST_F(RecvSave, TheSuppliesOfAnExamGoOnTheStockCardUnderTheReference)
{
    // The last field names the exam a supply belongs to. Saving for XR001 leaves out the contrast,
    // which belongs to XR004, and the blanked row, so two of the four rows reach the stock card.
    const std::vector<charges::SupplyRow> supplies = {
        {"SY01", "SY01", "Syringe", "2", "CS1", "INV1", "XR001"},
        {"", "", "", "", "", "", "XR001"}, // blanked when its exam was entered again
        {"GL01", "GL01", "Gloves", "3", "CS2", "", "XR001"},
        {"CT01", "CT01", "Contrast", "1", "PH1", "PH", "XR004"},
    };
    receivables::SaveSupplies(recvrows::outPatient(), supplies, "C77X", "XR001");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard"), "2");
    EXPECT_EQ(
        scalar(
            "SELECT InventoryCode + ' ' + LocationID + ' ' + CAST(Quantity AS VARCHAR) + ' ' + IdNum + ' ' + "
            "RoomID FROM INVENTORY..tbInvStockCard WHERE ItemID = 'GL01' AND Reference = 'C77X'"),
        "CS CS2 3.00 000001OPD OPD");
    // The syringe keeps its own inventory code INV1, while the gloves, entered without one, were
    // saved under CS.
    EXPECT_EQ(scalar("SELECT InventoryCode FROM INVENTORY..tbInvStockCard WHERE ItemID = 'SY01'"), "INV1");
}

// Run as a child process by the tests below: another workstation saving
// late charges on the data folder given. With a pause it stops for good at
// that statement; else it saves the count asked and says each slip.
TEST(RecvSaveChild, DISABLED_SavesLateCharges)
{
    const QString folder = servertest::childValue(RecvFolderVariable);
    // Without the folder there is no database to work on, so a direct run of this test fails here.
    ASSERT_FALSE(folder.isEmpty());
    // A plain test without the fixture, so it sets up program state, connection, user and stock
    // card posting itself. It adds no department, because the parent's data folder already holds
    // one.
    ResetProgram();
    auto db = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    rows::makeCurrent("XR");
    const int pause = servertest::childValue(RecvPauseVariable).toInt();
    servertest::haltAtStatement(*db, pause);
    LateCharge r = recvrows::outPatient();
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "650.00"));
    r.lines.push_back(recvrows::supplyLine(3));
    // A missing count converts to 0 and is raised to 1, so a child told nothing still saves one
    // request.
    const int count = std::max(1, servertest::childValue(RecvCountVariable).toInt());
    for (int i = 0; i < count; ++i) {
        const charges::SaveOutcome outcome = receivables::SaveReceivable(r, "child");
        ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
        // The parent picks out lines by this prefix. The closing word comes after the loop, so
        // once it is seen every slip has been reported.
        servertest::childSays(("slip " + outcome.slip).toUtf8().constData());
    }
    servertest::childSays("done");
}

TEST_F(RecvSave, AWorkstationKilledAmidASaveLeavesNothing)
{
    const QString before = everything();
    {
        // The child copies the environment when it starts. The variable is removed straight
        // afterwards so that children started later do not stop as well.
        qputenv(RecvPauseVariable, "6");
        servertest::ChildTest child("RecvSaveChild.DISABLED_SavesLateCharges", RecvFolderVariable,
                                    dir.path());
        qunsetenv(RecvPauseVariable);
        // Waiting for the child to report its stop makes sure the kill lands inside the save and
        // not before it began.
        ASSERT_TRUE(child.waitFor("halfway")) << child.output().toStdString();
        child.kill();
    }
    // A second connection sees what the killed process left in the data folder. The string repeats
    // the order used by everything(), which reads only through the fixture's own connection.
    auto reopened = openAnother();
    EXPECT_EQ(
        rows::savedCounts(*reopened) + "|" +
            reopened->Execute("SELECT SUM(LateCharges) FROM PATIENT_DATA..tbReceivableOtherInfo").Text(0) +
            "|" + reopened->Execute("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog").Text(0) + "|" +
            reopened->Execute("SELECT CSlip FROM RADIOLOGY..tbXROpd").Text(0),
        before);
    // The clerk saves again: charged once.
    dialogs.Answer("Requests have been saved.");
    const auto outcome = save(recvrows::outPatient());
    ASSERT_TRUE(outcome.saved);
    // The number is C100X again, so the killed save's draw was undone together with its rows.
    EXPECT_EQ(outcome.slip, "C100X");
}

TEST_F(RecvSave, TwoWorkstationsSavingAtOnceDrawDistinctSlips)
{
    qputenv(RecvCountVariable, "8");
    servertest::ChildTest first("RecvSaveChild.DISABLED_SavesLateCharges", RecvFolderVariable, dir.path());
    // Both children are started before either is waited for, so that their saves overlap.
    servertest::ChildTest second("RecvSaveChild.DISABLED_SavesLateCharges", RecvFolderVariable, dir.path());
    qunsetenv(RecvCountVariable);
    ASSERT_TRUE(first.waitFor("done")) << first.output().toStdString();
    ASSERT_TRUE(second.waitFor("done")) << second.output().toStdString();
    QStringList slips;
    // Cutting five characters removes the prefix, so "slip C100X" leaves C100X.
    for (const QString &out : {first.output(), second.output()})
        for (const QString &line : out.split('\n'))
            if (line.startsWith("slip ")) slips << line.mid(5).trimmed();
    ASSERT_EQ(slips.size(), 16);
    // Eight saves from each of two children make 16 slips; a number drawn twice would shorten the
    // list here.
    slips.removeDuplicates();
    EXPECT_EQ(slips.size(), 16);
    // 100 + 16 = 116, so no number was skipped either.
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "116");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbBillOPDailyOut"), "16");
    // Two exams for each of 16 requests make 32 rows; the supply line is not charged in this
    // table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut"), "32");
}

} // namespace
