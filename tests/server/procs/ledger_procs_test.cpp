// The cashier's ledger, reprint and credit-memo procedures on the server:
// a stay's header (company, address, personal account), its ledger lines in
// a section, its charges by slip, a receipt's cancelled exams in the
// columns the window reads, the credit-memo counter and the advice lines
// with their refusals.
#include "procs_fixture.h"

#include "cashier/statements.h"

using procstest::ProcsFixture;

namespace {

// Runs the statements that cashier::sql builds, and a few written by hand, against a small set of
// rows inserted before each test. The rows describe an admitted patient, H1, with stay 100001, and
// an out-patient, H2, with registration 000001OPD. Results are compared as text, with "|" between
// columns and ";" between rows. The ledger procedure writes its lines to a table under a user's
// number, so those tests run it first and then read the table. The credit-memo test is one long
// sequence in which each step relies on the rows the earlier ones left.
class LedgerProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below run on the database it prepares.
        ProcsFixture::SetUp();
        exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('C1', 'Harbor Shipping')");
        exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomRate) VALUES ('201', 1500)");
        // Town and Province are Null here, which is what makes the second address line of this
        // patient's header Null.
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, HouseStreet, "
             "Barangay, "
             "Town, Province) VALUES ('H1', 'CRUZ', 'ANA', 'LIM', '1 ROAD', 'SAN ROQUE', NULL, NULL)");
        // The doubled quote stores O'NEIL, and the middle name is empty text and not Null, so the
        // header must not leave a blank after the first name.
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, HouseStreet, "
             "Barangay, "
             "Town, Province) VALUES ('H2', 'O''NEIL', 'PAT', '', '2 ROAD', 'POBLACION', 'QUILLMERE', "
             "'ALDER')");
        exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate) "
             "VALUES "
             "('100001', 'H1', 'C1', '201', '2026-12-08 14:05:00', '2026-12-12 09:30:00')");
        // The account number equals the hospital number: this patient pays for himself.
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, RegDate) VALUES "
             "('000001OPD', 'H2', 'H2', '2026-12-10 08:00:00')");
        // Two XR charges and one CT charge, so that a list for one section can be seen to leave
        // the other out. An admission's charges go to this table, a registration's to
        // tbBillOPDailyOut.
        bill("BILLING..tbBillDailyBill", "100001", "S1", "XR", "XR001", 385, "D", "2026-12-09 08:00:00");
        bill("BILLING..tbBillDailyBill", "100001", "S2", "XR", "XR002", 520, "D", "2026-12-10 08:00:00");
        bill("BILLING..tbBillDailyBill", "100001", "S3", "CT", "CT001", 2500, "D", "2026-12-10 09:00:00");
        bill("BILLING..tbBillOPDailyOut", "000001OPD", "OR1", "XR", "XR001", 350, "D", "2026-12-10 09:00:00");
        // Takes back the charge above with a negative amount and DrCr 'C', under the same slip and
        // item.
        bill("BILLING..tbBillOPDailyOut", "000001OPD", "OR1", "XR", "XR001", -350, "C",
             "2026-12-10 10:00:00");
        exec("INSERT INTO BILLING..tbCashCommunication (ORNumber, RevenueID, HospNum, IDNum, Amount, "
             "ChargedDate) "
             "VALUES ('OR1', 'XR', 'H2', '000001OPD', 350, '2026-12-10 09:00:00')");
        // The stay's only cash payment, for XR. It should appear in the XR ledger and not in the
        // CT one.
        exec("INSERT INTO BILLING..tbCashCommunication (ORNumber, RevenueID, HospNum, IDNum, Amount, "
             "ChargedDate) "
             "VALUES ('OR2', 'XR', 'H1', '100001', 200, '2026-12-11 09:00:00')");
        exec("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
             "Description, "
             "TransDate, LastName, FirstName, Quantity, Amount, swfin) VALUES ('1', 'XR', 'OR1', 'H2', "
             "'000001OPD', 'XR001', 'Chest PA', '2026-12-10 09:00:00', 'O''NEIL', 'PAT', 1, 350, 'C')");
        // Same receipt as the request above but with swfin left Null, so it is not cancelled until
        // a test marks it.
        exec(
            "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
            "Description, "
            "TransDate, LastName, FirstName, Quantity, Amount) VALUES ('2', 'XR', 'OR1', 'H2', "
            "'000001OPD', 'XR002', 'Chest PA and Lateral', '2026-12-10 09:00:00', 'O''NEIL', 'PAT', 1, 520)");
        // The first advice number drawn will be 15.
        exec("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (1, 15)");
    }
    // Adds one charge line of quantity 1 under user 2001. The item code also serves as the
    // description, which is why the ledger lines read "XR001". The texts go into the statement
    // unescaped, so they must not hold a single quote.
    void bill(const char *table, const char *id, const char *ref, const char *revenue, const char *item,
              double amount, const char *drcr, const char *date)
    {
        // The first arg() call fills %1 to %5 in one go, both places of %5 included. The amount
        // then takes %6 and the last call %7 and %8, so the order of the calls must follow the
        // numbers.
        exec(QStringLiteral(
                 "INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                 "TransDate, UserID, DrCr) VALUES ('%2', '%3', '%4', '%5', '%5', 1, %6, '%7', '2001', "
                 "'%8')")
                 .arg(QLatin1String(table), QLatin1String(id), QLatin1String(ref), QLatin1String(revenue),
                      QLatin1String(item))
                 .arg(amount)
                 .arg(QLatin1String(date), QLatin1String(drcr)));
    }
    // The server's refusal of a statement, "" when it ran.
    QString refusal(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const platform::DbError &e) {
            // The server's own message is returned, so that a test can tell one refusal from
            // another.
            return e.Description();
        }
        return {};
    }
};

