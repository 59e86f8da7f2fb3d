/*
 * Supplies the CDF captions, the figure format and four of the opener's figures to the shared fund
 * window, which does the showing.
 */
#include "cashier/frmcdfviewing.h"

#include "platform/vb/vb.h"

namespace {

// 1500 as "1,500.00", -25 as "(25.00)".
QString groupedFigure(double value)
{
    using platform::vb::Tristate;
    // Forces parentheses and grouping whatever the regional settings say: -1234.5 gives
    // "(1,234.50)".
    return platform::vb::FormatNumber(value, 2, Tristate::UseDefault, Tristate::True, Tristate::True);
}

} // namespace

const cashier::FundWindowFace &frmCdfViewing::Face() const
{
    static const cashier::FundWindowFace face{QStringLiteral("CDF"), QStringLiteral("Hospital Bill :"),
                                              groupedFigure};
    return face;
}

cashier::FundFigures frmCdfViewing::Figures()
{
    return {HospBill, TotalCDF, CDFBalance, NetHospBill};
}
