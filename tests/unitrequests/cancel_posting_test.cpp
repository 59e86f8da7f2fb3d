// Each kind of line cancelled through the window, per charge slip and per
// item, and what the stand-in tables hold afterwards: the request's cancel
// mark, what is left of its charge, the revoke record, the stock-card rows
// the cancellation added, and the fund payments it cancelled.
#include "cancel_fixture.h"

#include "charges/fund.h"
#include "common/stockcard.h"
#include "unitrequests/cancellation.h"
#include "unitrequests/statements.h"

namespace {

enum class Line {
    InExam,
    InExamWithSupplies,
    InExamWithSuppliesUnderDepartment,
    InDoctor,
    InSupply,
    InSupplyReversed,
    OutExam,
    OutDoctor,
    Cash,
    Other
};

struct LineCase {
    const char *name;
    bool perSlip;
    Line line;
    // mark | charge left | revoke record | stock rows added | fund cancellations
    const char *expected;
};

class CancelLines : public CancelTest, public ::testing::WithParamInterface<LineCase> {
protected:
    // R1 is the line of the case; per item a second line R2 stands beside
    // it on the slip and must stay as it is.
    QString setUp(Line line, bool perSlip)
    {
        const bool out = line == Line::OutExam || line == Line::OutDoctor;
        const QString id = out ? QStringLiteral("000001OPD") : QStringLiteral("100001");
        const QString slip = line == Line::Cash ? QStringLiteral("OR5001") : QStringLiteral("C7X");
        switch (line) {
        case Line::InExam:
        case Line::OutExam:
        case Line::Cash:
            addExam("R1", slip, id, "XR001", "Chest PA", "385");
            break;
        case Line::InExamWithSupplies:
        case Line::InExamWithSuppliesUnderDepartment: {
            addExam("R1", slip, id, "XR001", "Chest PA", "385");
            exec("INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, "
                 "Quantity, "
                 "Location, InventoryCode) VALUES ('XR', 'XR001', 'CX', '100202', 1, '117', 'CS'), ('XR', "
                 "'XR001', 'CX', '100203', 2, '118', '')");
            // The charge issued them at no charge, under each item's code or
            // (as the request windows' saving posts them) under their
            // department's.
            const bool underItem = line == Line::InExamWithSupplies;
            addStock(slip, id, underItem ? "100202" : "CX", "1", "0");
            addStock(slip, id, underItem ? "100203" : "CX", "2", "0");
            break;
        }
        case Line::InDoctor:
        case Line::OutDoctor:
            addDoctor("R1", slip, id, "D004", "150");
            break;
        case Line::InSupply:
            addSupply("R1", slip, id, "100203", "2", "60");
            break;
        case Line::InSupplyReversed:
            addSupply("R1", slip, id, "100203", "2", "60");
            addStock(slip, id, "100203", "-2", "-60");
            break;
        case Line::Other:
            exec("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                 "Description, Quantity, Amount, swfin, issupply) VALUES ('R1', 'ZZ', 'C7X', 'H1', '100001', "
                 "'Z1', 'Something else', 1, 10, 'X', '1')");
            break;
        }
        if (!perSlip) addExam("R2", slip, id, "XR004", "Lumbosacral Spine", "715");
        return slip;
    }

    QString readBack(const QString &slip, const QString &item, int stockBefore)
    {
        QStringList stock;
        platform::Recordset rs = common::Open(
            QStringLiteral("SELECT ItemID, Quantity, Amount, ISNULL(RevenueID, '') AS Mark FROM "
                           "INVENTORY..tbInvStockCard WHERE StockCardID > %1 ORDER BY StockCardID")
                .arg(stockBefore));
        for (; !rs.Eof(); rs.MoveNext())
            stock << QStringLiteral("%1 %2 %3%4")
                         .arg(rs.Text("ItemID"), rs.Text("Quantity"), rs.Text("Amount"), rs.Text("Mark"));
        QStringList funds;
        for (const charges::FundAllocation &a : fund.cancellations)
            funds << QStringLiteral("%1 %2").arg(a.itemAmount).arg(a.revenueId);
        return QStringList{
            mark("R1"), billLeft(slip, item),
            scalar("SELECT ISNULL(MAX(PatientKind), '') FROM RADIOLOGY..tbRadioRevokeCharges WHERE "
                   "RequestNum = 'R1'"),
            stock.join(","), funds.join(",")}
            .join("|");
    }

