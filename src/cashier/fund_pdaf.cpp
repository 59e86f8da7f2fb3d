#include "cashier/fund_pdaf.h"

#include "cashier/fund_details.h"
#include "cashier/statements.h"

#include "common/session.h"
#include "platform/vb/vb.h"

namespace cashier {

namespace {

// An amount as the procedures take it: its plain text, with "." whatever
// the workstation's regional settings.
QString amountText(platform::Currency amount)
{
    return amount.toString();
}

} // namespace

bool clsPDAF::With_Fund()
{
    GetAllocation();
    return hasFund_;
}

void clsPDAF::GetAllocation()
{
    hasFund_ = false;
    entries_.clear();
    listHospNum_ = HospNum;
    listRevenueId_ = RevenueID;
    platform::Recordset rs = common::Open(sql::FundAllocation(HospNum, RevenueID));
    // The list holds FundEntries accounts; the fund's further ones are
    // never drawn on.
    for (; !rs.Eof() && static_cast<int>(entries_.size()) < FundEntries; rs.MoveNext()) {
        hasFund_ = true;
        FundEntry e;
        e.accountNum = rs.Text(QStringLiteral("AccountNum"));
        e.fundBalance = platform::vb::CCur(rs.Value(QStringLiteral("FundBalance")));
        e.companyId = platform::vb::CStr(rs.Value(QStringLiteral("CompanyID")));
        e.seqNum = platform::vb::CStr(rs.Value(QStringLiteral("SeqNum")));
        entries_.push_back(e);
    }
}

std::optional<platform::Currency> clsPDAF::GetRegAccount()
{
    platform::Recordset rs = common::Open(sql::FundRegisteredAccount(HospNum, IdNum, DeptID));
    if (rs.Eof()) return std::nullopt;
    return platform::vb::CCur(rs.Value(QStringLiteral("FundBalance")));
}

void clsPDAF::Save_PDAF()
{
    // Every figure is read for this item: nothing of an earlier item (or
    // of another patient's list) is posted, whatever fails.
    if (listHospNum_ != HospNum || listRevenueId_ != RevenueID) GetAllocation();
    const std::optional<platform::Currency> registered = GetRegAccount();
    // The item's amount in the program's currency: what the fund lines add
    // up to is exact, and a fund that covers the item to the cent leaves
    // nothing for a further account.
    for (const FundLine &line :
         SpreadOverFund(entries_, registered, platform::Currency::fromDouble(ItemAmount)))
        InsertPDAF(line);
}

void clsPDAF::InsertPDAF(const FundLine &line)
{
    if (line.amount <= platform::Currency()) return;
    common::Run(sql::SaveCompanyPayment({IdNum, HospNum, line.accountNum, amountText(line.amount), RefNum,
                                         DrCr, RevenueID, line.seqNum, UserID, ItemID}));
    common::Run(sql::UpdateFundRegistration(HospNum, IdNum));
}

void clsPDAF::Show_FundBalance()
{
    fundBalance_ = fundUtilized_ = totalFund_ = netBill_ = hospBill_ = 0;
    {
        platform::Recordset rs = common::Open(sql::FundBalance(HospNum, DeptID));
        if (!rs.Eof()) {
            fundBalance_ = platform::vb::CDbl(rs.Value(QStringLiteral("FundBalance")));
            fundUtilized_ = platform::vb::CDbl(rs.Value(QStringLiteral("UtilizedFund")));
            totalFund_ = platform::vb::CDbl(rs.Value(QStringLiteral("AllocatedFund")));
        }
    }
    platform::Recordset rs = common::Open(sql::FundRemainingBill(IdNum, DeptID));
    if (rs.Eof()) return;
    auto orZero = [&](const char *field) {
        const QVariant v = rs.Value(QString::fromLatin1(field));
        return platform::vb::IsNull(v) ? 0.0 : platform::vb::CDbl(v);
    };
    netBill_ = orZero("Amount");
    hospBill_ = orZero("HospBill");
}

void clsPDAF::With_SavedPayment()
{
    charges::FundAllocation a;
    a.hospNum = HospNum;
    a.idNum = IdNum;
    a.deptId = DeptID;
    a.refNum = RefNum;
    a.drCr = DrCr;
    a.itemId = ItemID;
    a.revenueId = RevenueID;
    a.userId = UserID;
    a.accountNum = AccountNum;
    a.itemAmount = ItemAmount;
    charges::CancelSavedPayment(a);
}

void clsPDAF::take(const charges::FundAllocation &a)
{
    AccountNum = a.accountNum;
    DeptID = a.deptId;
    DrCr = a.drCr;
    HospNum = a.hospNum;
    IdNum = a.idNum;
    ItemAmount = a.itemAmount;
    ItemID = a.itemId;
    RefNum = a.refNum;
    RevenueID = a.revenueId;
    UserID = a.userId;
}

bool clsPDAF::WithFund(const charges::FundAllocation &allocation)
{
    take(allocation);
    return With_Fund();
}

void clsPDAF::SavePDAF(const charges::FundAllocation &allocation)
{
    take(allocation);
    Save_PDAF();
}

double clsPDAF::FundBalance(const QString &hospNum, const QString &idNum, const QString &deptId)
{
    HospNum = hospNum;
    IdNum = idNum;
    DeptID = deptId;
    Show_FundBalance();
    return OutputFundBalance();
}

void clsPDAF::ShowFundDetails(const QString &hospNum, const QString &idNum, const QString &caption)
{
    OpenFundDetails(hospNum, idNum, caption);
}

void clsPDAF::WithSavedPayment(const charges::FundAllocation &allocation)
{
    take(allocation);
    With_SavedPayment();
}

} // namespace cashier
