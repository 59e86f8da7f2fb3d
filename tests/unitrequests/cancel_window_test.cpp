// The cancellation window's load: the billed and rights cases with the state
// they leave Proceed in, the refusals of a load that found nothing, the
// closed account, the header as shown, and the window's closing.
#include "cancel_fixture.h"

#include "unitrequests/cancellation.h"

#include "common/server_time.h"
#include "components/logindialog.h"

#include <stdexcept>

namespace {

const QString NoRight =
    QStringLiteral("You do not have right to cancel request! Please notify IT Department.");
const QString Billed = QStringLiteral("Cannot cancel request if patient is already billed.");

struct AccountCase {
    const char *name;
    const char *billingDate; // of admission 100001; "" none
    bool openLateCharge;
    bool discharged;  // fn_LabCanCancelBilled answers "N"
    bool right29;     // E001 holds the cancellation right
    QStringList said; // what the load shows, in order
    bool proceed;     // Proceed's state afterwards
    bool billedAsked; // Proceed asks the billed question
};

class CancelAccounts : public CancelTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(CancelAccounts, ProceedIsLeftAsTheChecksSay)
{
    const AccountCase &c = GetParam();
    Prog().SetupCancelRequestBy = true;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    exec(QStringLiteral(
             "UPDATE PATIENT_DATA..tbPatient SET BillingDate = %1, OpenLateCharge = %2, DcrDate = %3 "
             "WHERE IDNum = '100001'")
             .arg(*c.billingDate ? QStringLiteral("'%1'").arg(c.billingDate) : QStringLiteral("NULL"))
             .arg(c.openLateCharge ? 1 : 0)
             .arg(c.discharged ? QStringLiteral("'2026-12-11'") : QStringLiteral("NULL")));
    exec(QStringLiteral(
             "INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights) VALUES ('E001', '%1')")
             .arg(c.right29 ? "1|29|30" : "1|30"));
    for (const QString &text : c.said)
        dialogs.Answer(text);
    frmCancellation &w = open("C7X");
    EXPECT_EQ(dialogs.MessageTexts(), c.said);
    EXPECT_EQ(w.cmdSave->Enabled(), c.proceed);
    EXPECT_EQ(w.IsBilled, c.said.contains(Billed));
    if (!c.proceed) return;
    ui::Type(w.txtReason, "Entered twice");
    if (c.billedAsked)
        dialogs.Answer("Are you sure you want to cancel charges? Patient is already billed?", platform::vbNo);
    else
        dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(mark("R1"), c.billedAsked ? "X" : "C"); // No cancels nothing
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelAccounts,
    ::testing::Values(
        AccountCase{"OpenAccount", "", false, false, false, {}, true, false},
        AccountCase{"OpenAccountOf1900", "1900-01-01", false, false, false, {}, true, false},
        AccountCase{"BilledNotDischarged", "2026-12-01", false, false, true, {Billed}, false, false},
        AccountCase{"BilledButLateChargesOpen", "2026-12-01", true, false, false, {}, true, false},
        // The rights check runs once the patient is past fn_LabCanCancelBilled,
        // and right 29 lifts the billed refusal: Proceed then asks.
        AccountCase{"BilledDischargedWithTheRight", "2026-12-01", false, true, true, {Billed}, true, true},
        AccountCase{"BilledDischargedWithoutTheRight",
                    "2026-12-01",
                    false,
                    true,
                    false,
                    {Billed, NoRight},
                    false,
                    false},
        AccountCase{"DischargedWithoutTheRight", "", false, true, false, {NoRight}, false, false},
        AccountCase{"DischargedWithTheRight", "", false, true, true, {}, true, false}),
    [](const ::testing::TestParamInfo<AccountCase> &info) { return std::string(info.param.name); });

// Nothing found for the picked request: Proceed stays off even when the
// rights check then finds the right (it lifts only the billed refusal).
TEST_F(CancelTest, ARequestNotFoundKeepsProceedOffWhateverTheRights)
{
    exec("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights) VALUES ('E001', '29')");
    dialogs.Answer("Request 'R404' not found.");
    frmCancellation &w = open("C404", QString(), "R404");
    EXPECT_FALSE(w.cmdSave->Enabled());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The lines gone between the header and the lines (another workstation
// cancelled them): the window says so, and Proceed stays off although the
// discharged patient's rights check finds right 29.
TEST_F(CancelTest, LinesThatDidNotLoadKeepProceedOff)
{
    Prog().SetupCancelRequestBy = true;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11' WHERE IDNum = '100001'");
    exec("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights) VALUES ('E001', '29')");
    auto other = openAnother();
    db->SetStatementHook([&](const QString &sql) {
        if (sql.contains("spRadio_LoadRequest_ByRefNum_New"))
            other->Execute("UPDATE RADIOLOGY..tbXRRequest SET swfin = 'C' WHERE RefNum = 'C7X'");
    });
    dialogs.Answer("There was a problem loading request detail(s). "
                   "(RADIOLOGY..spRadio_LoadRequest_ByRefNum_New 'C7X')");
    frmCancellation &w = open("C7X");
    db->SetStatementHook({});
    EXPECT_FALSE(w.cmdSave->Enabled());
    EXPECT_EQ(w.ExamRowCount, 0);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A stored civil status that is no number ends the load in its handler;
// Proceed stays off.
TEST_F(CancelTest, AFailedLoadSaysWhereAndKeepsProceedOff)
{
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    exec("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = 'X' WHERE HospNum = 'H1'");
    dialogs.Answer("Type mismatch(Loading item request details)");
    frmCancellation &w = open("C7X");
    EXPECT_FALSE(w.cmdSave->Enabled());
    EXPECT_EQ(w.txtSname->Text(), "O'Neil"); // what was filled stays
    EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
}

TEST_F(CancelTest, TheHeaderShowsThePatientAndTheLinesTheirSupplies)
{
    Prog().SetupCancelRequestBy = false;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    addExam("R2", "C7X", "100001", "XR004", "Lumbosacral Spine", "715");
    exec("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = '6', HouseStreet = '12 Rizal St', Town = 'Makati', "
         "Province = 'Metro Manila' WHERE HospNum = 'H1'");
    exec("INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, "
         "Location, "
         "InventoryCode) VALUES ('XR', 'XR001', 'CX', '100202', 1, '117', 'CS'), ('XR', 'XR004', 'CX', "
         "'100203', "
         "2, '118', 'PH')");
    frmCancellation &w = open("C7X", "R2|R1");
    EXPECT_EQ(w.Label6->Caption(), "Request Cancellation - Per Item");
    EXPECT_TRUE(w.Label3->Visible());
    EXPECT_EQ(w.txtAdmNo->Text(), "100001");
    EXPECT_EQ(w.txtTransNo->Text(), "R2"); // the first picked
    EXPECT_EQ(w.txtCSlip->Text(), "C7X");
    EXPECT_EQ(w.txtRoomNo->Text(), "201");
    EXPECT_EQ(w.txtBirth->Text(), "05/01/1980");
    EXPECT_EQ(w.txtTown->Text(), "MakatiMetro Manila");
    EXPECT_TRUE(w.optSex(0)->Value());
    EXPECT_TRUE(w.optCivil(3)->Value()); // 6 reads as widowed
    EXPECT_EQ(w.grdExams->TextMatrix(1, frmCancellation::ColAmount), "385.00");
    EXPECT_EQ(w.grdExams->TextMatrix(2, frmCancellation::ColRequest), "R2");
    EXPECT_EQ(w.grdExams->Row(), 2); // the last line stays selected
    // Each exam's supplies, with the exam's row.
    EXPECT_EQ(w.SupplyRowCount, 2);
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, frmCancellation::SupCode), "100202");
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, frmCancellation::SupExamRow), "1");
    EXPECT_EQ(w.grdSupplies->TextMatrix(2, frmCancellation::SupInventory), "PH");
    EXPECT_EQ(w.grdSupplies->TextMatrix(2, frmCancellation::SupExamRow), "2");
}

