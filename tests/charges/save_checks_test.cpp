// What is refused before a save writes anything, in the order the clerk
// meets it: the reason, the doctor, the entries, the quantities, the e-mail
// address, the cash basis, a file number that is another patient's.
#include "charges/request_saver.h"
#include "charges/save_checks.h"

#include "common/request_grid.h"
#include "common/state.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"

using charges::CommandKind;
using charges::RequestSnapshot;
using common::Prog;

namespace {

// Fixture for requests that are turned down before any write. Its tests reach the checks at three
// points: CheckCommand for the command's own checks, PlanSave (through plan) for those that need
// the department's rows, and CheckBeforeSave for what a command meets as a whole. Each returns an
// optional refusal, empty when the request passes.
class SaveChecks : public ProgramTest {
protected:
    // The department's rows must be there before XR is made current, and both before a test edits
    // those rows or plans a save.
    SaveChecks()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    // Keeps only the refusal of the plan. The sections are taken from the program's state at each
    // call, so a change a test makes to Prog or the tables counts from the next call on.
    std::optional<charges::Refusal> plan(const RequestSnapshot &r)
    {
        return charges::PlanSave(r, charges::ProgramSections()).refusal;
    }
};

TEST_F(SaveChecks, CommandChecksReasonDoctorCodeAndName)
{
    // Prog is shared by the whole program, so this holds for every case below; the walk-in case
    // passes with it on, which shows the exemption comes from the request and not from the
    // setting.
    Prog.SetupImagingReason = true;
    const QString noReason = "No chief complaint or purpose of request is indicated.";
    struct Case {
        const char *name;
        common::RequestKind kind;
        CommandKind command;
        // Applied to a fresh, otherwise valid request, so that a refusal can only come from the
        // one thing the case spoils.
        std::function<void(RequestSnapshot &)> change;
        const char *message; // "" when the command's checks pass
        const char *title;
        // True for a single case: the in-patient Save without a reason. Save and Print on the same
        // request refuses with the same words but leaves the grid enabled.
        bool disablesGrid;
    } cases[] = {
        {"IPD Save, no reason", common::RequestKind::InPatient, CommandKind::Save,
         [](RequestSnapshot &r) { r.reason = "  "; }, "No chief complaint", "MESSAGE", true},
        {"IPD Save&Print, no reason", common::RequestKind::InPatient, CommandKind::SaveAndPrint,
         [](RequestSnapshot &r) { r.reason.clear(); }, "No chief complaint", "MESSAGE", false},
        {"OPD Save, no reason", common::RequestKind::OutPatient, CommandKind::Save,
         [](RequestSnapshot &r) { r.reason.clear(); }, "No chief complaint", "Out-Patient Request", false},
        {"OPD walk-in asks no reason", common::RequestKind::OutPatient, CommandKind::Save,
         [](RequestSnapshot &r) {
             // The reason is emptied just as in the case before; the stay number CASH alone turns
             // the refusal into a pass.
             r.reason.clear();
             r.stayNumber = "CASH";
         },
         "", "", false},
        {"doctor name empty", common::RequestKind::InPatient, CommandKind::Save,
         [](RequestSnapshot &r) { r.doctor = " "; }, "Pls verify the doctor name.", "Message", false},
        {"OPD Save, unknown doctor code", common::RequestKind::OutPatient, CommandKind::Save,
         [](RequestSnapshot &r) { r.doctorId = "D999"; }, "Pls verify the doctor code.",
         "Out-Patient Request", false},
        {"IPD Save&Print, unknown doctor code", common::RequestKind::InPatient, CommandKind::SaveAndPrint,
         [](RequestSnapshot &r) { r.doctorId = "D999"; }, "Pls verify the doctor code.", "Message", false},
        // The in-patient Save leaves the code to the saving's own check.
        {"IPD Save, unknown doctor code", common::RequestKind::InPatient, CommandKind::Save,
         [](RequestSnapshot &r) { r.doctorId = "D999"; }, "", "", false},
        {"doctor \"0\"", common::RequestKind::OutPatient, CommandKind::SaveAndPrint,
         [](RequestSnapshot &r) { r.doctorId = "0"; }, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RequestSnapshot r =
            c.kind == common::RequestKind::InPatient ? rows::inPatientRequest() : rows::outPatientRequest();
        c.change(r);
        // CheckCommand sees only the request and the command. That is why an unknown code on an
        // in-patient Save passes here, while PlanSave refuses the same D999 in
        // InPatientRefusalsInTheirOrder.
        const auto refusal = charges::CheckCommand(r, c.command);
        if (QString(c.message).isEmpty()) {
            EXPECT_FALSE(refusal);
            continue;
        }
        // Must stop the test when there is no refusal, since the lines after it read through the
        // optional.
        ASSERT_TRUE(refusal);
        // The table holds only the start of each message; the full sentence for a missing reason
        // is compared once, after the loop.
        EXPECT_TRUE(refusal->message.startsWith(c.message)) << refusal->message.toStdString();
        EXPECT_EQ(refusal->title, c.title);
        EXPECT_EQ(refusal->disableGrid, c.disablesGrid);
    }
    // The same missing reason through CheckBeforeSave, to show that the command's checks are part
    // of it and their refusal comes out unchanged.
    RequestSnapshot r = rows::inPatientRequest();
    r.reason.clear();
    EXPECT_TRUE(charges::CheckBeforeSave(r, CommandKind::Save)->message.startsWith(noReason));
}

TEST_F(SaveChecks, QuantitiesOfBothWindows)
{
    // A free exam is known by the flag on its listing row, not by its zero rate, so the row has to
    // exist before the free item case is planned.
    exec(
        "INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, RateA, isFreeItem) VALUES "
        "('XR', 'XR090', 'Free Consult', 0, '1')");
    // The last cases pin the upper bound from both sides: 32767, the largest signed 16-bit number,
    // passes and 32768 is refused. Their amount is left as it was, so only the quantity can
    // decide.
    struct Case {
        const char *name;
        common::RequestKind kind;
        std::function<void(RequestSnapshot &)> change;
        const char *message; // "" when the request passes
    } cases[] = {
        {"IPD zero amount", common::RequestKind::InPatient,
         [](RequestSnapshot &r) { r.lines[0].amount = "0.00"; }, "Enter the quantity for Chest PA."},
        {"IPD ward line, zero amount, quantity 1", common::RequestKind::InPatient,
         [](RequestSnapshot &r) {
             // On a ward request the quantity is judged instead of the amount: amount 0 with
             // quantity 1 passes here, and the next case is refused for quantity 0 with its amount
             // untouched.
             r.nursingRequest = true;
             r.lines[0].amount = "0";
         },
         ""},
        {"IPD ward line, quantity 0", common::RequestKind::InPatient,
         [](RequestSnapshot &r) {
             r.nursingRequest = true;
             r.lines[0].quantity = "0";
         },
         "Enter the quantity for Chest PA."},
        {"OPD zero amount", common::RequestKind::OutPatient,
         [](RequestSnapshot &r) { r.lines[0].amount = ""; },
         "Please indicate the quantity for the exam 'Chest PA'."},
        {"OPD zero amount in OR mode", common::RequestKind::OutPatient,
         [](RequestSnapshot &r) {
             // The same zero amount that is refused without an OR number passes once the request
             // carries one.
             r.lines[0].amount = "0.00";
             r.orNumber = "OR1234";
         },
         ""},
        {"OPD free item", common::RequestKind::OutPatient,
         [](RequestSnapshot &r) {
             r.lines[0] = rows::examLine(1, "XR", "XR090", "Free Consult", "1", "0.00");
         },
         ""},
        {"quantity not a number", common::RequestKind::OutPatient,
         [](RequestSnapshot &r) { r.lines[0].quantity = "two"; }, "must be a number from 0 to 32,767"},
        {"quantity 32,767", common::RequestKind::OutPatient,
         [](RequestSnapshot &r) { r.lines[0].quantity = "32767"; }, ""},
        {"quantity 32,768", common::RequestKind::OutPatient,
         [](RequestSnapshot &r) { r.lines[0].quantity = "32768"; }, "must be a number from 0 to 32,767"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RequestSnapshot r =
            c.kind == common::RequestKind::InPatient ? rows::inPatientRequest() : rows::outPatientRequest();
        c.change(r);
        const auto refusal = plan(r);
        if (QString(c.message).isEmpty()) {
            // The message is read only when the expectation fails, that is, when there is a
            // refusal to read it from.
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->message.contains(c.message)) << refusal->message.toStdString();
        // Grid rows count from 1, so lines[0] is row 1.
        EXPECT_EQ(refusal->row, 1);
        // Each window has its own column layout, so the column is looked up by the request's kind.
        // A zero amount also points at the quantity cell, as that is what the clerk has to fill
        // in.
        EXPECT_EQ(refusal->col, common::ColumnsOf(r.kind).quantity);
    }
}

// Save and Send for Payment hand the lines on as the charge rows hold them:
// a quantity or an amount they cannot hold is refused in words at its cell
// before anything is written or converted, by either command.
TEST_F(SaveChecks, NumbersTheChargeRowsCannotHoldAreRefusedBySaveAndBySendForPayment)
{
    const common::GridColumns &c = common::OutPatientColumns();
    // The limit is that of a signed 64-bit count of ten-thousandths: 9,223,372,036,854,775,807 /
    // 10,000 = 922,337,203,685,477.5807. So 922337203685477.00 below still fits and
    // 922337203685478.00 does not.
    const QString pastMoney = "is beyond the largest amount the system can keep (922,337,203,685,477.58).";
    struct Case {
        const char *name;
        std::function<void(RequestSnapshot &)> change;
        QString message; // "" when the request passes
        // The column the refusal must point at; -1 in the passing cases, where it is never
        // compared.
        int col;
    };
    const Case cases[] = {
        {"a quantity of two trillion",
         [](RequestSnapshot &r) {
             // Two trillion at 350.00 each makes 700,000,000,000,000.00, which is still under the
             // money limit, so the refusal can only be about the quantity.
             r.lines[0].quantity = "2000000000000";
             r.lines[0].amount = "700000000000000.00";
         },
         "The quantity for Chest PA must be a number from 0 to 32,767.", c.quantity},
        {"an amount past money's end", [](RequestSnapshot &r) { r.lines[0].amount = "922337203685478.00"; },
         "The amount of Chest PA " + pastMoney, c.price},
        {"money's end itself", [](RequestSnapshot &r) { r.lines[0].amount = "922337203685477.00"; }, "", -1},
        {"a reader's fee past money's end",
         [](RequestSnapshot &r) {
             r.lines[0].reader = "D001";
             r.lines[0].readerFee = "1000000000000000";
         },
         "The reader's fee of Chest PA " + pastMoney, c.readerFee},
        {"a professional fee past money's end",
         [](RequestSnapshot &r) {
             r.lines[0].pf = "D004";
             r.lines[0].pfFee = "1000000000000000";
         },
         "The professional fee of Chest PA " + pastMoney, c.pfFee},
        {"a fee without its doctor is not charged",
         [](RequestSnapshot &r) {
             // The reader "0" stands for no reader, so the fee beside it is not judged, though the
             // same fee is refused when D001 is named.
             r.lines[0].reader = "0";
             r.lines[0].readerFee = "1000000000000000";
         },
         "", -1},
    };
    for (const CommandKind command : {CommandKind::Save, CommandKind::SendForPayment}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(k.name) +
                         (command == CommandKind::Save ? ", Save" : ", Send for Payment"));
            RequestSnapshot r = rows::outPatientRequest();
            k.change(r);
            // CheckBeforeSave is used because it takes the command; both commands must give the
            // same text, row and column for a case.
            const auto refusal = charges::CheckBeforeSave(r, command);
            if (k.message.isEmpty()) {
                EXPECT_FALSE(refusal) << refusal->message.toStdString();
                continue;
            }
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->message, k.message);
            EXPECT_EQ(refusal->row, 1);
            EXPECT_EQ(refusal->col, k.col);
        }
    }
}

