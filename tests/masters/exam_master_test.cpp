// The exam master as the administrator uses it: a section's exams listed as
// typed, one opened, its rates changed or derived from a percentage, a supply
// added, saved; what the price list, the section's own master and the
// supplies hold afterwards, and what request pricing then charges.
#include "exam_fixture.h"

#include "common/request_grid.h"
#include "platform/forms/keys.h"
#include "pricing/validate_exams.h"
#include "support/saving_rows.h"
#include "support/table_cells.h"

#include <QStringList>

namespace {

// The price an out-patient request line gets for the code, through the
// program's own code search, patient facts and rates.
QString outPatientPrice(const QString &code)
{
    const auto kind = common::RequestKind::OutPatient;
    const common::GridColumns &cols = common::ColumnsOf(kind);
    common::TableCells grid(gridcells::Empty(kind, 2));
    grid.SetText(1, cols.department, QStringLiteral("XR"));
    grid.SetText(1, cols.code, code);
    bool nursing = false;
    pricing::ExamRowContext line(kind, grid, cols, nursing);
    line.row = 1;
    line.col = cols.code;
    line.stayNumber = QStringLiteral("000001OPD");
    line.isExamAlreadySelected = [](int, const QString &, const QString &) { return false; };
    if (!pricing::ValidateExams(line, code, pricing::ProgramPricingPorts())) return QStringLiteral("refused");
    return grid.Text(1, cols.price);
}

QStringList rateBoxes(frmExamBuild &w)
{
    QStringList texts;
    for (int i = 0; i < 14; ++i)
        texts << w.RateBox(i)->Text();
    return texts;
}

TEST_F(ExamMasterTest, AnExamEditedWithASupplyIsWhatPricingCharges)
{
    frmExamBuild &w = open();
    // Typing narrows the list to the exams whose name starts so.
    ui::Type(w.txtSearch, "chest");
    EXPECT_EQ(w.txtSearch->Text(), "CHEST");
    EXPECT_GT(rowOf(w, "XR001"), 0);
    EXPECT_GT(rowOf(w, "XR002"), 0);
    EXPECT_EQ(rowOf(w, "XR003"), -1); // the skull

    ui::ClickCell(w.grdTable.get(), rowOf(w, "XR002"), 2);
    ui::Click(w.cmdEdit);
    ASSERT_EQ(w.tabBuild->Tab(), 1);
    EXPECT_EQ(w.txtExamID->Text(), "XR002");
    EXPECT_EQ(w.txtExam->Text(), "Chest PA and Lateral");
    EXPECT_TRUE(w.optClass(0)->Value());
    EXPECT_EQ(w.txtRateA->Text(), "520");
    EXPECT_EQ(w.txtRateN->Text(), "1352");

    retype(w.txtRateA, "555.5");
    // The exam's quantity is open: its maximum can be typed.
    EXPECT_EQ(w.chkQuantity->Value(), 1);
    retype(w.txtMaxQty, "3");

    // The stored supply is listed; a second one goes on a new row: after
    // the quantity, Enter moves there, the section's one stock department
    // comes by itself, then the item and its quantity, Enter after each.
    w.tabBuild->SetTab(2);
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 2), "100204");
    ui::ClickCell(w.grdSupplies.get(), 1, 4);
    ASSERT_TRUE(w.txtEntry->Visible());
    retype(w.txtEntry, "2");
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    ASSERT_EQ(w.grdSupplies->Row(), 2);
    ASSERT_EQ(w.grdSupplies->Col(), 1);
    EXPECT_EQ(w.txtEntry->Text(), "CX");
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    ASSERT_EQ(w.grdSupplies->Col(), 2);
    EXPECT_EQ(w.grdSupplies->TextMatrix(2, 5), "117");
    ui::Type(w.txtEntry, "100203");
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    ASSERT_EQ(w.grdSupplies->Col(), 4);
    EXPECT_EQ(w.grdSupplies->TextMatrix(2, 3), "Syringe 10 mL");
    retype(w.txtEntry, "2.5");
    ui::Press(w.txtEntry, platform::vbKeyReturn);

    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(w.tabBuild->Tab(), 0);
    EXPECT_EQ(w.txtExamID->Text(), "");

    EXPECT_EQ(
        rowsOf("SELECT RateA, RateB, Classification, OpenQuantity, Status FROM RADIOLOGY..tbBillExamListing "
               "WHERE RevenueID = 'XR' AND ItemID = 'XR002'"),
        "555.5|572|A|1|A");
    EXPECT_EQ(rowsOf("SELECT OpenQuantity, MaxQty, isSupply, RateA FROM BUILD_FILE..tbCoXrayExam "
                     "WHERE XrayExamID = 'XR002'"),
              "1|3|0|555.5");
    // 2.5 rounds to the even 2.
    EXPECT_EQ(rowsOf("SELECT RevenueID, ItemID, Quantity, Location FROM RADIOLOGY..tbBuildSupplies "
                     "WHERE DepartmentID = 'XR' AND ExamCode = 'XR002'"),
              "CX|100203|2|117;CX|100204|2|117");
    EXPECT_EQ(rowsOf("SELECT Module, Activity FROM BUILD_FILE..tbUserLog WHERE EmployeeID = '1001'"),
              "XRAY|SAVE/ADD/EDIT EXAM");
    // The demo patient had the exam today: the clerk is told and goes on.
    dialogs.Answer("Patient was already charged with (XR002)");
    EXPECT_EQ(outPatientPrice("XR002"), "555.50");

    // Reopened, the reader's fees derived from a percentage of the stored
    // exam rates; the save stores them as the reader's-fee set.
    edit(w, QString(), "XR002");
    EXPECT_EQ(w.chkQuantity->Value(), 1);
    EXPECT_EQ(w.txtMaxQty->Text(), "3");
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 2), "100203");
    EXPECT_EQ(w.grdSupplies->TextMatrix(2, 2), "100204");
    ui::Click(w.optClass(1));
    EXPECT_EQ(w.txtRateA->Text(), "52");
    retype(w.RFratepercentage, "12.5");
    ui::Click(w.setRFpercentage);
    EXPECT_EQ(rateBoxes(w).mid(0, 3), (QStringList{"69.4375", "71.5", "78"}));
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(rowsOf("SELECT ReaderFeeA, ReaderFeeC, RateA, Classification FROM RADIOLOGY..tbBillExamListing "
                     "WHERE RevenueID = 'XR' AND ItemID = 'XR002'"),
              "69.4375|78|555.5|B");
    // The supply came through the second save unchanged.
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR002'"),
              "100203|2;100204|2");
    // The demo patient had the exam today: the clerk is told and goes on.
    dialogs.Answer("Patient was already charged with (XR002)");
    EXPECT_EQ(outPatientPrice("XR002"), "555.50");
}

