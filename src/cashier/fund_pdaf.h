#pragma once
// The fund allocation class: spreads a charged item over the patient's
// company fund accounts and posts one company-payment line per account
// drawn on, reads the fund balance and the remaining hospital bill, and
// cancels the company payment of a cancelled item. It is the program's fund
// service (charges::FundService), installed at start-up; it posts on the
// session's connection, so inside the transaction of the save that calls it.
//
//   clsPDAF fund;
//   fund.HospNum = "H910001"; fund.IdNum = "910001OPD"; fund.RevenueID = fund.DeptID = "XR";
//   fund.RefNum = slip; fund.DrCr = "C"; fund.ItemID = "XR001"; fund.ItemAmount = 350;
//   fund.UserID = employee;
//   if (fund.With_Fund() && fund.ItemAmount > 0) fund.Save_PDAF();

#include "cashier/fund_allocation.h"
#include "charges/fund.h"

#include <QString>

#include <vector>

namespace cashier {

class clsPDAF : public charges::FundService {
public:
    // What the next call works on; each keeps its value until set again.
    QString HospNum, IdNum, DeptID, RefNum, DrCr, ItemID, AccountNum, RevenueID, UserID;
    double ItemAmount = 0;

    // Reads the patient's fund accounts for RevenueID; true when there is
    // at least one.
    bool With_Fund();
    // Posts ItemAmount over the accounts With_Fund read, each line followed
    // by the registration's update. A failing statement raises.
    void Save_PDAF();
    // Reads the figures below for HospNum, IdNum and DeptID (all 0 first).
    // A Null fund figure raises.
    void Show_FundBalance();
    // Cancels the company payment saved for the item (IdNum, RefNum,
    // RevenueID, ItemID): one cancelling line of ItemAmount, for the first
    // payment listed; nothing when there is none.
    void With_SavedPayment();

    double OutputFundBalance() const { return fundBalance_; }
    double OutputFundUtilized() const { return fundUtilized_; }
    double OutputTotalFund() const { return totalFund_; }
    double OutputNetBill() const { return netBill_; }
    double OutputHospBill() const { return hospBill_; }

    // The program's fund service.
    bool WithFund(const charges::FundAllocation &allocation) override;
    void SavePDAF(const charges::FundAllocation &allocation) override;
    double FundBalance(const QString &hospNum, const QString &idNum, const QString &deptId) override;
    void ShowFundDetails(const QString &hospNum, const QString &idNum, const QString &caption) override;
    void WithSavedPayment(const charges::FundAllocation &allocation) override;

private:
    void take(const charges::FundAllocation &allocation);
    void GetAllocation();
    // The registered account's balance; none when the registration names
    // no account of the fund for the department.
    std::optional<platform::Currency> GetRegAccount();
    void InsertPDAF(const FundLine &line);

    std::vector<FundEntry> entries_;
    QString listHospNum_, listRevenueId_; // whose list entries_ is
    bool hasFund_ = false;
    double fundBalance_ = 0, fundUtilized_ = 0, totalFund_ = 0, netBill_ = 0, hospBill_ = 0;
};

} // namespace cashier
