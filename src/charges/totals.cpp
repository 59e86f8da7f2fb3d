#include "charges/totals.h"

#include "charges/save_values.h"

#include "platform/vb/currency.h"
#include "platform/vb/vb.h"

namespace charges {

namespace vb = platform::vb;
using platform::Currency;

namespace {

// A cell as the totals read it: its leading number ("1,250.00" is 1, text
// is 0).
double cell(const common::GridCells &grid, int row, int col)
{
    return vb::Val(grid.Text(row, col));
}

// A doctor's fee is charged, and so totalled, only with its doctor named:
// the fee pricing wrote stays in its cell (hidden where the section keeps no
// readers) while the doctor is none ("0") or not yet chosen.
double fee(const common::GridCells &grid, int row, int doctorCol, int feeCol)
{
    return NamesDoctor(grid.Text(row, doctorCol)) ? cell(grid, row, feeCol) : 0;
}

void addLine(RunningTotal &total, const common::GridCells &grid, const common::GridColumns &cols, int row)
{
    total.Add(cell(grid, row, cols.amount));
    total.Add(fee(grid, row, cols.reader, cols.readerFee));
    total.Add(fee(grid, row, cols.pf, cols.pfFee));
}

} // namespace

void RunningTotal::Add(double amount)
{
    read_ += amount;
    if (beyondMoney_) return;
    try {
        const Currency money = Currency::fromDouble(amount);
        std::int64_t sum = 0;
        if (!__builtin_add_overflow(exact_.raw(), money.raw(), &sum)) {
            exact_ = Currency::fromRaw(sum);
            return;
        }
    } catch (const platform::VbError &) {
        // No amount of money: the number read stands.
    }
    beyondMoney_ = true;
}

QString RunningTotal::Text() const
{
    return beyondMoney_ ? vb::Format(read_, QStringLiteral("0.00"))
                        : vb::Format(exact_, QStringLiteral("0.00"));
}

Totals ComputeTotals(const common::GridCells &grid, const common::GridColumns &cols)
{
    RunningTotal total, discount, net;
    const int rows = grid.Rows();
    for (int row = 1; row < rows; ++row) {
        addLine(total, grid, cols, row);
        discount.Add(cell(grid, row, cols.discount));
        net.Add(cell(grid, row, cols.net));
    }
    return {total.Text(), discount.Text(), net.Text()};
}

QString SumTotal(const common::GridCells &grid, const common::GridColumns &cols)
{
    RunningTotal total;
    const int rows = grid.Rows();
    for (int row = 1; row < rows && !grid.Text(row, cols.code).isEmpty(); ++row)
        addLine(total, grid, cols, row);
    return total.Text();
}

bool HidesNetAmount(const QString &clientCode)
{
    return clientCode == QLatin1String("VETRO");
}

} // namespace charges