// Amounts and quantities typed with thousands separators are read whole, as
// the language reads them: rate A "1,500.00" is 1,500.00 (not the 1 before
// the comma), rate B "2,500" is 2,500, the maximum "1,000" and the supply's
// quantity "1,200" are 1,000 and 1,200; each reads back as saved and the
// request charges 1,500.00.
TEST_F(ExamMasterTest, NumbersWithThousandsSeparatorsAreStoredWhole)
{
    frmExamBuild &w = open();
    edit(w, "chest", "XR002");
    retype(w.txtRateA, "1,500.00");
    retype(w.txtRateB, "2,500");
    retype(w.txtMaxQty, "1,000");
    w.tabBuild->SetTab(2);
    ui::ClickCell(w.grdSupplies.get(), 1, 4);
    ASSERT_TRUE(w.txtEntry->Visible());
    retype(w.txtEntry, "1,200");
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);

    EXPECT_EQ(rowsOf("SELECT RateA, RateB FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND "
                     "ItemID = 'XR002'"),
              "1500|2500");
    EXPECT_EQ(rowsOf("SELECT MaxQty FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR002'"), "1000");
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies WHERE DepartmentID = 'XR' AND "
                     "ExamCode = 'XR002'"),
              "100204|1200");

    edit(w, QString(), "XR002");
    EXPECT_EQ(w.txtRateA->Text(), "1500");
    EXPECT_EQ(w.txtRateB->Text(), "2500");
    EXPECT_EQ(w.txtMaxQty->Text(), "1000");
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 4), "1200");
    dialogs.Answer("Current entry will not be saved!", platform::vbYes);
    ui::Click(w.cmdCancel);
    dialogs.Answer("Patient was already charged with (XR002)");
    EXPECT_EQ(outPatientPrice("XR002"), "1500.00");
}

