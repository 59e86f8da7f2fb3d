#pragma once
// Company funds: an out-patient registration charged to a company pays its
// charges from fund accounts. The fund services belong to the cashier; the
// request windows reach them through FundService, and decide from the
// balance whether charges may be posted at all.

#include <QString>

namespace charges {

// One allocation of a saved charge against the patient's fund accounts.
struct FundAllocation {
    QString accountNum, deptId, drCr, hospNum, idNum, itemId, refNum, revenueId, userId;
    double itemAmount = 0;
};

class FundService {
public:
    virtual ~FundService() = default;
    // Whether the registration is charged to a fund company.
    virtual bool CheckCompanyFund(const QString &registration) = 0;
    // Whether the patient has fund accounts for the allocation's department.
    virtual bool WithFund(const FundAllocation &allocation) = 0;
    // Posts the allocation's amount against the accounts, on the caller's
    // connection inside its transaction.
    virtual void SavePDAF(const FundAllocation &allocation) = 0;
    virtual double FundBalance(const QString &hospNum, const QString &idNum, const QString &deptId) = 0;
};

// The program's fund services; nullptr until the cashier's fund class is
// installed (the fund switch is off in the demo department).
FundService *InstalledFundService();
void InstallFundService(FundService *service);

// What the fund check decides for the out-patient window.
struct FundCheck {
    bool fundRegistration = false; // charged to a fund company
    bool showSave = false;         // Save and Save&Print shown and enabled
    bool hideSave = false;         // Save and Save&Print hidden (a balance of exactly 0)
    bool showCdf = false;          // "&CDF Viewing" shown
    bool warnZeroBalance = false;  // the zero-balance message is to be shown
};
// `setupRowExists`: Save is enabled only when the section has its set-up row.
FundCheck CheckFundBalance(FundService &fund, const QString &registration, const QString &hospNum,
                           const QString &idNum, const QString &section, bool afterDepartmentSwitch,
                           bool setupRowExists);

} // namespace charges
