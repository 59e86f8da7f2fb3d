// The server's side of the charge-slip look-ups, the professional-fee census
// with its manual bills and the cash back-log entry, on the demo department,
// with the statements the cashier's windows send.
#include "procs_fixture.h"

#include "cashier/manualbill_rules.h"
#include "cashier/statements.h"

using procstest::allText;
namespace csql = cashier::sql;

namespace {

class CashFeesProcs : public procstest::DemoProcs {
protected:
    QString today() { return rows("SELECT convert(varchar(10), getdate(), 101)"); }
    // A manual bill of visit 940001 as the window sends it.
    QString bill(const QString &doctor, const QString &orNum, const QString &amount, const QString &sequence,
                 const QString &insertNew, const QString &deleteFlag = {}, const QString &idNum = "940001")
    {
        cashier::ManualBill b;
        b.idNum = idNum;
        b.doctorId = doctor;
        b.orNum = orNum;
        b.amount = amount;
        b.chargeDate = today();
        b.settled = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
        b.employee = "1001";
        b.sequence = sequence;
        b.insertNew = insertNew;
        b.deleteFlag = deleteFlag;
        return csql::ManualInsertBill(cashier::ManualBillValues(b));
    }
    QString payments()
    {
        return rows(
            "SELECT SequenceNum, IDNum, DoctorID, RefNum, convert(varchar(20), Amount), RevenueID, UserID "
            "FROM RADIOLOGY..tbRadManualBill ORDER BY SequenceNum");
    }
};

TEST_F(CashFeesProcs, ASlipsLinesAndItsDoctorsFees)
{
    EXPECT_EQ(rows(csql::VerifySlip("C940102")).toStdString(),
              "940002OPD|CT001|CT Brain Plain|1|4500|Dela Cruz;"
              "940002OPD|D002|PROFESSIONAL FEE - Antonio Reyes|1|1500|Dela Cruz");
    EXPECT_EQ(rows(csql::VerifySlip("O'NOSUCH")), "");
    // The CT cancelled by Navarro (1001), its credit line as a cancellation
    // writes it: it follows the charges, marked, and the slip nets to the
    // doctor's fee.
    exec("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
         "Quantity, Amount, TransDate, UserID, DrCr) SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, "
         "Description, -Quantity, -Amount, GETDATE(), '1001', 'C' FROM BILLING..tbBillOPDailyOut WHERE "
         "RefNum = 'C940102' AND ItemID = 'CT001'");
    EXPECT_EQ(rows(csql::VerifySlip("C940102")).toStdString(),
              "940002OPD|CT001|CT Brain Plain|1|4500|Dela Cruz;"
              "940002OPD|D002|PROFESSIONAL FEE - Antonio Reyes|1|1500|Dela Cruz;"
              "940002OPD|CT001|CANCELLED: CT Brain Plain|-1|-4500|Navarro");
    const QString fees = rows(csql::ProfessionalFeesOfSlip("C940101"));
    EXPECT_EQ(fees.count(';'), 1) << fees.toStdString();
    EXPECT_TRUE(fees.startsWith(
        "Maria Santos|C940101|940001|1|PROFESSIONAL FEE - Maria Santos|D001|MD|MAGSAYSAY, LORNA REYES|500|"))
        << fees.toStdString();
    EXPECT_TRUE(fees.contains(";Elena Garcia|C940101|940001|1|")) << fees.toStdString();
    EXPECT_TRUE(
        rows(csql::ProfessionalFeesOfSlip("XR9401"))
            .startsWith(
                "Elena Garcia|XR9401|940002OPD|1|PROFESSIONAL FEE|D004|MD|VILLANUEVA, PAOLO SANTOS|500|"));
    EXPECT_EQ(rows(csql::ProfessionalFeesOfSlip("C940103")), "");
}

TEST_F(CashFeesProcs, TheCensusOfASectionPeriodAndName)
{
    const QDate day = QDate::fromString(today(), "MM/dd/yyyy");
    auto census = [&](const QDate &from, const QDate &to, const QString &section, const QString &criteria) {
        QStringList out;
        for (platform::Recordset rs = db->Execute(csql::DailyCensusPF(
                 from.toString("MM/dd/yyyy"), to.toString("MM/dd/yyyy"), section, criteria));
             !rs.Eof(); rs.MoveNext())
            out << rs.Text("IdNum") + ' ' + rs.Text("DoctorsName") + ' ' + rs.Text("DateSettled");
        return out;
    };
    // The demo's reader's fee of admission 100002 (Dr. Santos, 38.50),
    // charged through the saving procedures when the demo was made, is in
    // the census with the fees of visit 940001 charged at 08:20. The census
    // lists a day's fees by the time each was charged: 100002's put at
    // 08:00 comes first, at 09:00 after both of 940001's (which keep the
    // order they were loaded in).
    auto chargedAt = [&](const char *time) {
        exec(QStringLiteral(
                 "UPDATE RADIOLOGY..tbRadDailyCensusPF SET TransDate = '%1 %2' WHERE IDNum = '100002'")
                 .arg(day.toString("yyyy-MM-dd"), QString::fromLatin1(time)));
    };
    chargedAt("08:00:00");
    EXPECT_EQ(census(day, day, "XR", ""),
              (QStringList{"100002 Maria Santos 1/1/1900", "940001 Maria Santos 1/1/1900",
                           "940001 Elena Garcia " + today()}));
    chargedAt("09:00:00");
    EXPECT_EQ(census(day, day, "XR", ""),
              (QStringList{"940001 Maria Santos 1/1/1900", "940001 Elena Garcia " + today(),
                           "100002 Maria Santos 1/1/1900"}));
    EXPECT_EQ(census(day.addDays(-1), day, "XR", "D'ANGELO").size(), 1);
    EXPECT_EQ(census(day, day, "XR", "magsaysay, lorna r."),
              (QStringList{"940001 Maria Santos 1/1/1900", "940001 Elena Garcia " + today()}));
    EXPECT_EQ(census(day, day, "CT", "").size(), 2);
    EXPECT_TRUE(census(day, day.addDays(-1), "XR", "").isEmpty()); // an end before the start
    EXPECT_EQ(refusal(csql::DailyCensusPF("13/45/2026", "12/13/2026", "XR", "")),
              "RADIOLOGY..Radio_SearchDailyCensusPF: '13/45/2026' is not a date.");

    EXPECT_EQ(rows(csql::PFCharges("940002OPD")).count("|CT Scan"), 1);
    EXPECT_EQ(rows(csql::PFPayments("940001")).toStdString(),
              ("MAGSAYSAY, LORNA REYES|940001|Maria Santos|" + today() + "|OR940010|200|X-Ray|1|D001")
                  .toStdString());
}

TEST_F(CashFeesProcs, ManualBillsNeverTouchAnotherVisitsPayment)
{
    // A payment of another visit, under sequence 2.
    exec(bill("D002", "OR950500", "900", "", "", "", "940002OPD"));
    EXPECT_EQ(payments().section(';', 1), "2|940002OPD|D002|OR950500|900.00|CT|1001");
    // Visit 940001 sent with that sequence: a new payment of its own.
    exec(bill("D001", "OR950501", "100", "2", ""));
    EXPECT_EQ(payments().section(';', 1, 2), "2|940002OPD|D002|OR950500|900.00|CT|1001;"
                                             "3|940001|D001|OR950501|100.00|XR|1001");
    EXPECT_EQ(refusal(bill("D001", "OR950500", "0", "2", "", "1")),
              "Visit 940001 has no payment 2 to delete.");
    // Its own sequence corrects it; "0" corrects the payment of that receipt.
    exec(bill("D004", "OR950501", "120.5", "3", ""));
    exec(bill("D004", "OR950501", "130", "", "0"));
    exec(bill("D004", "OR950501", "140", "", "1"));
    EXPECT_EQ(payments().section(';', 2), "3|940001|D004|OR950501|130.00|XR|1001;"
                                          "4|940001|D004|OR950501|140.00|XR|1001");
    exec(bill("D004", "", "", "4", "", "1"));
    EXPECT_EQ(payments().count(';'), 2);
    EXPECT_TRUE(payments().contains("2|940002OPD|D002|OR950500|900.00"));

    struct Case {
        const char *name, *doctor, *orNum, *amount, *idNum, *message;
    };
    const Case cases[] = {
        {"no visit", "D001", "OR1", "1", "", "A payment needs the patient's visit: choose a census row."},
        {"no doctor of that code", "D999", "OR1", "1", "940001", "There is no doctor D999."},
        {"no receipt", "D001", "", "1", "940001", "A payment needs its official receipt number."},
        {"an amount that is no number", "D001", "OR1", "1x", "940001", "The amount '1x' is not a number."},
        {"a negative amount", "D001", "OR1", "-5", "940001", "The amount paid cannot be below zero."},
    };
    const QString before = payments();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(bill(c.doctor, c.orNum, c.amount, "", "", "", c.idNum)), c.message);
    }
    EXPECT_EQ(payments(), before);
}