TEST_F(ExamMasterTest, BadEntriesAreRefusedAndStoreNothing)
{
    const auto stored = [this] {
        return rowsOf("SELECT * FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR001'") + "/" +
               rowsOf("SELECT * FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR001'") + "/" +
               rowsOf("SELECT ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'");
    };
    const QString before = stored();
    struct Case {
        const char *name;
        std::function<void(frmExamBuild &)> entry;
        const char *message;
        QWidget *(*focus)(frmExamBuild &);
    };
    const Case cases[] = {
        {"a rate that is no number", [](frmExamBuild &w) { retype(w.txtRateC, "12O"); },
         "Rate C should be of type NUMERIC.", [](frmExamBuild &w) -> QWidget * { return w.txtRateC.get(); }},
        // Beyond what a money column holds, written whole, in the
        // language's exponent and as the server's sixteen digits: kept, it
        // would be read back as another (negative) rate.
        {"a rate beyond the money range", [](frmExamBuild &w) { retype(w.txtRateA, "999999999999999"); },
         "Rate A is beyond the largest amount the system can keep (922,337,203,685,477.58).",
         [](frmExamBuild &w) -> QWidget * { return w.txtRateA.get(); }},
        {"a rate of sixteen digits", [](frmExamBuild &w) { retype(w.txtRateA, "1234567890123456"); },
         "Rate A is beyond the largest amount the system can keep (922,337,203,685,477.58).",
         [](frmExamBuild &w) -> QWidget * { return w.txtRateA.get(); }},
        {"a rate written with an exponent", [](frmExamBuild &w) { retype(w.txtRateB, "1e15"); },
         "Rate B is beyond the largest amount the system can keep (922,337,203,685,477.58).",
         [](frmExamBuild &w) -> QWidget * { return w.txtRateB.get(); }},
        {"an empty maximum quantity of an open quantity",
         [](frmExamBuild &w) {
             ASSERT_EQ(w.chkQuantity->Value(), 1);
             w.txtMaxQty->SetText(QString());
         },
         "Maximum Quantity should be of type NUMERIC.",
         [](frmExamBuild &w) -> QWidget * { return w.txtMaxQty.get(); }},
        {"a section of blanks", [](frmExamBuild &w) { retype(w.txtSectionID, "  "); },
         "Please select Section.", nullptr},
        {"one supply listed twice",
         [](frmExamBuild &w) {
             w.grdSupplies->SetRows(3);
             for (int r : {1, 2}) {
                 w.grdSupplies->SetTextMatrix(r, 1, "CX");
                 w.grdSupplies->SetTextMatrix(r, 2, "100203");
                 w.grdSupplies->SetTextMatrix(r, 4, "1");
                 w.grdSupplies->SetTextMatrix(r, 5, "117");
             }
         },
         "Supply 100203 is listed twice", nullptr},
    };
    frmExamBuild &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edit(w, "CHEST PA", "XR001");
        c.entry(w);
        dialogs.Answer(c.message);
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Pending(), 0u);
        // The entry stays for the user to correct.
        EXPECT_EQ(w.tabBuild->Tab(), 1);
        EXPECT_EQ(w.txtExamID->Text(), "XR001");
        if (c.focus) {
            EXPECT_TRUE(c.focus(w)->hasFocus());
        }
        dialogs.Answer("Current entry will not be saved!", platform::vbYes);
        ui::Click(w.cmdCancel);
        w.txtSearch->SetText(QString());
    }
    EXPECT_EQ(stored(), before);
}

TEST_F(ExamMasterTest, WithTheSwitchOffTheMasterIsOnlyBrowsed)
{
    for (const char *value : {"0", ""}) {
        SCOPED_TRACE(value);
        if (*value)
            priceSwitch(value);
        else
            platform::SaveSetting("KESTRARADIOLOGY", "UPDATEPROCPRICE", "ISENABLED", "0");
        frmExamBuild &w = open();
        EXPECT_FALSE(w.cmdNew->Enabled());
        EXPECT_FALSE(w.cmdEdit->Enabled());
        ASSERT_GT(rowOf(w, "XR001"), 0);
        ui::DoubleClickCell(w.grdTable.get(), rowOf(w, "XR001"), 2);
        ui::Press(w.grdTable, platform::vbKeyReturn);
        EXPECT_EQ(w.txtExamID->Text(), "");
        EXPECT_EQ(w.tabBuild->Tab(), 0);
        ui::Click(w.cmdClose);
    }
}

