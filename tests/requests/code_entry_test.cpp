// A code confirmed with Enter in the exam grid, by column and line kind:
// departments, the cash basis and discharge clearance, exams, doctor lines,
// supplies, and the ward line cancelled by double click.
#include "requests/code_entry.h"

#include "common/state.h"

#include "entry_fixture.h"

using common::Prog;
using common::RequestKind;

namespace {

class CodeEntry : public EntryDbTest {
protected:
    // The clerk types `text` into the cell and presses Enter.
    void enter(EntryRig &rig, int row, int col, const QString &text)
    {
        rig.At(row, col);
        rig.Type(text);
        rig.Enter();
    }

    // Pricing that accepts every code the way the pricer fills a line.
    static void acceptEveryExam(EntryRig &rig)
    {
        // The code is recorded in `priced` before the line is filled, so a test can tell a code
        // that reached pricing from one stopped earlier. The line filled is the grid's current
        // row, since the port receives only the code. Quantity is filled for out-patients alone;
        // the "1" an in-patient line ends with has to come from the code under test.
        rig.ports.validateExams = [&rig](const QString &code) {
            rig.priced << code;
            const int row = rig.grid.Row();
            rig.Fill(row, {{rig.c.code, code}, {rig.c.exam, "Chest PA"}, {rig.c.price, "350.00"}});
            if (rig.kind == Out) rig.Fill(row, {{rig.c.quantity, "1"}});
            return true;
        };
    }

