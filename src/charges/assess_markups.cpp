#include "charges/assess_markups.h"

#include "charges/assess_amounts.h"
#include "charges/markup_conditions.h"
#include "charges/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

#include <array>

namespace charges {

namespace vb = platform::vb;

MarkUpStyle AssessmentMarkUps()
{
    MarkUpStyle s;
    s.perQuantity = true;
    s.boxesOnlyDisabled = true;
    s.settingsAtCellEntry = true;
    s.assessmentFold = true;
    s.totalOfAmountOnly = true;
    return s;
}

std::optional<BoxEnabling> GetAssessMarkUps(AssessMarkUpState &state, const QString &section)
{
    std::optional<MarkUpSettings> settings = ReadMarkUpSettings(section);
    if (!settings) return std::nullopt;
    // The assessment's copy of the switches also takes the section's ER
    // rate switch.
    const auto allowERRate =
        common::TextToBool(common::FirstText(sql::SectionSetupRow(section), QStringLiteral("AllowERRate")));
    state.settings = std::move(settings);
    ApplySectionSwitches(*state.settings);
    if (allowERRate) common::Prog.SetupAllowERRate = *allowERRate;
    return EnabledBoxes(*state.settings);
}

QString NoAssessMarkUpSetupText(const QString &section)
{
    return QStringLiteral("There was a problem loading markup values under revenue '") + section +
           QStringLiteral("' .Please contact IT Department for setting assistance.");
}

Evaluation AssessDayConditions(const MarkUpSettings &settings, const ConditionInputs &inputs,
                               bool holidayMarkUpEnabled)
{
    // The holiday mark-up of the program counts only where the department
    // keeps fixed active holidays at all, on a day the server answered.
    const bool enabled = holidayMarkUpEnabled && inputs.server.isValid() && !inputs.fixedHolidays.empty();
    return EvaluateConditions(settings, inputs.server, inputs.fixedHolidays, enabled, std::nullopt, QString(),
                              common::RequestKind::OutPatient);
}

Evaluation EvaluateAssessConditions(AssessMarkUpState &state)
{
    const ConditionInputs inputs = ReadConditionInputs(QString());
    const Evaluation e = AssessDayConditions(state.settings ? *state.settings : MarkUpSettings{}, inputs,
                                             common::Prog.HolidayMarkUpEnabled);
    state.BeyondRegularHours = e.beyond;
    return e;
}

Conditions AssessConditions(const AssessMarkUpState &state, bool stat, bool portable, bool er, bool holiday)
{
    return BoxConditions(stat, portable, er, holiday, state.BeyondRegularHours);
}

namespace {

// The five kinds in the order of the pass's blocks.
enum AssessKindAt { AtPortable, AtBeyond, AtER, AtHoliday, AtStat, AtCount };

// One line of the pass: its mark-ups, each computed at most once (a second
// computation gives the same), and the price as the pass leaves it.
class AssessLinePass {
public:
    AssessLinePass(const MarkUpSettings &settings, const Conditions &conditions, const MarkUpStyle &style,
                   const QString &price, const QString &quantity,
                   const std::function<void(const QString &)> &say)
        : s_(settings), style_(style), line_(price, quantity), portableBox_(conditions.portableBox), say_(say)
    {
        active_ = {conditions.portableBox, conditions.beyondRegularHours, conditions.erBox,
                   conditions.holidayBox, conditions.statBox};
        excepted_ = {settings.exPortable, settings.exBeyond, settings.exER, settings.exHoliday,
                     settings.exStat};
    }

    bool Active(int k) const { return active_[k]; }
    bool Excepted(int k) const { return excepted_[k]; }
    const MarkUp &Of(int k) const
    {
        static const std::array<const MarkUp MarkUpSettings::*, AtCount> rates{
            &MarkUpSettings::portable, &MarkUpSettings::beyond, &MarkUpSettings::er, &MarkUpSettings::holiday,
            &MarkUpSettings::stat};
        return s_.*rates[k];
    }

