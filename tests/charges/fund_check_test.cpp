// The out-patient fund check: a registration of a fund company may post
// charges only while its balance is not exactly 0; a missing section set-up
// keeps saving disabled whatever the fund says.
#include "charges/fund.h"

#include "common/state.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"

namespace {

class FundCheckTest : public ProgramTest {
protected:
    rows::RecordingFund fund;
};

TEST_F(FundCheckTest, TheBalanceDecidesWhetherSavingIsShown)
{
    // The padded " 000001OPD " in the cases must still match this entry, so blanks around a
    // registration do not matter.
    fund.companies = {"000001OPD"};
    struct Case {
        const char *name;
        QString registration;
        double balance;
        bool afterSwitch, setupRow;
        bool fundRegistration, hideCdf, showSave, enableSave, hideSave;
    } cases[] = {
        {"not a fund company", "000002OPD", 1000, false, true, false, true, false, false, false},
        {"balance", " 000001OPD ", 1000, false, true, true, false, true, true, false},
        {"negative balance", "000001OPD", -5, false, true, true, false, true, true, false},
        {"balance without set-up row", "000001OPD", 1000, false, false, true, false, true, false, false},
        {"zero at opening", "000001OPD", 0, false, true, true, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fund.balance = c.balance;
        // Enabling Save takes a set-up row as well as a balance: -5 with the row shows and enables
        // it, 1000 without the row only shows it.
        const charges::FundCheck check = charges::CheckFundBalance(fund, c.registration, "H2", "000001OPD",
                                                                   "XR", c.afterSwitch, c.setupRow);
        EXPECT_EQ(check.fundRegistration, c.fundRegistration);
        EXPECT_EQ(check.hideCdfAndDepartments, c.hideCdf);
        EXPECT_EQ(check.showSave, c.showSave);
        EXPECT_EQ(check.enableSave, c.enableSave);
        EXPECT_EQ(check.hideSave, c.hideSave);
    }
    // The zero case ran with afterSwitch false, so it hid Save without a message.
    EXPECT_TRUE(dialogs.Messages().empty());

    // A zero balance after a department switch is told.
    fund.balance = 0;
    dialogs.Answer(
        "Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for the Fund.Contact "
        "Credit and Collection for Information");
    EXPECT_TRUE(charges::CheckFundBalance(fund, "000001OPD", "H2", "000001OPD", "XR", true, true).hideSave);
}

TEST_F(FundCheckTest, TheCompanyCheckAsksTheBillingProcedure)
{
    // The qualified call skips the recording override, so the base class's own check runs.
    struct Plain : rows::RecordingFund {
        bool CheckCompanyFund(const QString &registration) override
        {
            return charges::FundService::CheckCompanyFund(registration);
        }
    } plain;
    exec("INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('000001OPD', 'C0001')");
    EXPECT_TRUE(plain.CheckCompanyFund("000001OPD"));
    EXPECT_FALSE(plain.CheckCompanyFund("000002OPD"));
}

} // namespace