TEST_F(SaveChecks, EmailCashBasisAndFileNumber)
{
    // An e-mail charge needs the first address; the frame opens.
    Prog.RisSetting2 = true;
    // Marks the exam itself as an e-mail charge. The mark stays for the rest of the test, so each
    // later plan of this exam meets the e-mail rule too.
    exec("UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '1' WHERE ItemID = 'XR001'");
    RequestSnapshot r = rows::outPatientRequest();
    auto refusal = plan(r);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Atleast 1 email address is required.");
    EXPECT_TRUE(refusal->showEmailPanel);
    // One address in the first place is enough; the others stay as they were.
    r.emails[0] = "ana@example.org";
    // The whole plan is kept here, since emailCharge must be set even when nothing is refused.
    const charges::SavePlan passed = charges::PlanSave(r, charges::ProgramSections());
    EXPECT_FALSE(passed.refusal);
    EXPECT_TRUE(passed.emailCharge);

    // A patient under cash basis, with setting 49 off.
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', 0)");
    // This request has no e-mail address either, and its exam is still an e-mail charge, so the
    // message also shows that the cash basis is judged first.
    refusal = plan(rows::inPatientRequest());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Patient has been placed under cash basis. Please contact the credit and "
                                "collections officer.");

    // A typed file number another patient holds.
    Prog.RisSetting3 = true;
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum, ControlNum) VALUES "
         "('H1', 'XR', 'RF40', 40)");
    // r still has the address given above, which leaves the file number as the only thing to
    // refuse.
    r.fileNumber = "RF40";
    refusal = plan(r);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->message.startsWith("The File Num. RF40 is assigned to O'Neil, Sean Park."))
        << refusal->message.toStdString();
    EXPECT_EQ(refusal->focus, "txtFileNumber");
    r.hospNo = "H1"; // the patient's own number
    EXPECT_FALSE(plan(r));
}