TEST_F(CashFeesProcs, TheBackLogRecordsTheReceiptOnTheUnpaidLinesOnly)
{
    EXPECT_EQ(rows(csql::BackLogAssessment("XR9401")).section('|', 1, 2), "H940002|VILLANUEVA, PAOLO SANTOS");
    EXPECT_EQ(rows(csql::BackLogAssessment("LB9403")), "");
    EXPECT_EQ(refusal(csql::BackEntry("", "OR1")), "Charge slip number is required!");
    EXPECT_EQ(refusal(csql::BackEntry("XR9401", "")), "OR Number is required!");
    EXPECT_EQ(refusal(csql::BackEntry("XR9999", "OR1")),
              "Charge slip XR9999 is not a cash assessment of the department.");
    EXPECT_EQ(refusal(csql::BackEntry("XR1503", "OR960001")).isEmpty(), true); // partly paid
    EXPECT_EQ(rows("SELECT ItemID, ORNumber FROM BILLING..tbCashAssessment WHERE RefNum = 'XR1503' ORDER BY "
                   "AssessID"),
              "XR005|OR200102;XR009|OR960001");
    EXPECT_EQ(refusal(csql::BackEntry("XR1504", "OR960002")),
              "Charge slip XR1504 has nothing left to pay: it is paid, revoked or cancelled.");
    // Two workstations: the second finds the slip paid.
    auto other = place_.connect();
    exec(csql::BackEntry("XR9401", "OR960003"));
    try {
        other->Execute(csql::BackEntry("XR9401", "OR960004"));
        ADD_FAILURE() << "paid twice";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Description(),
                  "Charge slip XR9401 has nothing left to pay: it is paid, revoked or cancelled.");
    }
    EXPECT_EQ(rows("SELECT DISTINCT ORNumber FROM BILLING..tbCashAssessment WHERE RefNum = 'XR9401'"),
              "OR960003");
}

} // namespace