    static void cashBasisBySection(EntryRig &rig)
    {
        // Sections other than XR and CT get a null string, meaning the window names no flag column
        // for them.
        rig.ports.cashBasisFlagColumn = [](const QString &section) {
            return section == QLatin1String("XR")   ? QStringLiteral("OkeyXRay")
                   : section == QLatin1String("CT") ? QStringLiteral("OkeyCT")
                                                    : QString();
        };
    }
};

const QString CashBasisMessage =
    QStringLiteral("Patient has been placed under cash basis. Please contact the credit "
                   "and collections officer.\r\n Unable to continue.");

TEST_F(CodeEntry, ADepartmentFillsItsLineAndMovesToTheCode)
{
    EntryRig &rig = Rig(Out);
    enter(rig, 1, rig.c.department, "CX");
    EXPECT_EQ(rig.Cell(1, rig.c.department), "CX");
    EXPECT_EQ(rig.Cell(1, rig.c.exam), "X-RAY SUPPLIES");
    EXPECT_EQ(rig.Cell(1, rig.c.location), "117");
    EXPECT_EQ(rig.Cell(1, rig.c.inventoryCode), "CS");
    EXPECT_EQ(rig.host.Showing(), "box 1:2");

    // A department that names none: the look-up says so, the clerk stays.
    dialogs.Answer("Item does not exists.");
    // The unknown department stays in its cell and the editor stays on column 1, so the clerk can
    // correct it instead of moving on to a code.
    enter(rig, 1, rig.c.department, "QQ");
    EXPECT_EQ(rig.Cell(1, rig.c.department), "QQ");
    EXPECT_EQ(rig.host.Showing(), "box 1:1");
}

TEST_F(CodeEntry, AnotherSectionsDepartmentSwitchesTheSectionWithItsSetUp)
{
    Prog.SetupUnifiedSections = true;
    EntryRig &rig = Rig(In);
    // The count is taken after the rig is built, so mark-ups loaded while building it cannot
    // satisfy the check that the switch loads them again.
    const int loaded = rig.markUpsLoaded;
    ASSERT_FALSE(Prog.SetupItemReader);
    enter(rig, 1, rig.c.department, "CT");
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");
    EXPECT_TRUE(Prog.SetupItemReader); // CT's set-up came with the switch
    EXPECT_GT(rig.markUpsLoaded, loaded);
    EXPECT_EQ(rig.host.Showing(), "box 1:2");
}

TEST_F(CodeEntry, CashBasisFlagsOfTheAdmission)
{
    struct Case {
        const char *name;
        const char *flag; // nullptr: no tbPatient2 row
        const char *admission;
        bool under;
    };
    // Only a flag that is present and false, 0 or 'False', puts the patient under cash basis.
    // Null, a missing row and an unknown admission all leave saving open, so absent data must not
    // be read as 0.
    const Case cases[] = {
        {"flag Null", "NULL", "100001", false},
        {"flag 1", "1", "100001", false},
        {"flag 0", "0", "100001", true},
        {"flag False", "'False'", "100001", true},
        {"no second row", nullptr, "100001", false},
        {"no admission row", nullptr, "100099", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM PATIENT_DATA..tbPatient2");
        if (c.flag)
            exec(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', %1)")
                    .arg(QString::fromLatin1(c.flag)));
        EntryRig &rig = Rig(In);
        rig.host.stayNumber = QString::fromLatin1(c.admission);
        cashBasisBySection(rig);
        // The message is queued only for the cases that should raise it, and the Pending check at
        // the end of the loop fails if a queued one was never shown.
        if (c.under) dialogs.Answer(CashBasisMessage);
        enter(rig, 1, rig.c.department, "XR");
        // The optional tells "saving was set to off" from "saving was never touched"; the
        // out-patient test further down relies on the second.
        ASSERT_TRUE(rig.host.saveEnabled.has_value());
        EXPECT_EQ(*rig.host.saveEnabled, !c.under);
        // The line stays; the clerk goes on to its code.
        EXPECT_EQ(rig.host.Showing(), "box 1:2");
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
}

TEST_F(CodeEntry, WithoutTheWindowsOwnFlagTheCatalogNamesIt)
{
    Prog.SetupUnifiedSections = true;
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay, OkeyUltra) VALUES ('100001', 0, 1)");
    // No flag column port is set on this rig, so the column has to come from the section catalog.
    // XR leads to OkeyXRay, which is 0 and blocks saving; changing the same line to US leads to
    // OkeyUltra, which is 1 and opens it again.
    EntryRig &rig = Rig(In, {}, 2);
    dialogs.Answer(CashBasisMessage);
    enter(rig, 1, rig.c.department, "XR");
    EXPECT_EQ(rig.host.saveEnabled, false);
    enter(rig, 1, rig.c.department, "US");
    EXPECT_EQ(rig.host.saveEnabled, true);
}

TEST_F(CodeEntry, TheOutPatientWindowChecksNoCashBasis)
{
    // The flag is 0, which would block an in-patient. An unset `saveEnabled` shows that the
    // out-patient window does not merely pass the check but never reports a result.
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('000001OPD', 0)");
    EntryRig &rig = Rig(Out);
    cashBasisBySection(rig);
    enter(rig, 1, rig.c.department, "XR");
    EXPECT_FALSE(rig.host.saveEnabled.has_value());
}

TEST_F(CodeEntry, SavingFollowsEveryLineNotTheLastCheck)
{
    Prog.SetupUnifiedSections = true;
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay, OkeyCT) VALUES ('100001', 0, 1)");
    EntryRig &rig = Rig(In, {}, 2);
    cashBasisBySection(rig);
    dialogs.Answer(CashBasisMessage);
    enter(rig, 1, rig.c.department, "XR");
    EXPECT_EQ(rig.host.saveEnabled, false);
    // A later line of a section the patient may be charged in does not
    // open saving while the X-ray line is there.
    enter(rig, 2, rig.c.department, "CT");
    EXPECT_EQ(rig.host.saveEnabled, false);
    // Once no line is of X-ray, saving opens.
    enter(rig, 1, rig.c.department, "CT");
    EXPECT_EQ(rig.host.saveEnabled, true);
}

TEST_F(CodeEntry, AtTheClientThatClearsPatientsEveryMoveAsksFirst)
{
    Prog.ClientCode = QStringLiteral("ZORP");
    exec("INSERT INTO RADIOLOGY..tbRadioClearance (IDNum, RevenueID, RecordStatus) VALUES ('100001', 'XR', "
         "1)");
    EntryRig &rig = Rig(In);
    // The cells are filled directly instead of through Enter, so the clearance is first asked
    // about when Enter is pressed in the quantity.
    rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}});
    rig.At(1, rig.c.quantity);
    dialogs.Answer("XR is already cleared!");
    rig.Enter();
    EXPECT_EQ(rig.host.saveEnabled, false);
    EXPECT_EQ(rig.grid.Col(), rig.c.quantity);
    EXPECT_EQ(rig.host.Showing(), "");

    // A clearance row counts only while its RecordStatus is 1. With 0 the same key press goes
    // through, turns saving back on and moves to the combo in column 40.
    exec("UPDATE RADIOLOGY..tbRadioClearance SET RecordStatus = 0");
    rig.At(1, rig.c.quantity);
    rig.Enter();
    EXPECT_EQ(rig.host.saveEnabled, true);
    EXPECT_EQ(rig.host.Showing(), "combo 1:40 Routine");
    // The in-patient window of any other client asks nothing.
    Prog.ClientCode = QStringLiteral("VX");
    // The clearance is put back in force so that the client code is the only difference from the
    // refused move above.
    exec("UPDATE RADIOLOGY..tbRadioClearance SET RecordStatus = 1");
    rig.At(1, rig.c.quantity);
    rig.Enter();
    EXPECT_EQ(rig.host.Showing(), "combo 1:40 Routine");
}