// An in-patient save's checks on the patient, the doctor and the e-mail
// charge: the first that fails refuses it, in this order, with the e-mail
// address judged only after the lines' quantities.
TEST_F(SaveChecks, InPatientRefusalsInTheirOrder)
{
    const QString cashBasis =
        "Patient has been placed under cash basis. Please contact the credit and collections officer.";
    const QString doctor = "Please enter patient's requesting doctor";
    const QString email = "Atleast 1 email address is required.";
    // Going down the table, the faults are taken away from the front of the order, so each case
    // shows which check comes next.
    struct Case {
        const char *name;
        const char *flag; // OkeyXRay of the admission's tbPatient2 row; nullptr: no row
        const char *setting49;
        const char *doctorId;
        bool emailCharge;
        const char *quantity;
        QString expected; // "" for none
    };
    const Case cases[] = {
        {"everything wrong: the cash basis first", "0", "0", "D999", true, "1", cashBasis},
        {"no flag row: the doctor next", nullptr, "0", "D999", true, "1", doctor},
        {"flag on: the doctor next", "1", "0", "D999", true, "1", doctor},
        {"cash basis left to the lines with setting 49", "0", "1", "D999", true, "1", doctor},
        {"the quantity before the e-mail", "1", "0", "D004", true, "0", "Enter the quantity for Chest PA."},
        {"the e-mail address", "1", "0", "D004", true, "1", email},
        {"no doctor named", "1", "0", "0", true, "1", email},
        {"nothing wrong", "1", "0", "D004", false, "1", ""},
    };
    Prog.RisSetting2 = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The database lives through all the cases, so the row of the previous one must go;
        // otherwise the case without a row would still find a flag.
        exec("DELETE FROM PATIENT_DATA..tbPatient2");
        if (c.flag)
            exec(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', %1)")
                    .arg(QLatin1String(c.flag)));
        // Written in both directions for the same reason: the last case needs the mark taken off
        // again.
        exec(QStringLiteral(
                 "UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '%1' WHERE ItemID = 'XR001'")
                 .arg(c.emailCharge ? '1' : '0'));
        Prog.RisSetting49 = QLatin1String(c.setting49);
        RequestSnapshot r = rows::inPatientRequest();
        r.doctorId = QLatin1String(c.doctorId);
        r.lines[0].quantity = QLatin1String(c.quantity);
        // The quantity doubles as the amount, so "0" makes both zero and "1" leaves both valid.
        r.lines[0].amount = QLatin1String(c.quantity);
        const auto refusal = plan(r);
        // A pass becomes an empty text, so refused and passing cases share one comparison and no
        // empty optional is read.
        EXPECT_EQ(refusal ? refusal->message : QString(), c.expected);
    }
}

} // namespace
