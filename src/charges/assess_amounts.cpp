/*
 * Works out what the assessment's lines charge and what they add up to. The grid itself carries
 * the state: RecomputeAssessRow writes a line's amount, the mark-up pass rewrites the amounts in
 * the cells, and only then does ComputeAssessTotal read them back, so that order must stay.
 * Amounts are rounded through AssessCents, which the mark-up pass uses too, so lines and total
 * agree to the cent.
 */
#include "charges/assess_amounts.h"

#include "charges/receivable_markups.h"
#include "charges/save_values.h"
#include "charges/totals.h"
#include "common/classification.h"
#include "lookups/codesearch_component.h"
#include "platform/vb/currency.h"
#include "platform/vb/vb.h"

#include <cmath>
#include <cstdint>

namespace charges {

namespace vb = platform::vb;

// The mark-up pass skips such a line while its price or quantity is empty; any other line with a
// code stops the pass there. The match is exact, so "rd" is no doctor line.
bool IsAssessDoctorLine(const QString &department)
{
    return department == QLatin1String("RD") || department == QLatin1String("MD") ||
           department == QLatin1String("SN") || department == QLatin1String("RS");
}

double AssessCents(double value)
{
    if (!std::isfinite(value) || value == 0) return value;
    // The value's fifteen significant digits, d.dddddddddddddde±x: the
    // decimal the computation meant, before binary fractions crept in.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int at = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(at + 1).toInt();
    if (exponent > 14) return value; // beyond any amount: whole units already
    // Drops the point to get a 15-digit whole number: 3.335 is "3.33500000000000e+00", so digits
    // is 333500000000000 and shift is -12.
    const std::int64_t digits = (e.left(1) + e.mid(2, at - 2)).toLongLong();
    // value = digits × 10^(exponent - 14); in cents, 10^(exponent - 12).
    const int shift = exponent - 12;
    std::int64_t cents = 0;
    // The exponent is at most 14 here, so at most two zeros are added and the number stays well
    // inside 64 bits.
    if (shift >= 0) {
        cents = digits;
        for (int i = 0; i < shift; ++i)
            cents *= 10;
    } else if (shift > -16) {
        // For 3.335 the divisor is 10^12: 333 cents remain with half a cent over, which rounds up
        // to 334. A shift of -16 or less means a value under 0.001, which stays at 0 cents.
        std::int64_t divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        cents = digits / divisor;
        if ((digits % divisor) * 2 >= divisor) ++cents; // halves away from zero
    }
    const double rounded = static_cast<double>(cents) / 100;
    return value < 0 ? -rounded : rounded;
}

QString AssessMoney(double value)
{
    return vb::Format(AssessCents(value), QStringLiteral("0.00"));
}

QString SumAssessAmounts(const common::GridCells &grid, const common::GridColumns &cols)
{
    RunningTotal total;
    for (int row = 1; row < grid.Rows(); ++row) {
        // Each amount is rounded before it is added, so the total matches the lines as shown.
        total.Add(AssessCents(vb::Val(grid.Text(row, cols.amount))));
        // The reader's fee is charged as a line of its own when a reader
        // is named; the fee pricing wrote stays uncharged while none is.
        if (NamesDoctor(grid.Text(row, cols.reader)))
            total.Add(AssessCents(vb::Val(grid.Text(row, cols.readerFee))));
    }
    return total.Text();
}

AssessTotal ComputeAssessTotal(const common::GridCells &grid, const common::GridColumns &cols,
                               const QString &idNum)
{
    AssessTotal t;
    t.roomClass = ModFunc::GetRoomClass(idNum.trimmed());
    t.total = SumAssessAmounts(grid, cols);
    return t;
}

AssessTotal RecomputeAssessRow(common::GridCells &grid, const common::GridColumns &cols, int row,
                               const Conditions &conditions, const AssessMarkUpState &state,
                               MarkUpMessages &messages, const QString &idNum)
{
    const double amount = vb::Val(grid.Text(row, cols.price)) * vb::Val(grid.Text(row, cols.quantity));
    grid.SetText(row, cols.amount, AssessMoney(amount));
    // The pass covers the whole grid and builds each amount again from price and quantity, with
    // mark-ups. Its result is ignored: where it stops early, the plain amount written above stands
    // and the total is still taken.
    InitAssessMarkUps(grid, cols, conditions, state, messages);
    return ComputeAssessTotal(grid, cols, idNum);
}

DoctorSearch ProgramDoctorSearch()
{
    return [](const QString &code) -> std::optional<FoundDoctor> {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        // The mode is set before each search and not put back afterwards.
        search.SearchMode = true;
        if (!search.SearchListing(code, 1)) return std::nullopt;
        const Sollen::DoctorFound &d = search.DoctorRecord();
        return FoundDoctor{d.ResultCode, d.LastName, d.FirstName};
    };
}

bool AddProfessionalFeeLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                            const QString &doctorCode, const DoctorSearch &search)
{
    if (!AddReceivableFeeLine(grid, cols, row, doctorCode, search)) return false;
    // An empty amount adds nothing to the total until a price is entered and the row recomputed.
    grid.SetText(row, cols.amount, QString());
    grid.SetText(row, cols.canEdit, QStringLiteral("Y"));
    return true;
}

} // namespace charges
