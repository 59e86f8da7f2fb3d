#pragma once
// The fund figures an opener hands over ("CDF"), shown with two decimals,
// thousands grouped and a negative figure in parentheses. Set the figures,
// then show it modal; PaidCDF is kept and never shown.

#include "cashier/fund_details.h"

class frmCdfViewing : public cashier::FundDetailsWindow {
    RAD_FORM_DERIVED(frmCdfViewing, cashier::FundDetailsWindow)
public:
    double HospBill = 0;
    double TotalCDF = 0;
    double PaidCDF = 0;
    double CDFBalance = 0;
    double NetHospBill = 0;

protected:
    const cashier::FundWindowFace &Face() const override;
    cashier::FundFigures Figures() override;
};