    rows::RecordingFund fund;
};

TEST_P(CancelLines, ReadBackFromTheStandInTables)
{
    const LineCase &c = GetParam();
    Prog().SetupCancelRequestBy = c.perSlip;
    Prog().HospitalPDAF = QStringLiteral("True");
    charges::InstallFundService(&fund);
    const QString slip = setUp(c.line, c.perSlip);
    const QString item = c.line == Line::InDoctor || c.line == Line::OutDoctor ? QStringLiteral("D004")
                         : c.line == Line::InSupply || c.line == Line::InSupplyReversed
                             ? QStringLiteral("100203")
                             : QStringLiteral("XR001");
    const int stockBefore =
        scalar("SELECT ISNULL(MAX(StockCardID), 0) FROM INVENTORY..tbInvStockCard").toInt();

    frmCancellation &w = open(slip, c.perSlip ? QString() : QStringLiteral("R1|R2"));
    ASSERT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join("; ").toStdString();
    ASSERT_TRUE(w.cmdSave->Enabled());
    ui::Type(w.txtReason, "Entered twice");
    if (!c.perSlip) ui::ClickCell(w.grdExams, 1, frmCancellation::ColCode);
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    EXPECT_FALSE(w.IsLoaded());
    charges::InstallFundService(nullptr);

    EXPECT_EQ(readBack(slip, item, stockBefore), QString::fromLatin1(c.expected));
    if (!c.perSlip) {
        // The line beside it is untouched.
        EXPECT_EQ(mark("R2"), "X");
        EXPECT_EQ(billLeft(slip, "XR004"), c.line == Line::Cash ? "" : "715");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CancelLines,
    ::testing::Values(LineCase{"InPatientExamPerSlip", true, Line::InExam, "C|0|I||"},
                      LineCase{"InPatientExamPerItem", false, Line::InExam, "C|0|I||"},
                      // Its built-in supplies go back to stock: what the charge issued
                      // is reversed ("*"), quantity negated, at no charge.
                      LineCase{"ExamWithSuppliesPerSlip", true, Line::InExamWithSupplies,
                               "C|0|I|100202 -1 0*,100203 -2 0*|"},
                      LineCase{"ExamWithSuppliesPerItem", false, Line::InExamWithSupplies,
                               "C|0|I|100202 -1 0*,100203 -2 0*|"},
                      LineCase{"ExamWithSuppliesIssuedUnderTheirDepartment", true,
                               Line::InExamWithSuppliesUnderDepartment, "C|0|I|CX -1 0*,CX -2 0*|"},
                      // A doctor's fee goes to the fund's reversal whatever the stay (the
                      // fund finds nothing saved for an admission).
                      LineCase{"InPatientDoctorPerSlip", true, Line::InDoctor, "C|0|||150 MD"},
                      LineCase{"InPatientDoctorPerItem", false, Line::InDoctor, "C|0|||150 MD"},
                      LineCase{"SupplyPerSlip", true, Line::InSupply, "C|||100203 -2 -60*|"},
                      LineCase{"SupplyPerItem", false, Line::InSupply, "C|||100203 -2 -60*|"},
                      // Its stock card already balanced: no second reversal.
                      LineCase{"SupplyAlreadyReversed", true, Line::InSupplyReversed, "C||||"},
                      // The fund gets the exam's amount negated and the doctor's as it stands.
                      LineCase{"OutPatientExamPerSlip", true, Line::OutExam, "C|0|O||-385 XR"},
                      LineCase{"OutPatientExamPerItem", false, Line::OutExam, "C|0|O||-385 XR"},
                      LineCase{"OutPatientDoctorPerSlip", true, Line::OutDoctor, "C|0|||150 MD"},
                      // A paid line: only its cash cancellation.
                      LineCase{"CashLinePerSlip", true, Line::Cash, "C||||"},
                      LineCase{"CashLinePerItem", false, Line::Cash, "C||||"},
                      // Nothing is posted for it; per slip the marking of the slip takes it.
                      LineCase{"OtherLinePerSlip", true, Line::Other, "C||||"},
                      LineCase{"OtherLinePerItem", false, Line::Other, "X||||"}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

// Per charge slip, three lines are three transactions and one marking; the
// slip's queue numbers go with them.
TEST_F(CancelTest, AWholeSlipIsCancelledLineByLineThenMarked)
{
    Prog().SetupCancelRequestBy = true;
    Prog().RisSetting10 = true;
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    addDoctor("R2", "C7X", "100001", "D004", "150");
    addSupply("R3", "C7X", "100001", "100203", "2", "60");
    exec(
        "INSERT INTO RADIOLOGY..tbRISPatientQueueNo (RefNum, HospNum, QueueNo, RequestNum, RevenueID) VALUES "
        "('C7X', 'H1', '12', 'R1', 'XR')");
    int begins = 0;
    QStringList marks;
    db->SetStatementHook([&](const QString &sql) {
        if (sql.contains("spRadio_InCancellation3") || sql.contains("spRadio_DoctorCharge1") ||
            sql.contains("spRadio_CancelRequestOnly"))
            begins += db->InTransaction() ? 1 : 0;
        if (sql.startsWith("update Radiology..tbXRRequest")) marks << sql;
    });
    frmCancellation &w = open("C7X");
    EXPECT_EQ(w.Label6->Caption(), "Request Cancellation - Per Chargeslip (C7X)");
    EXPECT_EQ(w.grdExams->Rows(), 4);
    ui::Type(w.txtReason, "Wrong patient");
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    db->SetStatementHook({});
    EXPECT_EQ(begins, 4); // every reversal inside its line's transaction
    EXPECT_EQ(marks, QStringList{"update Radiology..tbXRRequest set swfin = 'C' where RefNum = 'C7X'"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'C7X' AND swfin = 'C'"),
              "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRISPatientQueueNo"), "0");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(Prog().CancelRefNum.isEmpty());
}

// The demo's OB ultrasound section is marked in the OB request table, and
// an other section with the other sections' table and its code.
TEST_F(CancelTest, TheSlipIsMarkedInItsSectionsOwnTable)
{
    using unitrequests::sql::MarkSlipCancelled;
    EXPECT_EQ(MarkSlipCancelled("OB", "C9"),
              QStringList{"update Radiology..tbOBULRequest set swfin = 'C' where "
                          "RefNum = 'C9'"});
    EXPECT_EQ(
        MarkSlipCancelled("MS", "C9"),
        QStringList{"update Radiology..tbRequestMaster set swfin = 'C' where RefNum = 'C9' and revenueid = "
                    "'MS'"});
    EXPECT_EQ(MarkSlipCancelled("NU", "C'9"),
              QStringList{"update Radiology..tbNucMaster set RequestStatus = 'C' where RefNum = 'C''9'"});
    EXPECT_EQ(MarkSlipCancelled("MM", "C9").front(),
              "update Radiology..tbMammoMaster set swmrk = 'C' where RefNum = 'C9'");
    EXPECT_EQ(MarkSlipCancelled("RI", "C9").size(), 2);

    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
         "RequestTableName) VALUES ('OB', 6, 'OBULTRA', 'O', '1', 'tbOBULRequest')");
    rows::makeCurrent("OB");
    Prog().SetupCancelRequestBy = true;
    addExam("R1", "C8O", "100001", "OB001", "Pelvic Ultrasound", "1200", "tbOBULRequest", "OB");
    exec("INSERT INTO RADIOLOGY..tbOBULRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
         "Description, "
         "Quantity, Amount, swfin, issupply) VALUES ('R9', 'ZZ', 'C8O', 'H1', '100001', 'Z1', 'Other', 1, 1, "
         "'X', '1')");
    frmCancellation &w = open("C8O");
    ui::Type(w.txtReason, "Not done");
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(mark("R1", "tbOBULRequest"), "C");
    EXPECT_EQ(mark("R9", "tbOBULRequest"), "C"); // by the slip's marking
}

// The reversal the cancellation posts (marked "*") balances the slip's
// stock card for the item: a second cancellation finds nothing to reverse.
TEST_F(CancelTest, AReversedSupplyReadsAsReversed)
{
    addStock("C7X", "100001", "100203", "2", "60");
    EXPECT_TRUE(unitrequests::CheckInventoryCancelled("100203", "C7X"));
    ModFunc::AppendStockCardReversal("CS", "H1", "100001", "100203", "C7X", -2, -60, QString(), "117",
                                     QString(), QString(), 0);
    EXPECT_EQ(scalar("SELECT RevenueID FROM INVENTORY..tbInvStockCard WHERE Quantity = -2"), "*");
    EXPECT_FALSE(unitrequests::CheckInventoryCancelled("100203", "C7X"));
    EXPECT_FALSE(unitrequests::CheckInventoryCancelled("100202", "C7X")); // never stocked
}

// The supplies built into an exam, from the stock on hand before the exam
// was charged to after its cancellation. The stock on hand of an item in a
// stock room is what was counted there less what the stock card took out of
// it since (an issue counts its quantity, a reversal its negated one).
TEST_F(CancelTest, ACancelledExamsSuppliesAreBackInStock)
{
    Prog().SetupCancelRequestBy = true;
    exec("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES ('100202', '117', 25), "
         "('100203', '118', 500)");
    exec("INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, "
         "Location, InventoryCode) VALUES ('XR', 'XR001', 'CX', '100202', 1, '117', 'CS'), ('XR', 'XR001', "
         "'CX', '100203', 2, '118', '')");
    const auto onHand = [&](const QString &item, const QString &room) {
        return scalar(QStringLiteral("SELECT i.OnHand - ISNULL((SELECT SUM(k.Quantity) FROM "
                                     "INVENTORY..tbInvStockCard k WHERE k.ItemID = i.ItemID AND "
                                     "k.LocationID = i.LocationID), 0) FROM INVENTORY..tbinvent i WHERE "
                                     "i.ItemID = '%1' AND i.LocationID = '%2'")
                          .arg(item, room));
    };
    const auto issued = [&](const QString &item) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '%1' "
                                     "AND Quantity > 0")
                          .arg(item));
    };
    // Before the charge: as counted.
    EXPECT_EQ(onHand("100202", "117"), "25");
    EXPECT_EQ(onHand("100203", "118"), "500");