TEST(CancelRules, CivilStatusSexAndBilledRules)
{
    using unitrequests::CivilStatusOption;
    EXPECT_EQ(CivilStatusOption(""), 3);
    EXPECT_EQ(CivilStatusOption("6"), 3);
    EXPECT_EQ(CivilStatusOption("2"), 2);
    EXPECT_EQ(CivilStatusOption("0"), 0);
    EXPECT_EQ(CivilStatusOption("9"), -1);
    EXPECT_THROW(CivilStatusOption(" "), std::invalid_argument);
    EXPECT_THROW(CivilStatusOption("M"), std::invalid_argument);
    using unitrequests::CountsAsBilled;
    EXPECT_TRUE(CountsAsBilled(false, QVariant()));
    EXPECT_FALSE(CountsAsBilled(false, QDateTime(QDate(1900, 1, 1), QTime())));
    EXPECT_TRUE(CountsAsBilled(false, QStringLiteral("12/01/2026")));
    EXPECT_FALSE(CountsAsBilled(true, QVariant()));
    EXPECT_TRUE(unitrequests::IsInPatient("100001 "));
    EXPECT_FALSE(unitrequests::IsInPatient("000001OPD"));
    EXPECT_TRUE(unitrequests::IsCashSlip("OR5001"));
}