TEST_F(LedgerProcs, TheHeaderOfAStay)
{
    EXPECT_EQ(
        rows(cashier::sql::PatientInfoForSOA("H1", "100001")),
        "C1|CRUZ, ANA LIM|1 ROAD SAN ROQUE||Harbor Shipping|H1|12/08/2026|14:05|12/12/2026|09:30|201|1500");
    // In the joined text a Null and an empty field look the same, so the Null is asked for
    // directly.
    EXPECT_TRUE(db->Execute(cashier::sql::PatientInfoForSOA("H1", "100001")).IsNull("Address2"));
    // Paying for himself: the company is his own account, his hospital number.
    // Without a middle name his name ends with his first name.
    EXPECT_EQ(rows(cashier::sql::PatientInfoForSOA("H2", "000001OPD", true)),
              "H2|O'NEIL, PAT|2 ROAD POBLACION|QUILLMERE, ALDER|H2|H2|12/10/2026|08:00||||");
    EXPECT_EQ(rows(cashier::sql::PatientInfoForSOA("H2", "100001")), ""); // another patient's stay
}

TEST_F(LedgerProcs, TheLedgerLinesOfAStayInASection)
{
    exec(cashier::sql::Ledger("I", "100001", "XR", "1001"));
    // Written under another user's number, so both ledgers stand in the table at once and each
    // query below picks its own by UserID.
    exec(cashier::sql::Ledger("O", "000001OPD", "XR", "2001"));
    EXPECT_EQ(
        rows("SELECT RefNum, Description, Debit, Credit FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001' "
             "ORDER BY TransDate, LedgerID"),
        "S1|XR001|385|0;S2|XR002|520|0;OR2|PAYMENT OR# OR2|0|200");
    // 350 charged, 350 taken back and 350 paid under OR1 leave -350: the receipt's money is owed
    // to the patient.
    EXPECT_EQ(rows("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001'"),
              "-350");
    // The next ledger of the user replaces the last one.
    exec(cashier::sql::Ledger("I", "100001", "CT", "1001"));
    // The two XR charges and the payment of user 1001 are gone, and only the CT charge is left.
    EXPECT_EQ(rows("SELECT RefNum, Debit FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001'"), "S3|2500");
    EXPECT_EQ(refusal(cashier::sql::Ledger("I", "100001", "CT", "")),
              "RADIOLOGY..spRadio_Ledger: the user is missing.");
}