TEST_F(CodeEntry, AnExamOfTheCurrentSectionIsPriced)
{
    for (RequestKind kind : {In, Out}) {
        SCOPED_TRACE(kind == In ? "in-patient" : "out-patient");
        EntryRig &rig = Rig(kind);
        acceptEveryExam(rig);
        rig.At(1, rig.c.department);
        rig.Stops();
        enter(rig, 1, rig.c.code, "XR001");
        EXPECT_EQ(rig.priced, QStringList{"XR001"});
        EXPECT_EQ(rig.session.RowRevenueID, "XR");
        EXPECT_EQ(Prog.ItemRevenueID, "XR");
        EXPECT_EQ(rig.Cell(1, rig.c.quantity), "1");
        // The pricing port fills only the price, so the amount is worked out afterwards: 1 x
        // 350.00 gives 350.00.
        EXPECT_EQ(rig.Cell(1, rig.c.amount), "350.00");
        EXPECT_GT(rig.reapplied, 0);
        EXPECT_EQ(rig.session.Line(1).confirmedCode, "XR001");
        EXPECT_EQ(rig.session.Line(1).kind, requests::LineKind::Exam);
        EXPECT_EQ(rig.host.Showing(), "box 1:5");
        // The move's own adjustments leave Price and Amount as they were.
        EXPECT_TRUE(rig.session.Rules().Locked(rig.c.price));
    }
}

TEST_F(CodeEntry, ARefusedExamLeavesTheClerkOnTheCode)
{
    // The pricing port is left as the rig supplies it, and it refuses the code. The code is still
    // recorded as tried, but `confirmedCode` must stay empty, or the line would pass for a priced
    // one.
    EntryRig &rig = Rig(In);
    rig.Fill(1, {{rig.c.department, "XR"}});
    enter(rig, 1, rig.c.code, "XR999");
    EXPECT_EQ(rig.priced, QStringList{"XR999"});
    EXPECT_EQ(rig.host.Showing(), "box 1:2");
    EXPECT_EQ(rig.session.Line(1).confirmedCode, "");
    EXPECT_GT(rig.reapplied, 0);
}

TEST_F(CodeEntry, AFreeExamShowsItsChargeCounter)
{
    // XR001 is free with a count of 3, while XR004 is not free and has a count of 0. Were the
    // notice refreshed for the second exam, it would name XR004 and show 0.
    exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, isFreeItem, ChargeCount) "
         "VALUES ('XR', 'XR001', 'Chest PA', '1', 3), ('XR', 'XR004', 'Spine', '0', 0)");
    EntryRig &rig = Rig(Out, {}, 2);
    acceptEveryExam(rig);
    rig.Fill(1, {{rig.c.department, "XR"}});
    enter(rig, 1, rig.c.code, "XR001");
    EXPECT_EQ(rig.host.chargeCount, " Exam (code : XR001) Charge Counter : 3");
    // An exam that is not free leaves the notice as it is.
    rig.Fill(2, {{rig.c.department, "XR"}});
    enter(rig, 2, rig.c.code, "XR004");
    EXPECT_EQ(rig.host.chargeCount, " Exam (code : XR001) Charge Counter : 3");
}

