/*
 * Gives the shared fund window its wording and its four figures. Figures hands the patient's
 * numbers and the current section to the fund object, has it work out the balance and returns the
 * results in the order of FundFigures.
 */
#include "cashier/frmpdaf.h"

#include "common/state.h"
#include "platform/vb/vb.h"

namespace {

// A figure in the plain text of a double: 1500, 1234.5, 0.
QString plainFigure(double value)
{
    return platform::vb::CStr(value);
}

} // namespace

const cashier::FundWindowFace &frmPDAF::Face() const
{
    // Built once and shared, so the reference returned stays valid after the call.
    static const cashier::FundWindowFace face{QStringLiteral("Viewing"),
                                              QStringLiteral("Cost Center Charges :"), plainFigure};
    return face;
}

cashier::FundFigures frmPDAF::Figures()
{
    if (!fund_) fund_ = std::make_unique<cashier::clsPDAF>();
    // The fund object is kept between calls, so its inputs are set again each time, before
    // Show_FundBalance uses them.
    fund_->HospNum = HospNum;
    fund_->IdNum = IdNum;
    fund_->DeptID = common::Prog.CurrentRevenueID;
    fund_->Show_FundBalance();
    return {fund_->OutputHospBill(), fund_->OutputTotalFund(), fund_->OutputFundBalance(),
            fund_->OutputNetBill()};
}
