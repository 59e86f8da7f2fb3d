// The company funds' stand-ins on the demo's fund patients: Isabel Salazar
// (H910001, 910001OPD: 650.00 left on her registered account, 500.00 and
// 2,000.00 on the next, 800.00 for CT only) and Ramon Villanueva (H910002,
// 910002OPD, his fund spent). The writing test takes back what it wrote.
#include "procs_fixture.h"

namespace {

// Runs the company fund procedures over one shared connection and compares their rows, as text,
// with the demo patients' known balances. Two tests only read: the allocation per section, and the
// balance with the remaining bill. Two tests write: they save payment lines, read the changed
// balances back, and delete their lines by RefNum at the end. The literal balances elsewhere in
// the class hold only while those lines are gone, so a new writing test needs a RefNum of its own
// and the same clean-up.
class FundProcs : public procstest::DemoSuite<> {
protected:
    // Only a DbError counts as a refusal; another kind of exception passes through and fails the
    // test. A statement that is not refused has really run, and what it wrote stays.
    static bool refused(const QString &tsql)
    {
        try {
            db->Execute(tsql);
        } catch (const platform::DbError &) {
            return true;
        }
        return false;
    }
    // A money column as a number's text ("650", "1234.5").
    static QString money(const QString &tsql)
    {
        const QString text = rows(tsql);
        return text.isEmpty() ? text : QString::number(text.toDouble());
    }
};

TEST_F(FundProcs, TheAllocationListsTheRegisteredAccountFirstAndTheDepartmentsAccounts)
{
    struct Case {
        const char *section;
        const char *accounts;
    };
    // CT lists one account more than XR, PDAF-0004, which comes last although its company is C0001
    // like the first two.
    for (const Case &c :
         {Case{"XR", "PDAF-0001|C0001|1;PDAF-0002|C0001|2;PDAF-0003|C0002|3"},
          Case{"CT", "PDAF-0001|C0001|1;PDAF-0002|C0001|2;PDAF-0003|C0002|3;PDAF-0004|C0001|4"}}) {
        SCOPED_TRACE(c.section);
        platform::Recordset rs =
            db->Execute(QStringLiteral("BILLING..sp_PDAF_GetAllocation 'H910001','%1'").arg(c.section));
        QStringList listed, balances;
        for (; !rs.Eof(); rs.MoveNext()) {
            listed << rs.Text("AccountNum") + "|" + rs.Text("CompanyID") + "|" + rs.Text("SeqNum");
            balances << QString::number(rs.Text("FundBalance").toDouble());
        }
        EXPECT_EQ(listed.join(";"), c.accounts);
        // Only the first three balances are compared, as they are the same for both sections; the
        // fourth CT account is checked by its number alone.
        EXPECT_EQ(balances.mid(0, 3).join(","), "650,500,2000");
    }
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetAllocation 'H000001','XR'"), "");

    // A spent fund still gives a row with 0, whereas a registration that is not the patient's
    // gives no row.
    EXPECT_EQ(money("BILLING..sp_PDAF_GetAllocation_RegAccount 'H910001','910001OPD','XR'"), "650");
    EXPECT_EQ(money("BILLING..sp_PDAF_GetAllocation_RegAccount 'H910002','910002OPD','XR'"), "0");
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetAllocation_RegAccount 'H910001','000001OPD','XR'"), "");
}

TEST_F(FundProcs, TheBalanceAndTheRemainingBill)
{
    platform::Recordset balance = db->Execute("BILLING..sp_PDAF_GetBalance 'H910001','XR'");
    ASSERT_FALSE(balance.Eof());
    // The three XR accounts add up: 650 + 500 + 2000 = 3150. With the 350 used, that makes the
    // 3500 allocated.
    EXPECT_EQ(QString::number(balance.Text("FundBalance").toDouble()), "3150");
    EXPECT_EQ(QString::number(balance.Text("UtilizedFund").toDouble()), "350");
    EXPECT_EQ(QString::number(balance.Text("AllocatedFund").toDouble()), "3500");
    // No fund: no row.
    EXPECT_TRUE(db->Execute("BILLING..sp_PDAF_GetBalance 'H000001','XR'").Eof());

    platform::Recordset bill = db->Execute("BILLING..sp_PDAF_GetRemBill '910001OPD','XR'");
    ASSERT_FALSE(bill.Eof());
    EXPECT_EQ(QString::number(bill.Text("Amount").toDouble()), "0");
    EXPECT_EQ(QString::number(bill.Text("HospBill").toDouble()), "350");
    // No charges: both Null.
    platform::Recordset none = db->Execute("BILLING..sp_PDAF_GetRemBill '910001OPD','US'");
    // Here a row comes back even without charges, so the test is for Null and not for Eof as with
    // the balance above.
    ASSERT_FALSE(none.Eof());
    EXPECT_TRUE(none.Value("Amount").isNull());
    EXPECT_TRUE(none.Value("HospBill").isNull());
}

TEST_F(FundProcs, APaymentLineIsRefusedUnlessTheAccountCoversItAndTheRegistrationRecordsThePaid)
{
    const QString lines = "SELECT COUNT(*) FROM BILLING..tbCompanyPayment";
    // Counted before the refused calls, so that the count after them shows that none of them left
    // a line behind.
    const QString before = rows(lines);
    for (
        const char *call : {
            // not the patient's account
            "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0101','100','C9001X','C','XR',"
            "'1','2001','XR001'",
            // nothing to pay
            "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0001','0','C9001X','C','XR','1',"
            "'2001','XR001'",
            // not a number
            "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0001','abc','C9001X','C','XR',"
            "'1','2001','XR001'",
            // more than the account has left
            "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0002','500.01','C9001X','C',"
            "'XR','2','2001','XR001'",
            "BILLING..sp_PARS_SaveCompanyPayment '910002OPD','H910002','PDAF-0101','1','C9001X','C','XR','1',"
            "'2001','XR001'",
        }) {
        SCOPED_TRACE(call);
        EXPECT_TRUE(refused(call));
    }
    EXPECT_EQ(rows(lines), before);

    // PDAF-0002 has 500 left, so 499.5 is accepted where 500.01 was refused above.
    db->Execute("BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0002','499.5','C9001X','C',"
                "'XR','2','2001','XR001'");
    db->Execute("BILLING..SP_PDAF_UpdateOPDRegistration 'H910001','910001OPD'");
    EXPECT_EQ(rows("SELECT CompanyID, AccountNum, RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID FROM "
                   "BILLING..tbCompanyPayment WHERE RefNum = 'C9001X'"),
              "C0001|PDAF-0002|C9001X|C|XR|2|2001|XR001");
    // FundPaid is read after the registration update: the 350 already paid plus 499.5 gives 849.5.
    EXPECT_EQ(money("SELECT FundPaid FROM BILLING..tbParsCompany WHERE IDNum = '910001OPD'"), "849.5");
    platform::Recordset after = db->Execute("BILLING..sp_PDAF_GetAllocation 'H910001','XR'");
    // The allocation's second row is PDAF-0002: 500 - 499.5 = 0.5.
    after.MoveNext();
    EXPECT_EQ(QString::number(after.Text("FundBalance").toDouble()), "0.5");

    // The line is deleted before the update runs again; in the other order the update would still
    // find the 499.5.
    db->Execute("DELETE FROM BILLING..tbCompanyPayment WHERE RefNum = 'C9001X'");
    db->Execute("BILLING..SP_PDAF_UpdateOPDRegistration 'H910001','910001OPD'");
}

} // namespace