TEST_F(CodeEntry, ADoctorsFeeLine)
{
    struct Case {
        RequestKind kind;
        const char *description;
    };
    for (const Case &c : {Case{In, "DR. Santos, Maria"}, Case{Out, "PROF. FEE: DR. Santos, Maria"}}) {
        SCOPED_TRACE(c.description);
        EntryRig &rig = Rig(c.kind);
        // The 9.00 left in price and amount is there to be cleared: the blanks expected below
        // could otherwise come from cells that were never filled.
        rig.Fill(1, {{rig.c.department, "RD"}, {rig.c.price, "9.00"}, {rig.c.amount, "9.00"}});
        // The lock is read before the code is entered because the two windows differ. An
        // in-patient line ends with its quantity locked whatever it was before, while an
        // out-patient line keeps the lock it had.
        const bool quantityLocked = rig.session.Rules().Locked(rig.c.quantity);
        enter(rig, 1, rig.c.code, "D001");
        EXPECT_EQ(rig.Cell(1, rig.c.code), "D001");
        EXPECT_EQ(rig.Cell(1, rig.c.exam), c.description);
        EXPECT_EQ(rig.Cell(1, rig.c.quantity), "1");
        EXPECT_EQ(rig.Cell(1, rig.c.price), "");
        EXPECT_EQ(rig.Cell(1, rig.c.amount), "");
        EXPECT_EQ(rig.Cell(1, rig.c.canEdit), "Y");
        // A doctor's code is looked up in the doctor list and must not reach exam pricing.
        EXPECT_TRUE(rig.priced.isEmpty());
        // The fee is typed next, in the price.
        EXPECT_EQ(rig.host.Showing(), "box 1:4");
        EXPECT_TRUE(rig.session.Rules().Locked(rig.c.price));
        EXPECT_EQ(rig.session.Rules().Locked(rig.c.quantity), c.kind == In || quantityLocked);
    }
    // A code the doctor list does not know.
    EntryRig &rig = Rig(In);
    rig.Fill(1, {{rig.c.department, "RD"}});
    dialogs.Answer("Invalid Code.");
    enter(rig, 1, rig.c.code, "D999");
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(rig.Cell(1, rig.c.code), "D999");
    EXPECT_EQ(rig.host.Showing(), "box 1:2");
}

