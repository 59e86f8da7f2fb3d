// The fund class posting and reversing an item on the demo's fund patient
// Isabel Salazar (H910001, 910001OPD), as the save and the cancellation
// call it: the statements it sends and the lines they leave.
#include "cashier/fund_pdaf.h"

#include "platform/vb/vb.h"

#include "support/demo_suite.h"
#include "support/statement_recorder.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class FundReversal : public DemoSuite {
protected:
    void TearDown() override
    {
        db->Execute("DELETE FROM BILLING..tbCompanyPayment WHERE RefNum = 'C9101X'");
        DemoSuite::TearDown();
    }
    static charges::FundAllocation item(double amount)
    {
        charges::FundAllocation a;
        a.hospNum = "H910001";
        a.idNum = "910001OPD";
        a.deptId = a.revenueId = "XR";
        a.drCr = "C";
        a.itemId = "XR002";
        a.refNum = "C9101X";
        a.userId = "2001";
        a.itemAmount = amount;
        return a;
    }
    static QString lines()
    {
        QStringList out;
        platform::Recordset rs =
            common::Open("SELECT SeqNum, Amount FROM BILLING..tbCompanyPayment WHERE RefNum = "
                         "'C9101X' ORDER BY PaymentID");
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Text("SeqNum") + ":" + platform::vb::CStr(platform::vb::Val(rs.Text("Amount")));
        return out.join(" ");
    }
};

TEST_F(FundReversal, AnItemPostedOverTwoAccountsIsCancelledByOneStatementNamingTheFirst)
{
    const double registered =
        platform::vb::Val(scalar("BILLING..sp_PDAF_GetAllocation_RegAccount 'H910001','910001OPD','XR'"));
    ASSERT_GT(registered, 0);
    cashier::clsPDAF fund;
    const double amount = registered + 250;
    StatementRecorder recorder(*db);
    ASSERT_TRUE(fund.WithFund(item(amount)));
    fund.SavePDAF(item(amount));
    EXPECT_EQ(lines(), "1:" + platform::vb::CStr(registered) + " 2:250");
    // Each line is followed by the registration's update.
    EXPECT_EQ(recorder.containing("SP_PDAF_UpdateOPDRegistration").size(), 2);
    EXPECT_EQ(
        recorder.containing("sp_PARS_SaveCompanyPayment").value(1),
        "BILLING..sp_PARS_SaveCompanyPayment '910001OPD','H910001','PDAF-0002','250','C9101X','C','XR','2',"
        "'2001','XR002'");

    // The cancellation passes the amount negated; one cancelling statement
    // for the item, naming the first saved line. The server gives each
    // account back what it paid.
    recorder.clear();
    fund.WithSavedPayment(item(-amount));
    EXPECT_EQ(recorder.containing("sp_PARS_CancelCompanyPayment"),
              QStringList{"BILLING..sp_PARS_CancelCompanyPayment '910001OPD','H910001','C0001','-" +
                          platform::vb::CStr(amount) + "','C9101X','C','XR','1','2001','XR002'"});
    EXPECT_EQ(lines(), "1:" + platform::vb::CStr(registered) + " 2:250 1:-" + platform::vb::CStr(registered) +
                           " 2:-250");
}

TEST_F(FundReversal, AmountsAreWrittenWithAPointWhateverTheRegionalSettings)
{
    const double registered =
        platform::vb::Val(scalar("BILLING..sp_PDAF_GetAllocation_RegAccount 'H910001','910001OPD','XR'"));
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cashier::clsPDAF fund;
    StatementRecorder recorder(*db);
    // The item is the registered balance and 0.20 (0.3 - 0.1 in doubles).
    const double amount = registered + (0.3 - 0.1);
    ASSERT_TRUE(fund.WithFund(item(amount)));
    fund.SavePDAF(item(amount));
    QLocale::setDefault(before);
    const QStringList sent = recorder.containing("sp_PARS_SaveCompanyPayment");
    ASSERT_EQ(sent.size(), 2);
    // The remainder in the program's currency: 0.20 exactly, with a point.
    EXPECT_TRUE(sent[1].contains("'PDAF-0002','0.2'")) << sent[1].toStdString();
    EXPECT_FALSE(sent[1].contains("'0,2")) << sent[1].toStdString();
    EXPECT_EQ(lines(), "1:" + platform::vb::CStr(registered) + " 2:0.2");
}

TEST_F(FundReversal, AFundOfMoreThanFiftyAccountsIsDrawnOnItsFirstFifty)
{
    // 55 accounts of 1.00 and no registration naming one: entry 1 pays
    // nothing, entries 2 to 50 one each; the rest of the item stays unposted.
    for (int i = 1; i <= 55; ++i)
        db->Execute(
            QStringLiteral("INSERT INTO BILLING..tbPDAFAccount (HospNum, SeqNum, AccountNum, CompanyID, "
                           "AllocatedFund, RevenueID, DrawOrder) VALUES ('H910099', '%1', 'PDAF-99%1', "
                           "'C0001', 1, '', %1)")
                .arg(i, 2, 10, QLatin1Char('0')));
    charges::FundAllocation a = item(100);
    a.hospNum = "H910099";
    a.idNum = "910099OPD";
    cashier::clsPDAF fund;
    ASSERT_TRUE(fund.WithFund(a));
    fund.SavePDAF(a);
    const QString posted =
        scalar("SELECT COUNT(*) FROM BILLING..tbCompanyPayment WHERE HospNum = 'H910099'") + " lines, " +
        platform::vb::CStr(platform::vb::Val(
            scalar("SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE HospNum = 'H910099'"))) +
        ", last " +
        scalar("SELECT MAX(SeqNum) FROM BILLING..tbCompanyPayment WHERE HospNum = "
               "'H910099'");
    db->Execute("DELETE FROM BILLING..tbPDAFAccount WHERE HospNum = 'H910099'");
    EXPECT_EQ(posted, "49 lines, 49, last 50");
}

TEST_F(FundReversal, NoSavedPaymentSendsNoCancellation)
{
    cashier::clsPDAF fund;
    StatementRecorder recorder(*db);
    fund.WithSavedPayment(item(-350));
    EXPECT_TRUE(recorder.containing("sp_PARS_CancelCompanyPayment").isEmpty());
    EXPECT_EQ(lines(), "");
}

TEST_F(FundReversal, AnItemOfNothingOrAFundOfNoAccountsPostsNothing)
{
    cashier::clsPDAF fund;
    StatementRecorder recorder(*db);
    ASSERT_TRUE(fund.WithFund(item(0)));
    fund.SavePDAF(item(0));
    charges::FundAllocation stranger = item(100);
    stranger.hospNum = "H000001";
    EXPECT_FALSE(fund.WithFund(stranger));
    EXPECT_TRUE(recorder.containing("sp_PARS_SaveCompanyPayment").isEmpty());
    EXPECT_EQ(lines(), "");
}

} // namespace