namespace {

TEST_F(FundProcs, AnItemPaidFromTwoAccountsIsCancelledAccountByAccount)
{
    auto balances = [] {
        QStringList out;
        platform::Recordset rs = db->Execute("BILLING..sp_PDAF_GetAllocation 'H910001','XR'");
        for (; !rs.Eof(); rs.MoveNext())
            out << QString::number(rs.Text("FundBalance").toDouble());
        return out.join(",");
    };
    const QString before = balances();
    db->Execute(
        "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0001','300','C9002X','C','XR',"
        "'1','2001','XR002'");
    db->Execute(
        "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0002','200','C9002X','C','XR',"
        "'2','2001','XR002'");
    // Shows that the two payments did change the balances. Without this, the later comparison with
    // the first balances would also pass if nothing had been saved.
    EXPECT_NE(balances(), before);
    // The client names the first saved line and the whole item, negated.
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetSavedPayment '910001OPD','C9002X','XR','XR002'"), "1|C0001;2|C0001");
    db->Execute(
        "BILLING..sp_PARS_CancelCompanyPayment '910001OPD','H910001','C0001','-500','C9002X','C','XR',"
        "'1','2001','XR002'");
    // The one amount of -500 is split over the accounts that paid, -300 and -200, although the
    // call names only the first line.
    EXPECT_EQ(
        rows("SELECT SeqNum, AccountNum, Amount FROM BILLING..tbCompanyPayment WHERE RefNum = 'C9002X' AND "
             "Amount < 0 ORDER BY SeqNum"),
        "1|PDAF-0001|-300;2|PDAF-0002|-200");
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetSavedPayment '910001OPD','C9002X','XR','XR002'"), "");
    // Cancelled once: a second call gives nothing more back.
    db->Execute(
        "BILLING..sp_PARS_CancelCompanyPayment '910001OPD','H910001','C0001','-500','C9002X','C','XR',"
        "'1','2001','XR002'");
    EXPECT_EQ(balances(), before);
    db->Execute("DELETE FROM BILLING..tbCompanyPayment WHERE RefNum = 'C9002X'");
}

} // namespace