// A charge paid from the patient's company fund is paid: its payment line
// is a credit, and a cancelled charge's reversal (negative) takes it back.
// S1 385.00 and S2 520.00 charged; OR2 paid 200.00; the fund paid S1's
// 385.00 and 100.00 of S2, then gave the 100.00 back: 385 + 520 - 200 -
// 385 - 100 + 100 = 320.00 due.
TEST_F(LedgerProcs, FundPaymentsAreCreditsOfTheLedger)
{
    const char *const head = "INSERT INTO BILLING..tbCompanyPayment (IDNum, HospNum, CompanyID, AccountNum, "
                             "Amount, RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID, TransDate) VALUES ";
    exec(QLatin1String(head) + "('100001', 'H1', 'C1', 'PDAF-1', 385, 'S1', 'C', 'XR', '1', '2001', 'XR001', "
                               "'2026-12-09 08:01:00')");
    exec(QLatin1String(head) + "('100001', 'H1', 'C1', 'PDAF-2', 100, 'S2', 'C', 'XR', '2', '2001', 'XR002', "
                               "'2026-12-10 08:01:00')");
    // The reversal is a negative amount with DrCr 'D'. The ledger still shows it in the credit
    // column, as -100, and does not turn it into a debit of 100.
    exec(QLatin1String(head) + "('100001', 'H1', 'C1', 'PDAF-2', -100, 'S2', 'D', 'XR', '2', '2001', "
                               "'XR002', '2026-12-10 08:30:00')");
    // A payment for the CT charge, which must stay out of the XR ledger. Were it counted, the
    // balance would be 2500 lower.
    exec(QLatin1String(head) + "('100001', 'H1', 'C1', 'PDAF-1', 2500, 'S3', 'C', 'CT', '1', '2001', "
                               "'CT001', '2026-12-10 09:01:00')");
    exec(cashier::sql::Ledger("I", "100001", "XR", "1001"));
    EXPECT_EQ(
        rows("SELECT RefNum, Description, Debit, Credit FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001' "
             "ORDER BY TransDate, LedgerID"),
        "S1|XR001|385|0;S1|FUND PAYMENT PDAF-1|0|385;S2|XR002|520|0;S2|FUND PAYMENT PDAF-2|0|100;"
        "S2|FUND PAYMENT PDAF-2|0|-100;OR2|PAYMENT OR# OR2|0|200");
    EXPECT_EQ(rows("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001'"),
              "320");
}

TEST_F(LedgerProcs, AStaysChargesInASection)
{
    // One ";" means two rows: S1 and S2, without the CT charge S3.
    EXPECT_EQ(rows(cashier::sql::ChargesByPatient("XR", "100001")).count(';'), 1);
    const platform::Recordset rs = db->Execute(cashier::sql::ChargesByPatient("XR", "100001"));
    EXPECT_EQ(rs.FieldNames(),
              (QStringList{"RefNum", "TransDate", "ItemID", "Description", "Quantity", "Amount", "UserID"}));
    // A registration's charges, the cancelling line left out.
    EXPECT_EQ(db->Execute(cashier::sql::ChargesByPatient("XR", "000001OPD")).RecordCount(), 1);
    EXPECT_EQ(db->Execute(cashier::sql::ChargesBySlip("S2", "1001")).Text("ItemID"), "XR002");
}

TEST_F(LedgerProcs, TheCancelledExamsOfAReceiptInTheWindowsColumns)
{
    const platform::Recordset rs = db->Execute(cashier::sql::CancelledRequestsOfOR("OR1"));
    // Stops the test here if the columns differ, as the reads below go by position up to column
    // 12.
    ASSERT_EQ(rs.FieldCount(), 13);
    EXPECT_EQ(rs.FieldNames().mid(1, 2), (QStringList{"Adm #", "HospNum"}));
    // Only the cancelled exam, its fields where the window reads them.
    EXPECT_EQ(rows(cashier::sql::CancelledRequestsOfOR("OR1")).count(';'), 0);
    // No ";" above would also be true of an empty list; these reads show that there is one row and
    // that it is the cancelled exam.
    EXPECT_EQ(rs.Text(0), "OR1");
    EXPECT_EQ(rs.Text(1), "000001OPD");
    EXPECT_EQ(rs.Text(6), "1");
    EXPECT_EQ(rs.Text(7), "XR001");
    EXPECT_EQ(rs.Text(8), "350");
    EXPECT_EQ(rs.Text(9), "Chest PA");
    EXPECT_EQ(rs.Text(12), "XR");
    // A quote in the receipt number must be escaped by the builder: the answer is an empty list
    // and not a failed statement.
    EXPECT_EQ(rows(cashier::sql::CancelledRequestsOfOR("OR'1")), "");
}

