#pragma once
// The fund figures of a company-fund out-patient ("Viewing"): the charges of
// the current section, the total fund, its balance and the bill left after
// it, read from the server when the window loads. Set HospNum and IdNum,
// then show it modal (cashier::OpenFundDetails does).

#include "cashier/fund_details.h"
#include "cashier/fund_pdaf.h"

#include <memory>

class frmPDAF : public cashier::FundDetailsWindow {
    RAD_FORM_DERIVED(frmPDAF, cashier::FundDetailsWindow)
public:
    QString HospNum;
    QString IdNum;

protected:
    const cashier::FundWindowFace &Face() const override;
    cashier::FundFigures Figures() override;

private:
    std::unique_ptr<cashier::clsPDAF> fund_; // made on first use, kept for the window's life
};
