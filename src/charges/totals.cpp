#include "charges/totals.h"

#include "charges/save_values.h"

#include "platform/vb/currency.h"
#include "platform/vb/vb.h"

namespace charges {

namespace vb = platform::vb;
using platform::Currency;

namespace {

// A cell as the totals read it: its leading number ("1,250.00" is 1, text
// is 0), exact to the ten-thousandth.
Currency cell(const common::GridCells &grid, int row, int col)
{
    return Currency::fromDouble(vb::Val(grid.Text(row, col)));
}

// A doctor's fee is charged, and so totalled, only with its doctor named:
// the fee pricing wrote stays in its cell (hidden where the section keeps no
// readers) while the doctor is none ("0") or not yet chosen.
Currency fee(const common::GridCells &grid, int row, int doctorCol, int feeCol)
{
    return NamesDoctor(grid.Text(row, doctorCol)) ? cell(grid, row, feeCol) : Currency();
}

Currency lineTotal(const common::GridCells &grid, const common::GridColumns &cols, int row)
{
    return cell(grid, row, cols.amount) + fee(grid, row, cols.reader, cols.readerFee) +
           fee(grid, row, cols.pf, cols.pfFee);
}

QString money(Currency value)
{
    return vb::Format(value, QStringLiteral("0.00"));
}

} // namespace

Totals ComputeTotals(const common::GridCells &grid, const common::GridColumns &cols)
{
    Currency total, discount, net;
    const int rows = grid.Rows();
    for (int row = 1; row < rows; ++row) {
        total += lineTotal(grid, cols, row);
        discount += cell(grid, row, cols.discount);
        net += cell(grid, row, cols.net);
    }
    return {money(total), money(discount), money(net)};
}

QString SumTotal(const common::GridCells &grid, const common::GridColumns &cols)
{
    Currency total;
    const int rows = grid.Rows();
    for (int row = 1; row < rows && !grid.Text(row, cols.code).isEmpty(); ++row)
        total += lineTotal(grid, cols, row);
    return money(total);
}

bool HidesNetAmount(const QString &clientCode)
{
    return clientCode == QLatin1String("VETRO");
}

} // namespace charges
