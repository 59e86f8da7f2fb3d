// Money read one way wherever it is summed, on a test's own copy of the demo
// department: a bill line's net (a cancelling line takes its amount off,
// whatever sign it was stored with), what a stay paid (receipts, company
// funds, credit memos), a doctor's fee as charged and as reversed in the
// professional-fee census, and the range of money the server keeps.
//
// The demo's admission 109432 holds Lumbosacral Spine 650.00 on slip
// C432001, cancelled at noon by a line stored with +650.00: it owes nothing.
#include "procs_fixture.h"

#include <QDate>

namespace {

class MoneyReadings : public procstest::DemoProcs {
protected:
    // A number's text as the test writes it ("0", "67.6", "-600").
    static QString number(const QString &text)
    {
        return text.isEmpty() ? text : QString::number(text.toDouble());
    }
    QString value(const QString &tsql)
    {
        platform::Recordset rs = db->Execute(tsql);
        return rs.Eof() ? QString() : number(rs.Text(0));
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("M/d/yyyy")); }
};

// One reading of a line's net, the same on either server, for each way a
// line may be stored.
TEST_F(MoneyReadings, ALinesNetTakesACancellingLineOffWhateverItsSign)
{
    struct Case {
        const char *drCr, *amount, *net;
    };
    for (const Case &c : {Case{"D", "650", "650"}, Case{"C", "650", "-650"}, Case{"C", "-650", "-650"},
                          Case{"c", "12.5", "-12.5"}, Case{"D", "-20", "-20"}}) {
        SCOPED_TRACE(std::string(c.drCr) + " " + c.amount);
        EXPECT_EQ(
            value(
                QStringLiteral("SELECT RADIOLOGY.dbo.fn_RadChargeNet('%1', %2) AS v").arg(c.drCr, c.amount)),
            c.net);
    }
    EXPECT_EQ(
        rows("SELECT ISNULL(CONVERT(varchar(10), RADIOLOGY.dbo.fn_RadChargeNet('D', NULL)), 'null') AS v"),
        "null");
}

// The ledger of 109432 in X-ray: the charge and its cancelling line net to
// nothing (650.00 - 650.00), not 1,300.00; the lines themselves stay as they
// were stored.
TEST_F(MoneyReadings, TheLedgerNetsACancellingLineStoredPositive)
{
    exec("RADIOLOGY..spRadio_Ledger 'I','109432','XR','2001'");
    EXPECT_EQ(
        rows("SELECT RefNum, Debit, Credit FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001' ORDER BY "
             "TransDate, LedgerID"),
        "C432001|650|0;C432001|-650|0");
    EXPECT_EQ(value("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001'"),
              "0");
    EXPECT_EQ(
        rows("SELECT Amount, DrCr FROM BILLING..tbBillDailyBill WHERE RefNum = 'C432001' ORDER BY ChargeID"),
        "650|D;650|C");
}

// The fund window's remaining bill of Isabel Salazar (910001OPD): Chest PA
// 350.00 paid from her fund, then Lumbosacral Spine 650.00 charged and
// cancelled by a line stored +650.00. The hospital bill is 350.00 and
// nothing is left to pay: a fund is not drawn for a cancelled exam.
TEST_F(MoneyReadings, TheRemainingBillLeavesOutACancelledCharge)
{
    for (const char *line : {"'D', 'Lumbosacral Spine'", "'C', 'Lumbosacral Spine (cancelled)'"})
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                 "DrCr, Description, Quantity, Amount, TransDate, UserID) VALUES ('910001OPD', "
                 "'H910001', 'C3602X', 'XR', 'XR004', %1, 1, 650, GETDATE(), '2001')")
                 .arg(QLatin1String(line)));
    platform::Recordset rs = db->Execute("BILLING..sp_PDAF_GetRemBill '910001OPD','XR'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(number(rs.Text("HospBill")), "350");
    EXPECT_EQ(number(rs.Text("Amount")), "0");
}

// What a stay paid, one row per payment, for the ledger and the statement:
// Ana Ledesma (930003OPD) paid 1,120.00 by OR930002 and got 520.00 back by
// credit memo XR7; Isabel Salazar's fund paid 350.00.
TEST_F(MoneyReadings, WhatAStayPaidIsItsReceiptsFundPaymentsAndCreditMemos)
{
    EXPECT_EQ(rows("SELECT p.RefNum, p.Description, p.Debit, p.Credit, p.Kind FROM "
                   "RADIOLOGY.dbo.fn_RadStayPayments('930003OPD', '') p ORDER BY p.Kind"),
              "OR930002|PAYMENT OR# OR930002|0|1120|1;XR7|CREDIT MEMO XR7 (OR# OR930002)|520|0|3");
    EXPECT_EQ(rows("SELECT p.RefNum, p.Description, p.Debit, p.Credit FROM "
                   "RADIOLOGY.dbo.fn_RadStayPayments('910001OPD', 'XR') p"),
              "C3601X|FUND PAYMENT PDAF-0001|0|350");
    EXPECT_EQ(rows("SELECT p.RefNum FROM RADIOLOGY.dbo.fn_RadStayPayments('910001OPD', 'CT') p"), "");
}