    // The limit's cell: computed every time the pass asks (the same value).
    void ComputeLimit()
    {
        if (!limitDone_) limit_ = compute(MarkUpKind::Limit, s_.limit, true);
        limitDone_ = true;
        touchPrice(s_.limit, true);
    }
    void ComputeKind(int k)
    {
        static const std::array<MarkUpKind, AtCount> kinds{
            MarkUpKind::Portable, MarkUpKind::Beyond, MarkUpKind::ER, MarkUpKind::Holiday, MarkUpKind::Stat};
        const MarkUp &m = Of(k);
        if (m.rate == 0) return;
        if (!done_[k]) cells_[k] = compute(kinds[k], m, false);
        done_[k] = true;
        if (k != AtPortable) touchPrice(m, false);
    }

    std::optional<double> Cell(int k) const { return cells_[k]; }
    std::optional<double> Limit() const { return limit_; }
    // The price as the pass writes it back; nothing: untouched.
    const std::optional<QString> &PriceText() const { return priceText_; }
    const LineAmounts &Line() const { return line_; }

private:
    // With the Portable box ticked a "*" mark-up is taken of P' = Q × P +
    // Q × PMarkUp (the quantity twice), which the limit reads to the cent.
    std::optional<double> compute(MarkUpKind kind, const MarkUp &m, bool limit)
    {
        std::optional<double> value;
        if (kind != MarkUpKind::Portable && m.op == QLatin1String("*") && portableBox_) {
            const double q = line_.Q();
            double pPrime = q * line_.P() + q * s_.portable.rate;
            if (limit) pPrime = vb::Val(vb::Format(pPrime, QStringLiteral("0.00")));
            const LineAmounts withPortable(vb::CStr(pPrime), vb::CStr(q));
            value = ComputeMarkUp(kind, m, withPortable, style_.perQuantity);
        } else {
            value = ComputeMarkUp(kind, m, line_, style_.perQuantity);
        }
        if (!value) say_(UnknownOperatorText);
        return value;
    }
    // The price cell went through P' and back: for the limit P to the cent
    // as plain text, for the others "0.00".
    void touchPrice(const MarkUp &m, bool limit)
    {
        if (!(m.op == QLatin1String("*") && portableBox_)) return;
        const double cents = vb::Val(vb::Format(line_.P(), QStringLiteral("0.00")));
        priceText_ = limit ? vb::CStr(cents) : vb::Format(line_.P(), QStringLiteral("0.00"));
    }

