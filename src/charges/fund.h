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
    // Whether the registration is charged to a fund company (a row of
    // Billing..sp_Pars_CheckCompany).
    virtual bool CheckCompanyFund(const QString &registration);
    // Whether the patient has fund accounts for the allocation's department.
    virtual bool WithFund(const FundAllocation &allocation) = 0;
    // Posts the allocation's amount against the accounts, on the session's
    // connection inside the caller's transaction.
    virtual void SavePDAF(const FundAllocation &allocation) = 0;
    // The patient's fund balance for the department.
    virtual double FundBalance(const QString &hospNum, const QString &idNum, const QString &deptId) = 0;
    // The fund window ("CDF Details") of the patient, modal, with the caption.
    virtual void ShowFundDetails(const QString &hospNum, const QString &idNum, const QString &caption) = 0;
    // Cancels the company payment saved for a cancelled item (the first one
    // the cashier's list gives), on the session's connection inside the
    // caller's transaction; the allocation's amount is the one to cancel.
    virtual void WithSavedPayment(const FundAllocation &allocation);
};

// The cashier's cancellation of a saved company payment, as
// FundService::WithSavedPayment does it when a service does not do its own:
// BILLING..sp_PDAF_GetSavedPayment, then sp_PARS_CancelCompanyPayment for the
// first payment listed. No payment: nothing runs. Raises on a database error.
void CancelSavedPayment(const FundAllocation &allocation);

// The program's fund services; nullptr until the cashier's fund class is
// installed (the fund switch is off in the demo department).
FundService *InstalledFundService();
void InstallFundService(FundService *service);

// What the fund check decides for the out-patient window.
struct FundCheck {
    bool fundRegistration = false; // charged to a fund company
    bool hideCdfAndDepartments =
        false;               // not a fund registration: "&CDF Viewing" and the department frame hidden
    bool showSave = false;   // Save and Save&Print shown
    bool enableSave = false; // ... and enabled
    bool hideSave = false;   // Save and Save&Print hidden (a balance of exactly 0)
    bool showCdf = false;    // "&CDF Viewing" shown
    // With unified sections the department buttons list the user's sections
    // (the window's department frame).
    bool listSections = false;
};
// The out-patient window's check, run by its load while the fund switch is
// on: `registration` and `hospNum` are its boxes (filled from IdNum and
// HospNum first when empty), `idNum` its IdNum. A balance of exactly 0
// hides saving, with the message after a department switch; any other
// balance (a negative one too) shows it, enabled only when the section has
// its set-up row. A failing look-up raises and changes nothing.
FundCheck CheckFundBalance(FundService &fund, const QString &registration, const QString &hospNum,
                           const QString &idNum, const QString &section, bool afterDepartmentSwitch,
                           bool setupRowExists);

} // namespace charges