// Billing closed the account today: the window says so and closes, asking
// nothing.
TEST_F(CancelTest, AnAccountClosedTodayClosesTheWindow)
{
    Prog().SetupCancelRequestBy = true;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    const QString today = StoredProcs::GetServerToday().toString("yyyy-MM-dd");
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '%1' WHERE IDNum = '100001'")
             .arg(today));
    dialogs.Answer(Billed);
    dialogs.Answer(
        "Cannot cancel this request. The patient's account was already closed. Please contact Billing "
        "Department for further instructions.");
    frmCancellation &w = open("C7X");
    ui::Flush();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(Prog().CancelRefNum.isEmpty());
}

// Closing with a patient on the window asks first; No keeps the window and
// what it was opened on, Yes lets both go.
TEST_F(CancelTest, ClosingKeepsTheHandedOverSlipUntilTheWindowReallyCloses)
{
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    frmCancellation &w = open("C7X", "R1");
    dialogs.Answer("Abandon current entry?", platform::vbNo);
    ui::Click(w.cmdClose);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(Prog().CancelRefNum, "C7X");
    EXPECT_EQ(Prog().CancelRequestNumbers, "R1");
    dialogs.Answer("Abandon current entry?", platform::vbYes);
    ui::Click(w.cmdClose);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(Prog().CancelRefNum.isEmpty());
    EXPECT_TRUE(Prog().CancelRequestNumbers.isEmpty());
}

// The reason is asked for, a typed apostrophe never reaches it, and per item
// a line must be chosen.
TEST_F(CancelTest, ProceedRefusesAMissingReasonAndAnEmptyLine)
{
    Prog().SetupCancelRequestBy = false;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    frmCancellation &w = open("C7X", "R1");
    ui::Type(w.txtReason, " ");
    dialogs.Answer("Please Input a valid reason/remark before cancellation");
    ui::Click(w.cmdSave);
    ui::Type(w.txtReason, "it's wrong");
    EXPECT_EQ(w.txtReason->Text(), " its wrong");
    w.grdExams->SetRows(3); // an empty line below the loaded one
    ui::ClickCell(w.grdExams, 2, frmCancellation::ColCode);
    dialogs.Answer("The row being selected/ highlighted has no data. Please check your grid.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(mark("R1"), "X");
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// With the log-in set-up on, Proceed waits for an administrator; a refused
// log-in posts nothing.
TEST_F(CancelTest, ARefusedAdministratorLogInPostsNothing)
{
    Prog().SetupCancelRequestBy = true;
    Prog().SetupLoginID = true;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    frmCancellation &w = open("C7X");
    ui::Type(w.txtReason, "Entered twice");
    dialogs.OnShow<KESTRA_User::frmUserLogin>(
        [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
    dialogs.Answer("Access denied!");
    ui::Click(w.cmdSave);
    EXPECT_EQ(mark("R1"), "X");
    EXPECT_EQ(billLeft("C7X", "XR001"), "385");
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The main window's hand-over refuses a discharged patient's request before
// the window opens.
TEST_F(CancelTest, ADischargedPatientsRequestIsRefusedBeforeTheWindow)
{
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11' WHERE IDNum = '100001'");
    dialogs.Answer("Cannot be cancelled patient is already billed/discharged");
    frmCancellation::OpenFor("R1", "C7X", "100001 ", "R1");
    EXPECT_FALSE(frmCancellation::Default().IsLoaded());
    EXPECT_TRUE(dialogs.ShownModal().isEmpty());
    EXPECT_TRUE(Prog().CancelRefNum.isEmpty());
    EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
}

} // namespace
