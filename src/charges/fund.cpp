/*
 * Decides from a company fund's balance whether an out-patient window may save charges, and
 * cancels a company payment already saved. The fund service is an installed object whose balance
 * look-up is supplied by a derived class, while the company check and the cancellation have
 * defaults here that query the database.
 */
#include "charges/fund.h"

#include "charges/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

namespace charges {

namespace {
// Not owned: nothing here deletes it, so the installer must keep the service alive while it is in
// use.
FundService *installed = nullptr;
}

bool FundService::CheckCompanyFund(const QString &registration)
{
    return !common::Open(sql::CheckCompanyFund(registration)).Eof();
}

void FundService::WithSavedPayment(const FundAllocation &allocation)
{
    CancelSavedPayment(allocation);
}

void CancelSavedPayment(const FundAllocation &a)
{
    // Copied out so that the recordset is gone before the cancelling statement runs.
    QString sequence, company;
    {
        platform::Recordset rs =
            common::Open(sql::SavedCompanyPayment(a.idNum, a.refNum, a.revenueId, a.itemId));
        if (rs.Eof()) return;
        sequence = rs.Text(QStringLiteral("RequestNum"));
        company = rs.Text(QStringLiteral("CompanyID"));
    }
    // The amount comes from the allocation, not from the saved payment; only the company and the
    // sequence are read from the row.
    common::Run(sql::CancelCompanyPayment({a.idNum, a.hospNum, company, platform::vb::CStr(a.itemAmount),
                                           a.refNum, a.drCr, a.revenueId, sequence, a.userId, a.itemId}));
}

FundService *InstalledFundService()
{
    return installed;
}

void InstallFundService(FundService *service)
{
    installed = service;
}

FundCheck CheckFundBalance(FundService &fund, const QString &registration, const QString &hospNum,
                           const QString &idNum, const QString &section, bool afterDepartmentSwitch,
                           bool setupRowExists)
{
    FundCheck check;
    check.fundRegistration = fund.CheckCompanyFund(platform::vb::Trim(registration));
    if (!check.fundRegistration) {
        // Returning here leaves every save flag false, so neither showing nor hiding is asked for,
        // and no balance is read.
        check.hideCdfAndDepartments = true;
        return check;
    }
    const double balance = fund.FundBalance(platform::vb::Trim(hospNum), idNum, section);
    // Only exactly 0 blocks saving: a balance of -50 still shows the buttons.
    if (balance != 0) {
        // The missing set-up row keeps saving disabled whatever the fund says.
        check.showSave = true;
        check.enableSave = setupRowExists;
        check.showCdf = true;
    } else {
        // On a plain load the buttons are hidden without a message.
        if (afterDepartmentSwitch)
            platform::MsgBox(
                QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not "
                               "applicable for the Fund.Contact Credit and Collection for Information"),
                platform::vbExclamation);
        check.hideSave = true;
    }
    check.listSections = common::Prog.SetupUnifiedSections;
    return check;
}

} // namespace charges
