/*
 * Turns one line's price, quantity, rates and operators into mark-ups, and those into a final
 * amount. ComputeMarkUp gives single values that the caller stores as cell text, and ComposeAmount
 * reads those texts back and adds the ones that apply. LineAmounts carries the price and quantity
 * through both, so a successful conversion is done once and reused.
 */
#include "charges/markup_compute.h"

#include "platform/vb/vb.h"

namespace charges {

// Five bools in a row can be swapped without a compile error, so callers must keep this order.
Conditions BoxConditions(bool stat, bool portable, bool er, bool holiday, bool beyondRegularHours)
{
    Conditions c;
    c.statBox = stat;
    c.portableBox = portable;
    c.erBox = er;
    c.holidayBox = holiday;
    c.beyondRegularHours = beyondRegularHours;
    return c;
}

void ClearLineMarkUps(common::GridCells &grid, const common::GridColumns &cols, int row)
{
    const QString zero = QStringLiteral("0.00");
    for (int col : {cols.portable, cols.limit, cols.beyond, cols.company, cols.stat, cols.er, cols.holiday})
        grid.SetText(row, col, zero);
}

namespace vb = platform::vb;

double LineAmounts::P() const
{
    // A failed conversion stores nothing, so the error is raised again at the next call.
    if (!p_) p_ = vb::CDbl(price_);
    return *p_;
}

double LineAmounts::Q() const
{
    if (!q_) q_ = vb::CDbl(quantity_);
    return *q_;
}

std::optional<double> ComputeMarkUp(MarkUpKind kind, const MarkUp &markUp, const LineAmounts &line,
                                    bool perQuantity)
{
    const double r = markUp.rate;
    const QString &op = markUp.op;
    // Tested before perQuantity, so the portable mark-up is taken once in both styles. Its "*"
    // includes the price: at price 500 and rate 0.5 it yields 750, where another kind taken once
    // yields 250.
    if (kind == MarkUpKind::Portable) {
        if (op == QLatin1String("+")) return r;
        if (op == QLatin1String("*")) return line.P() + line.P() * r;
        if (op == QLatin1String("-")) return r * -1;
        if (op == QLatin1String("/")) return line.P() / r;
        return std::nullopt;
    }
    if (!perQuantity) {
        if (op == QLatin1String("+")) return r;
        if (op == QLatin1String("*")) return line.P() * r;
        if (op == QLatin1String("-")) return r * -1;
        if (op == QLatin1String("/")) return line.P() / r;
        return std::nullopt;
    }
    return ComputeMarkUpPerUnit(markUp, line);
}

std::optional<double> ComputeMarkUpPerUnit(const MarkUp &markUp, const LineAmounts &line)
{
    const double r = markUp.rate;
    const QString &op = markUp.op;
    if (op == QLatin1String("+")) return line.Q() * r;
    if (op == QLatin1String("*")) return line.Q() * (line.P() * r);
    if (op == QLatin1String("-")) return line.Q() * -r;
    // The rate must not be 0 here; reapplyLine skips such mark-ups before it calls ComputeMarkUp.
    if (op == QLatin1String("/")) return line.Q() * (line.P() / r);
    return std::nullopt;
}

QString MarkUpText(double value)
{
    return vb::CStr(value);
}

QString StatText(const MarkUp &stat)
{
    return stat.op + (stat.rate >= 0 ? QStringLiteral(" ") : QString()) + MarkUpText(stat.rate);
}

double ComposeAmount(const QString &department, const QString &amount, const LineAmounts &line,
                     const MarkUpCells &cells, const Conditions &conditions, bool lineStat,
                     const MarkUpSettings &settings)
{
    const double limit = vb::Val(cells.limit);
    // The limit replaces the ordinary mark-ups, and only exceptions are added on top. Amount 1000
    // with limit 200 and an ER mark-up of 100 gives 1300 when exER is set and the ER box ticked,
    // and 1200 when exER is not set.
    if (limit != 0) {
        double t = vb::Val(amount) + limit;
        if (settings.exStat && conditions.statBox) t += vb::Val(cells.stat);
        if (settings.exPortable && conditions.portableBox) t += vb::Val(cells.portable);
        if (settings.exBeyond && conditions.beyondRegularHours) t += vb::Val(cells.beyond);
        if (settings.exER && conditions.erBox) t += vb::Val(cells.er);
        if (settings.exHoliday && conditions.holidayBox) t += vb::Val(cells.holiday);
        return t;
    }
    // Comes after the limit test, so an MD line still takes a limit that is in force.
    if (department == QLatin1String("MD")) return vb::CDbl(amount);
    double t = vb::Val(amount) + vb::Val(cells.company);
    if (lineStat) t += vb::Val(cells.stat);
    if (conditions.beyondRegularHours) t += vb::Val(cells.beyond);
    if (conditions.erBox) t += vb::Val(cells.er);
    if (conditions.holidayBox) t += vb::Val(cells.holiday);
    // The portable cell holds the price with the mark-up for "*", the
    // mark-up alone otherwise.
    if (conditions.portableBox && settings.portable.rate != 0) {
        const double portable = vb::Val(cells.portable);
        // The cell must have been computed from these same settings. With price 500 and a "*" cell
        // of 750 only 250 is added, since the amount already contains the price.
        t += settings.portable.op == QLatin1String("*") ? portable - line.P() : portable;
    }
    return t;
}

} // namespace charges
