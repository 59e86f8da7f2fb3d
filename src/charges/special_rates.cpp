/*
 * Rewrites price cells of the request grid in place, from row 1 down. One function looks up a
 * special HMO's rate for each line and recomputes its amount; the other freezes the prices the
 * lines already carry.
 */
#include "charges/special_rates.h"

#include "common/state.h"
#include "platform/vb/vb.h"
#include "pricing/exam_pricer.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"

namespace charges {

namespace vb = platform::vb;

namespace {

template <class T> T need(const pricing::Answer<T> &answer)
{
    // A failed lookup becomes a DbError here, so callers can use the value directly and a failure
    // is not taken for "no rate".
    if (!answer.Ok()) throw platform::DbError(0, answer.error);
    return *answer.value;
}

} // namespace

void InitSpecializedRates(common::GridCells &grid, const common::GridColumns &cols, const QString &idNum)
{
    if (!common::Prog.SetupCompanyRates) return;
    pricing::PricingPorts &ports = pricing::ProgramPricingPorts();
    ports.facts.Forget();
    const QString hmo = need(ports.facts.SpecialHmo(idNum.trimmed()));
    if (hmo.isEmpty()) return;
    const int rows = grid.Rows();
    for (int row = 1; row < rows; ++row) {
        const QString code = grid.Text(row, cols.code);
        if (code.isEmpty()) continue;
        // Each line at its own section's rate.
        const double rate = need(ports.rates.SpecialHmoRate(code, grid.Text(row, cols.department), hmo));
        // Zero stands for no special rate, and the line keeps its price and amount.
        if (rate == 0) continue;
        const QString price = vb::Format(rate, QStringLiteral("0.00"));
        // The amount is worked out from the price as shown, not from the raw rate: a rate of
        // 33.333 with quantity 3 gives "33.33" and "99.99", not "100.00".
        const double amount = vb::CDbl(price) * vb::CDbl(grid.Text(row, cols.quantity));
        grid.SetText(row, cols.price, price);
        grid.SetText(row, cols.amount, vb::Format(amount, QStringLiteral("0.00")));
    }
}

void ApplyNursePortableFlag(common::GridCells &grid, const common::GridColumns &cols)
{
    const int rows = grid.Rows();
    for (int row = 1; row < rows; ++row) {
        grid.SetText(row, cols.film, QString());
        grid.SetText(row, cols.canEdit, QString());
        // The price cell itself stays; its two-decimal text is copied to the regular rate.
        grid.SetText(row, cols.regular, vb::Format(grid.Text(row, cols.price), QStringLiteral("0.00")));
        grid.SetText(row, cols.portable, QStringLiteral("Portable"));
        grid.SetText(row, cols.location, QString());
        grid.SetText(row, cols.inventoryCode, QString());
        grid.SetText(row, cols.fixRate, QStringLiteral("Y"));
    }
}

} // namespace charges