    const MarkUpSettings &s_;
    const MarkUpStyle &style_;
    LineAmounts line_;
    bool portableBox_;
    const std::function<void(const QString &)> &say_;
    std::array<bool, AtCount> active_{}, excepted_{}, done_{};
    std::array<std::optional<double>, AtCount> cells_{};
    std::optional<double> limit_;
    bool limitDone_ = false;
    std::optional<QString> priceText_;
};

double assessCell(const std::optional<double> &value)
{
    return value.value_or(0);
}

// The pass over one line with a price and a quantity.
void assessPassLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                    const MarkUpSettings &settings, const Conditions &conditions,
                    const std::function<void(const QString &)> &say)
{
    static const MarkUpStyle style = AssessmentMarkUps();
    const QString department = grid.Text(row, cols.department);
    const bool doctorMD = department == QLatin1String("MD");
    AssessLinePass pass(settings, conditions, style, grid.Text(row, cols.price),
                        grid.Text(row, cols.quantity), say);
    const double p = pass.Line().P();
    const double q = pass.Line().Q();
    const double amount = AssessCents(p * q);

    int countingKinds = 0;
    for (int k = 0; k < AtCount; ++k)
        countingKinds += pass.Active(k) && !pass.Excepted(k);
    for (int k = 0; k < AtCount; ++k) {
        const bool othersCount = countingKinds - (pass.Active(k) && !pass.Excepted(k)) > 0;
        if (!((pass.Active(k) && othersCount) || pass.Excepted(k))) continue;
        if (settings.limit.rate != 0 && !pass.Excepted(k)) pass.ComputeLimit();
        // A doctor's (MD) line takes no portable mark-up; its price stays.
        if (pass.Active(k) && !(k == AtPortable && doctorMD)) pass.ComputeKind(k);
    }
    for (int k : {AtStat, AtBeyond, AtER, AtHoliday})
        if (pass.Active(k) && !pass.Excepted(k)) pass.ComputeKind(k);
    // A ticked Portable box marks up every other line, also where no other
    // mark-up meets it.
    if (pass.Active(AtPortable) && !doctorMD) pass.ComputeKind(AtPortable);

    // What the portable mark-up adds to the line: its cell, less the price
    // where "*" gives the price with the mark-up.
    double portableMarkUp = assessCell(pass.Cell(AtPortable));
    if (pass.Cell(AtPortable) && settings.portable.op == QLatin1String("*")) portableMarkUp -= p;

    if (pass.PriceText() && !doctorMD) grid.SetText(row, cols.price, *pass.PriceText());

    if (!grid.Text(row, cols.location).isEmpty()) {
        // A supply line keeps its mark-ups apart.
        grid.SetText(row, cols.amount, AssessMoney(amount));
        ClearLineMarkUps(grid, cols, row);
        auto put = [&](int col, const std::optional<double> &value) {
            if (value) grid.SetText(row, col, MarkUpText(*value));
        };
        put(cols.limit, pass.Limit());
        put(cols.portable, pass.Cell(AtPortable));
        put(cols.beyond, pass.Cell(AtBeyond));
        put(cols.stat, pass.Cell(AtStat));
        put(cols.er, pass.Cell(AtER));
        put(cols.holiday, pass.Cell(AtHoliday));
        return;
    }

    double total;
    const double limit = assessCell(pass.Limit());
    if (limit != 0) {
        total = amount + limit;
        if (pass.Excepted(AtStat) && pass.Active(AtStat)) total += assessCell(pass.Cell(AtStat));
        if (pass.Excepted(AtPortable) && pass.Active(AtPortable)) total += portableMarkUp;
        if (pass.Excepted(AtBeyond) && pass.Active(AtBeyond)) total += assessCell(pass.Cell(AtBeyond));
        if (pass.Excepted(AtER) && pass.Active(AtER)) total += assessCell(pass.Cell(AtER));
        if (pass.Excepted(AtHoliday) && pass.Active(AtHoliday)) total += assessCell(pass.Cell(AtHoliday));
    } else if (doctorMD) {
        total = amount;
    } else {
        // The beyond-regular-hours mark-up counts toward the limit only.
        total = amount + portableMarkUp + assessCell(pass.Cell(AtStat)) + assessCell(pass.Cell(AtER)) +
                assessCell(pass.Cell(AtHoliday));
    }
    grid.SetText(row, cols.amount, AssessMoney(total));
    ClearLineMarkUps(grid, cols, row);
}

} // namespace

bool InitAssessMarkUps(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                       const AssessMarkUpState &state, MarkUpMessages &messages)
{
    const MarkUpSettings none;
    const MarkUpSettings &settings = state.settings ? *state.settings : none;
    const std::function<void(const QString &)> say = [&](const QString &text) {
        if (messages.show)
            messages.show(text);
        else
            platform::MsgBox(text);
    };
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.Text(row, cols.code).trimmed().isEmpty()) continue;
        if (grid.Text(row, cols.price).isEmpty() || grid.Text(row, cols.quantity).isEmpty()) {
            // A doctor's fee line has no price of its own.
            if (IsAssessDoctorLine(grid.Text(row, cols.department))) continue;
            return false;
        }
        assessPassLine(grid, cols, row, settings, conditions, say);
    }
    return true;
}

} // namespace charges