// A reader's fee charged to admission 100018 on slip C7601X with its chest
// X-ray: the census row is written with the bill's (the visit, slip,
// doctor, X-ray, 67.60), and the census inquiry and the visit's fee list
// show it. Reversed, the census row stays as charged (a settlement could
// stand on it) and the reversal is a row of its own, -67.60, naming it; the
// doctor's fee of the slip lists it no more.
TEST_F(MoneyReadings, AFeeChargedReachesTheCensusAndItsReversalIsARowOfItsOwn)
{
    const QString hospNum = rows("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100018'");
    ASSERT_FALSE(hospNum.isEmpty());
    exec(QStringLiteral(
             "INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, DrCr, "
             "Description, Quantity, Amount, TransDate, UserID) VALUES ('100018', '%1', 'C7601X', "
             "'XR', 'XR002', 'D', 'Chest PA and Lateral', 1, 520, GETDATE(), '2001')")
             .arg(hospNum));
    exec("RADIOLOGY..spRadio_DoctorCharge 'I','C7601X','100018','D001','67.60','2001'");
    EXPECT_EQ(rows("SELECT IDNum, HospNum, DoctorID, RefNum, ItemPrice, SectionID, RevenueID, ProfFee, "
                   "ISNULL(ORNum, 'none') FROM RADIOLOGY..tbRadDailyCensusPF WHERE RefNum = 'C7601X'"),
              "100018|" + hospNum + "|D001|C7601X|67.6|XR|XR|0|none");
    const QString census =
        QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF '%1','%1','XR',''").arg(today());
    EXPECT_TRUE(rows(census).contains("|C7601X||1/1/1900|67.6|0||XR")) << qPrintable(rows(census));
    EXPECT_TRUE(rows("RADIOLOGY..Radio_SearchPFCharges '100018'").contains("|C7601X|67.6|"));
    EXPECT_EQ(rows("Radiology..spRadio_Procedure_PF 'C7601X'").section('|', 1, 1), "C7601X");

    exec(QStringLiteral(
             "RADIOLOGY..spRadio_DoctorCharge1 'I','C7601X','100018','D001','-67.60','2001','%1',''")
             .arg(hospNum));
    EXPECT_EQ(
        rows("SELECT c.Description, c.ItemPrice, c.SectionID, ISNULL(f.ItemPrice, 0) FROM "
             "RADIOLOGY..tbRadDailyCensusPF c LEFT JOIN RADIOLOGY..tbRadDailyCensusPF f ON f.CensusID = "
             "c.ReversesID WHERE c.RefNum = 'C7601X' ORDER BY c.CensusID"),
        "PROFESSIONAL FEE|67.6|XR|0;CANCELLED: PROFESSIONAL FEE|-67.6|XR|67.6");
    EXPECT_EQ(rows("Radiology..spRadio_Procedure_PF 'C7601X'"), "");
}

// A fee of a slip cancelled whole (its cancelling line -52.00) is not
// listed as standing; a fee lowered in part stands at what is left.
TEST_F(MoneyReadings, TheDoctorsFeesOfASlipStandAtWhatIsLeftOfThem)
{
    const auto line = [&](const char *slip, const char *drCr, const char *amount) {
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                 "DoctorID, DrCr, Description, Quantity, Amount, TransDate, UserID) VALUES ("
                 "'910001OPD', 'H910001', '%1', 'MD', 'D001', 'D001', '%2', 'PROFESSIONAL FEE', %3, "
                 "%4, GETDATE(), '2001')")
                 .arg(QLatin1String(slip), QLatin1String(drCr), QLatin1String(*drCr == 'C' ? "-1" : "1"),
                      QLatin1String(amount)));
    };
    line("C1004X", "D", "52");
    line("C1004X", "C", "-52");
    line("C1005X", "D", "52");
    line("C1005X", "C", "20");
    EXPECT_EQ(rows("Radiology..spRadio_Procedure_PF 'C1004X'"), "");
    const QString part = rows("Radiology..spRadio_Procedure_PF 'C1005X'");
    EXPECT_EQ(part.section('|', 1, 3), "C1005X|910001OPD|1") << qPrintable(part);
    EXPECT_EQ(number(part.section('|', 8, 8)), "32") << qPrintable(part);
}

// One range of money: an amount money cannot hold is refused on either
// server, as the server's own overflow, and nothing is kept.
TEST_F(MoneyReadings, AnAmountBeyondMoneyIsRefused)
{
    for (const char *amount : {"1234567890123456", "10000000000000000", "-1234567890123456"}) {
        SCOPED_TRACE(amount);
        EXPECT_FALSE(
            refusal(QStringLiteral("INSERT INTO RADIOLOGY..tbRadManualBill (IDNum, DoctorID, RefNum, "
                                   "Amount) VALUES ('100018', 'D001', 'OR1', %1)")
                        .arg(QLatin1String(amount)))
                .isEmpty());
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadManualBill WHERE RefNum = 'OR1'"), "0");
    // The largest amount money holds is kept and read back as it is.
    exec("INSERT INTO RADIOLOGY..tbRadManualBill (IDNum, DoctorID, RefNum, Amount) VALUES ('100018', 'D001', "
         "'OR2', 922337203685477)");
    EXPECT_EQ(
        rows("SELECT CONVERT(varchar(30), Amount) FROM RADIOLOGY..tbRadManualBill WHERE RefNum = 'OR2'"),
        "922337203685477.00");
}

// Beyond money's range but within the department server's columns: the
// embedded server refuses it too, rather than keep it to be read back as a
// negative rate.
TEST_F(MoneyReadings, TheEmbeddedServerRefusesWhatMoneyCannotHold)
{
    if (testbackend::onPostgres()) GTEST_SKIP() << "the department server's columns hold 15 whole digits";
    EXPECT_EQ(
        refusal("INSERT INTO RADIOLOGY..tbRadManualBill (IDNum, DoctorID, RefNum, Amount) VALUES ('100018', "
                "'D001', 'OR3', 999999999999999)"),
        "Arithmetic overflow error converting expression to data type money.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadManualBill WHERE RefNum = 'OR3'"), "0");
}

} // namespace