    // The chest X-ray charged on C7X with its supplies: 1 barium and 2
    // syringes issued from central supply.
    addExam("R1", "C7X", "100001", "XR001", "Chest PA", "385");
    exec(
        "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, Reference, Quantity, Amount, "
        "LocationID, RoomID, InventoryCode, TransType) VALUES ('H1', '100001', '100202', 'C7X', 1, 0, '117', "
        "'201', 'CS', 'O'), ('H1', '100001', '100203', 'C7X', 2, 0, '118', '201', 'CS', 'O')");
    EXPECT_EQ(onHand("100202", "117"), "24");  // 25 - 1
    EXPECT_EQ(onHand("100203", "118"), "498"); // 500 - 2

    frmCancellation &w = open("C7X");
    EXPECT_EQ(w.SupplyRowCount, 2);
    ui::Type(w.txtReason, "Wrong patient");
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdSave);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);

    // Back as before the charge: 24 + 1 = 25, 498 + 2 = 500; no second issue.
    EXPECT_EQ(onHand("100202", "117"), "25");
    EXPECT_EQ(onHand("100203", "118"), "500");
    EXPECT_EQ(issued("100202"), "1");
    EXPECT_EQ(issued("100203"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = 'CX'"), "0");
    // The returns are the stock card's reversals, on the patient's slip.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C7X' AND RevenueID = "
                     "'*' AND Quantity < 0 AND Amount = 0 AND IdNum = '100001' AND InventoryCode = 'CS'"),
              "2");
}

} // namespace