TEST_F(CodeEntry, LinesWithNothingToLookUp)
{
    EntryRig &rig = Rig(Out, {}, 2);
    // A department without a stock location, and no department at all.
    rig.Fill(1, {{rig.c.department, "ZX"}});
    enter(rig, 1, rig.c.code, "ANY");
    EXPECT_EQ(rig.host.Showing(), "box 1:2");
    rig.Fill(2, {{rig.c.department, ""}});
    rig.grid.SetRow(2);
    rig.grid.SetCol(rig.c.code);
    rig.engine.EnterCell();
    rig.Type("XR001");
    rig.Enter();
    EXPECT_EQ(rig.host.Showing(), "box 2:2");
    // Neither line may reach pricing or raise a message; the clerk simply stays in the code cell.
    EXPECT_TRUE(rig.priced.isEmpty());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(CodeEntry, ASectionWithoutItsSetUpTakesNoCode)
{
    // The set-up row is removed before the rig is built, so no set-up read earlier for this rig
    // can hide its absence. The empty `priced` below shows that the code is stopped before
    // pricing.
    exec("DELETE FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    EntryRig &rig = Rig(In);
    rig.Fill(1, {{rig.c.department, "XR"}});
    dialogs.Answer("Please contact IT Department for revenue settings.\r\n*Revenue Markups\r\n*Request "
                   "Settings\r\n*Result security preferences");
    enter(rig, 1, rig.c.code, "XR001");
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
    EXPECT_TRUE(rig.priced.isEmpty());
}

TEST_F(CodeEntry, ASupplyLineOfTheStockRoom)
{
    installDrugComponents();
    struct Case {
        RequestKind kind;
        const char *price;
    };
    for (const Case &c : {Case{In, "26.25"}, Case{Out, "25.00"}}) {
        SCOPED_TRACE(c.price);
        EntryRig &rig = Rig(c.kind);
        // Confirming the department opens the code cell, so the item code is typed straight after
        // it without placing the cursor again.
        enter(rig, 1, rig.c.department, "CX");
        rig.Type("100203");
        rig.Enter();
        EXPECT_EQ(rig.Cell(1, rig.c.code), "100203");
        EXPECT_EQ(rig.Cell(1, rig.c.exam), "Syringe 10 mL");
        EXPECT_EQ(rig.Cell(1, rig.c.price), c.price);
        EXPECT_EQ(rig.Cell(1, rig.c.quantity), "1");
        EXPECT_EQ(rig.session.Line(1).kind, requests::LineKind::Supply);
        EXPECT_EQ(rig.host.Showing(), "box 1:5");
    }
}

// Three lines are set up to tell a cancelled line from its neighbours: XR008 and CT002 came from
// the ward, each with its request number and one supply, while XR004 has neither. The two ward
// lines belong to different departments, so cancelling CT002 has to use CT and not the section of
// the other lines.
class WardLineCancel : public CodeEntry {
protected:
    void SetUp() override
    {
        CodeEntry::SetUp();
        exec("INSERT INTO STATION..tbNurseCommunicationFile (idnum, ItemID, Revenueid, RecordStatus, "
             "RequestNum) "
             "VALUES ('100001', 'XR008', 'XR', '', 'NR0001'), ('100001', 'CT002', 'CT', '', 'NR0002')");
        exec("INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, "
             "Location) "
             "VALUES ('XR', 'XR008', 'CX', '100202', 1, '117'), ('CT', 'CT002', 'CY', '100201', 1, '22')");
        EntryRig &rig = Rig(In, {}, 3);
        rig.session.Opening().NursingRequest = true;
        rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR008"}, {rig.c.lineRequestRef, "NR0001"}});
        rig.Fill(2, {{rig.c.department, "CT"}, {rig.c.code, "CT002"}, {rig.c.lineRequestRef, "NR0002"}});
        rig.Fill(3, {{rig.c.department, "XR"}, {rig.c.code, "XR004"}});
        // Supplies are loaded once the lines are in the grid, because they are looked up from its
        // rows. This gives two supply lines, one for XR008 and one for CT002.
        rig.session.Supplies().LoadSuppliesForAllRows(rig.grid, rig.c);
        rig.session.Line(3).confirmedCode = "XR004";
    }
    // Looking up by item alone is enough here, since each ward item is inserted once. An empty
    // status is a request still standing, and "R" is one revoked.
    QString status(const char *item)
    {
        return scalar(
            QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE ItemID = '%1'")
                .arg(QString::fromLatin1(item)));
    }
};

TEST_F(WardLineCancel, YesRevokesThatLineAloneUnderItsOwnDepartment)
{
    EntryRig &rig = *rig_;
    rig.At(2, rig.c.code);
    dialogs.Answer("Do you want to cancel request?", platform::vbYes);
    rig.engine.DoubleClick();
    EXPECT_EQ(dialogs.Messages().back().title, "Warning");
    EXPECT_EQ(status("CT002"), "R");
    EXPECT_EQ(status("XR008"), "");
    // Rows() counts the heading row too, so three lines make 4 and removing one leaves 3. XR004
    // moves up from row 3 to row 2, and its confirmed code must move with it, or the session would
    // describe a different line from the grid.
    ASSERT_EQ(rig.grid.Rows(), 3);
    EXPECT_EQ(rig.Cell(1, rig.c.code), "XR008");
    EXPECT_EQ(rig.Cell(2, rig.c.code), "XR004");
    EXPECT_EQ(rig.session.Line(2).confirmedCode, "XR004");
    // The host is told the row number the line had when it was removed, so that it can drop
    // whatever it keeps for that row.
    EXPECT_EQ(rig.host.removedLines, std::vector<int>{2});
    // The cancelled line's supplies went with it.
    ASSERT_EQ(rig.session.Supplies().Lines().size(), 1u);
    EXPECT_EQ(rig.session.Supplies().Lines()[0].examCode, "XR008");
    EXPECT_GT(rig.totalled, 0);
}

TEST_F(WardLineCancel, NoKeepsEverything)
{
    EntryRig &rig = *rig_;
    rig.At(1, rig.c.code);
    dialogs.Answer("Do you want to cancel request?", platform::vbNo);
    rig.engine.DoubleClick();
    EXPECT_EQ(status("XR008"), "");
    // All three lines and both supply lines remain, so the answer has to be known before the grid,
    // the supplies or the ward's record are touched.
    EXPECT_EQ(rig.grid.Rows(), 4);
    EXPECT_EQ(rig.session.Supplies().Lines().size(), 2u);
}

} // namespace