TEST_F(LedgerProcs, TheCounterAndTheAdviceLines)
{
    // A draw returns the number as it stands and then moves the counter on: 15, then 16, with 17
    // stored for the next.
    EXPECT_EQ(rows(cashier::sql::DrawCreditMemoNumber()), "15");
    EXPECT_EQ(rows(cashier::sql::DrawCreditMemoNumber()), "16");
    EXPECT_EQ(rows("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum"), "17");

    exec(cashier::sql::SaveCMAdvise("XR", "XR15", "OR1", "O'NEIL, PAT", "XR001", 350.5, 1, 350.5, "1001"));
    // The registration and hospital number are not among the arguments saved above; the procedure
    // finds them itself for OR1.
    EXPECT_EQ(rows("SELECT AdviseNo, RevenueID, PatientName, UnitPrice, Quantity, Amount, IDNum, HospNum "
                   "FROM BILLING..tbCashCreditAdvise"),
              "XR15|XR|O'NEIL, PAT|350.5|1|350.5|000001OPD|H2");
    EXPECT_EQ(rows(cashier::sql::CreditAdviceCount("OR1", "XR001")), "1");
    // Credited, the exam leaves the receipt's list; a later cancellation
    // under the receipt is listed alone.
    EXPECT_EQ(rows(cashier::sql::CancelledRequestsOfOR("OR1")), "");
    // Cancels the receipt's second exam, so the list should now hold XR002 alone, with XR001 still
    // left out as credited.
    exec("UPDATE RADIOLOGY..tbXRRequest SET swfin = 'C' WHERE RequestNum = '2'");
    EXPECT_EQ(db->Execute(cashier::sql::CancelledRequestsOfOR("OR1")).RecordCount(), 1);
    EXPECT_EQ(db->Execute(cashier::sql::CancelledRequestsOfOR("OR1")).Text(7), "XR002");
    struct Case {
        const char *name;
        QString sql, refusal;
    };
    // The first refusal names XR15, the advice that already credited the item, and not the XR16
    // being saved. A receipt number of one blank counts as missing. The last statement is written
    // by hand to pass 'abc' where the builder is given numbers.
    const Case cases[] = {
        {"the same item again",
         cashier::sql::SaveCMAdvise("XR", "XR16", "OR1", "O'NEIL, PAT", "XR001", 350, 1, 350, "1001"),
         "Item XR001 of OR OR1 was already credited (advice XR15)."},
        {"no receipt", cashier::sql::SaveCMAdvise("XR", "XR16", " ", "X", "XR002", 1, 1, 1, "1001"),
         "BILLING..spCash_SaveCMAdvise: the advice number, receipt and item are required."},
        {"an amount that is no number",
         "BILLING..spCash_SaveCMAdvise 'XR', 'XR16','OR1','X','XR002','1','1','abc','1001'",
         "BILLING..spCash_SaveCMAdvise: the price, quantity and amount must be numbers."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.sql), c.refusal);
    }
    // The one line is the advice saved at the start, so the refused calls wrote nothing.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbCashCreditAdvise"), "1");

    exec(cashier::sql::InsertCreditMemoRow("1001", "OR1", "XR001", "Chest PA", "XR", 350.5, 1, "OR1"));
    // The insert was not given an advice number. XR15 comes from the advice saved earlier for the
    // same receipt and item, so that save has to come first.
    EXPECT_EQ(rows(cashier::sql::CreditMemoRowsOfOR("OR1")), "OR1|XR15");
    // Rows are removed by user and not by receipt, so the number must be the one they were
    // inserted under.
    exec(cashier::sql::DeleteCreditMemoRowsOfUser("1001"));
    EXPECT_EQ(rows(cashier::sql::CreditMemoRowsOfOR("OR1")), "");
    // Without its counter row the counter draws nothing.
    exec("DELETE FROM BILLING..tbAssessmentNum");
    // The answer is empty, not an error or a number started afresh. This step stays last because
    // it removes the row that the draws above depend on.
    EXPECT_EQ(rows(cashier::sql::DrawCreditMemoNumber()), "");
}

} // namespace
