#pragma once
// The arithmetic of the mark-ups of one exam line: each mark-up from its
// rate, its operator and the line's price and quantity, and the line's
// amount with its mark-ups folded in. Computed in 64-bit floating point:
// a mark-up is written as the plain text of the number, unrounded ("250",
// "0.5"); the amount "0.00".
//
//   operator   in-patient (once a line)   out-patient (each unit)   portable (once, both)
//   "+"        r                          Q × r                     r
//   "*"        P × r                      Q × (P × r)               P + P × r   (the price with it)
//   "-"        -r                         Q × (-r)                  -r
//   "/"        P / r                      Q × (P / r)               P / r
//
// The holiday mark-up follows the other mark-ups of its window. Any other
// operator computes nothing ("Mark-up operator is not recognized. Check
// Radio Setup").

#include "charges/markup_settings.h"
#include "common/request_grid.h"

#include <QString>

#include <optional>

namespace charges {

inline const QString UnknownOperatorText =
    QStringLiteral("Mark-up operator is not recognized. Check Radio Setup");

enum class MarkUpKind { Limit, Beyond, Stat, ER, Holiday, Portable };

// The line's price and quantity cells, read strictly (the whole text a
// number, else error 13) and only when a formula needs them.
class LineAmounts {
public:
    LineAmounts(const QString &price, const QString &quantity) : price_(price), quantity_(quantity) {}
    double P() const;
    double Q() const;

private:
    QString price_, quantity_;
    mutable std::optional<double> p_, q_;
};

// The mark-up of one kind; nothing when its operator is not recognised.
std::optional<double> ComputeMarkUp(MarkUpKind kind, const MarkUp &markUp, const LineAmounts &line,
                                    bool perQuantity);

// A mark-up taken once per unit, the portable one like the others: "+" Q ×
// r, "*" Q × (P × r), "-" Q × (-r), "/" Q × (P / r); nothing for any other
// operator.
std::optional<double> ComputeMarkUpPerUnit(const MarkUp &markUp, const LineAmounts &line);

// A mark-up as its cell shows it: up to 15 significant digits, not rounded.
QString MarkUpText(double value);
// The in-patient line type of a STAT line: the operator and the rate, a
// blank before a rate of 0 or more ("+ 100", "* 1.5", "+-5").
QString StatText(const MarkUp &stat);

// The request-wide conditions: the window's boxes and the time check.
struct Conditions {
    bool statBox = false, portableBox = false, erBox = false, holidayBox = false;
    bool beyondRegularHours = false;
};

// The conditions of the four boxes (ticked) and the beyond-regular-hours
// answer.
Conditions BoxConditions(bool stat, bool portable, bool er, bool holiday, bool beyondRegularHours);

// One line's mark-up cells cleared to "0.00" (portable, limit, beyond,
// company, STAT, ER, holiday).
void ClearLineMarkUps(common::GridCells &grid, const common::GridColumns &cols, int row);

// The mark-up cells of a line as the re-application left them.
struct MarkUpCells {
    QString limit, beyond, company, stat, er, holiday, portable;
};

// The line's new amount. With a mark-up limit in force the amount takes the
// limit and the mark-ups that are exceptions from it (their box ticked).
// Without one a doctor's line ("MD") keeps its amount, and any other line
// takes every mark-up whose condition holds, the portable one as what it
// adds to the price. Cells are read leniently; a doctor line's amount
// strictly.
double ComposeAmount(const QString &department, const QString &amount, const LineAmounts &line,
                     const MarkUpCells &cells, const Conditions &conditions, bool lineStat,
                     const MarkUpSettings &settings);

} // namespace charges