TEST_F(ExamMasterTest, ASaveFailingMidwayStoresNothingAndKeepsTheEntry)
{
    frmExamBuild &w = open();
    edit(w, "CHEST PA", "XR001");
    retype(w.txtRateA, "999");
    w.grdSupplies->SetRows(3);
    w.grdSupplies->SetTextMatrix(2, 1, "CX");
    w.grdSupplies->SetTextMatrix(2, 2, "100203");
    w.grdSupplies->SetTextMatrix(2, 4, "1");
    w.grdSupplies->SetTextMatrix(2, 5, "117");
    {
        rows::FailAtStatement fail(*db, QStringLiteral("Radiology_BuildInvDefaultFilm"));
        dialogs.Answer("The exam was not saved");
        ui::Click(w.cmdSave);
    }
    EXPECT_EQ(w.txtRateA->Text(), "999");
    EXPECT_EQ(w.tabBuild->Tab(), 1);
    EXPECT_EQ(
        rowsOf("SELECT RateA FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = 'XR001'"),
        "350");
    EXPECT_EQ(rowsOf("SELECT ItemID FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'"), "100204");
    // Saved again once the fault is gone.
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(
        rowsOf("SELECT RateA FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = 'XR001'"),
        "999");
}

TEST_F(ExamMasterTest, ANewExamIsFiledUnderTheCodeTheSaveIssues)
{
    frmExamBuild &w = open();
    beginNewExam(w, "Wrist Scaphoid Series");
    if (HasFatalFailure()) return;
    w.txtMaxQty->SetText("1");
    w.grdSupplies->SetTextMatrix(1, 1, "CX");
    w.grdSupplies->SetTextMatrix(1, 2, "100203");
    w.grdSupplies->SetTextMatrix(1, 4, "1");
    w.grdSupplies->SetTextMatrix(1, 5, "117");
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    const QString code = rowsOf("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' "
                                "AND Description = 'Wrist Scaphoid Series'");
    ASSERT_FALSE(code.isEmpty());
    EXPECT_NE(code, "NEW");
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT RateA, RateN, Classification FROM RADIOLOGY..tbBillExamListing "
                                    "WHERE ItemID = '%1'")
                         .arg(code)),
              "400|530|A");
    EXPECT_EQ(rowsOf(QStringLiteral(
                         "SELECT ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies WHERE DepartmentID = 'XR' "
                         "AND ExamCode = '%1'")
                         .arg(code)),
              "100203|1");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'NEW'"), "0");
    EXPECT_EQ(outPatientPrice(code), "400.00");
}

TEST_F(ExamMasterTest, ASupplyStoredWithoutLocationSurvivesASave)
{
    // Written by an older program: no location, no inventory code, no name.
    db->Execute(
        "INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, "
        "Location, InventoryCode) VALUES ('XR', 'XR001', 'CX', '100203', 3, NULL, NULL)");
    frmExamBuild &w = open();
    edit(w, "CHEST PA", "XR001");
    ASSERT_EQ(w.grdSupplies->Rows(), 3);
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 2), "100203");
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 5), "");
    EXPECT_EQ(w.grdSupplies->TextMatrix(1, 6), "");
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, ISNULL(Location, ''), ISNULL(InventoryCode, '') "
                     "FROM RADIOLOGY..tbBuildSupplies WHERE DepartmentID = 'XR' AND ExamCode = 'XR001'"),
              "100203|3||;100204|1|117|CS");
}

TEST_F(ExamMasterTest, ApostrophesAreStoredAndSearchedAsLetters)
{
    frmExamBuild &w = open();
    edit(w, "CHEST PA", "XR001");
    retype(w.txtExam, "Chest PA (O'Neil's view)");
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(rowsOf("SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR001'"),
              "Chest PA (O'Neil's view)");
    // Searched with its apostrophe, the exam is listed and opens.
    retype(w.txtSearch, "chest pa (o'n");
    EXPECT_GT(rowOf(w, "XR001"), 0);
    EXPECT_EQ(rowOf(w, "XR002"), -1);
    retype(w.txtSearch, "'");
    EXPECT_EQ(w.grdTable->Rows(), 1);
    w.txtSearch->SetText(QString());
    edit(w, "chest pa (o'", "XR001");
    EXPECT_EQ(w.txtExam->Text(), "Chest PA (O'Neil's view)");
}

} // namespace
