/*
 * Loads a section's mark-up settings into the state of one window opening, decides the day's
 * conditions, and rewrites the amount of each priced grid line whenever the pass runs.
 * EvaluateReceivableMarkUps has to come first, because the pass takes the settings and the
 * beyond-regular-hours answer from the state instead of loading them. ReceivableConditions joins
 * that answer to the ticked boxes, and InitReceivableMarkUps applies the result line by line and
 * returns the total. An amount starts again from price and quantity in each pass, so repeating the
 * pass does not pile mark-ups on top of each other.
 */
#include "charges/receivable_markups.h"

#include "charges/statements.h"
#include "charges/totals.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

#include <array>
#include <cmath>

namespace charges {

namespace vb = platform::vb;

// The pass in InitReceivableMarkUps does not consult these flags: its rules are written out in
// recvPassLine, so changing a flag here leaves the amounts of that pass as they are.
MarkUpStyle ReceivableMarkUps()
{
    MarkUpStyle s;
    s.perQuantity = true;
    s.portablePerQuantity = true;
    s.boxesHidden = true;
    s.settingsOnce = true;
    s.receivableFold = true;
    return s;
}

double ReceivableMarkUpState::CompanyMarkUp() const
{
    return settings ? settings->companyMarkUp : 0;
}

namespace {

// A set-up value as the late-charge window reads it: Null, empty and text
// that is no number are 0.
double recvNumber(const platform::Recordset &row, const char *column)
{
    const QString text = row.Text(QLatin1String(column));
    // Both the test and the catch are needed: text can look like a number and still raise in the
    // conversion, for instance when it is too large for a double.
    if (!vb::IsNumeric(text)) return 0;
    try {
        return vb::CDbl(text);
    } catch (const platform::VbError &) {
        return 0;
    }
}

// A whole-number setting: rounded half to even, kept wide so that no value
// overflows and its negation stays exact.
double recvWhole(const platform::Recordset &row, const char *column)
{
    const double value = recvNumber(row, column);
    // A set-up value of 2.5 becomes 2 and 3.5 becomes 4; a value that is not finite is replaced by
    // 0 before it can reach the amounts.
    return std::isfinite(value) ? vb::Round(value) : 0;
}

bool recvSwitch(const platform::Recordset &row, const char *column)
{
    return common::TextToBool(row.Text(QLatin1String(column))).value_or(false);
}

} // namespace

std::optional<MarkUpSettings> ReadReceivableMarkUpSettings(const QString &section)
{
    platform::Recordset rs = common::Open(sql::SectionSetupRow(section));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    MarkUpSettings s;
    s.section = section;
    // The operators are copied as plain text without a check. An unknown one shows up only in
    // recvPassLine, when a line needs a mark-up whose rate is not 0.
    s.limit = {recvWhole(rs, "HighestMarkUpLimit"), rs.Text(QStringLiteral("HMarkUpLimitOperator"))};
    s.beyond = {recvWhole(rs, "BeyondRegHrsMarkUp"), rs.Text(QStringLiteral("BeyondRegHrsMarkUpOperator"))};
    s.beyondFrom = SetupTimeOfDay(rs.Text(QStringLiteral("BeyondRegHrsFrom")));
    s.beyondTo = SetupTimeOfDay(rs.Text(QStringLiteral("BeyondRegHrsTo")));
    // The columns with the least specific names belong to two particular mark-ups: Markup and
    // MarkUpOperator to STAT, PMarkUp and the bare Operator to the portable one.
    s.stat = {recvNumber(rs, "Markup"), rs.Text(QStringLiteral("MarkUpOperator"))};
    s.portable = {recvNumber(rs, "PMarkUp"), rs.Text(QStringLiteral("Operator"))};
    s.er = {recvNumber(rs, "ERPatientMarkUp"), rs.Text(QStringLiteral("ERPatientOperator"))};
    s.holiday = {recvNumber(rs, "HolidayMarkUp"), rs.Text(QStringLiteral("HolidayOperator"))};
    s.companyMarkUp = recvNumber(rs, "CompanyMarkUp");
    s.supplyNoPrice = recvSwitch(rs, "SupplyNoPrice");
    s.allowZeroOnHand = recvSwitch(rs, "AllowZeroOnHand");
    s.itemReader = recvSwitch(rs, "ItemReader");
    s.itemPF = recvSwitch(rs, "ItemPF");
    s.exStat = recvSwitch(rs, "ExStat");
    s.exPortable = recvSwitch(rs, "ExPortable");
    s.exBeyond = recvSwitch(rs, "ExBeyond");
    s.exER = recvSwitch(rs, "ExER");
    s.exHoliday = recvSwitch(rs, "ExHoliday");
    return s;
}

std::optional<BoxEnabling> GetReceivableMarkUps(ReceivableMarkUpState &state, const QString &section)
{
    std::optional<MarkUpSettings> settings = ReadReceivableMarkUpSettings(section);
    if (!settings) return std::nullopt;
    // The state is replaced only after a row was found, so a section without one leaves the
    // earlier settings standing. The local value is moved from here; the calls below must use the
    // state's copy.
    state.settings = std::move(settings);
    ApplySectionSwitches(*state.settings);
    return EnabledBoxes(*state.settings);
}

Evaluation ReceivableDayConditions(const MarkUpSettings &settings, const ConditionInputs &inputs,
                                   bool holidayMarkUpEnabled)
{
    // The window is opened for no ward request: no STAT from a ward.
    return EvaluateConditions(settings, inputs.server, inputs.fixedHolidays, holidayMarkUpEnabled,
                              std::nullopt, QString(), common::RequestKind::OutPatient);
}

ReceivableEvaluation EvaluateReceivableMarkUps(ReceivableMarkUpState &state, const QString &section)
{
    ReceivableEvaluation e;
    e.boxes = GetReceivableMarkUps(state, section);
    // The settings are already in the state at this point. If reading the server's inputs raises,
    // the new settings stay while BeyondRegularHours keeps its former value.
    const ConditionInputs inputs = ReadConditionInputs(QString());
    // Without settings a default MarkUpSettings stands in; its hours are invalid, which counts as
    // regular hours.
    e.ticks = ReceivableDayConditions(state.settings ? *state.settings : MarkUpSettings{}, inputs,
                                      common::Prog.HolidayMarkUpEnabled);
    state.BeyondRegularHours = e.ticks.beyond;
    return e;
}

// The four boxes are passed in afresh for each pass, while the beyond-regular-hours answer stays
// as it was decided at the evaluation, even if the window remains open past the limit of the
// regular hours.
Conditions ReceivableConditions(const ReceivableMarkUpState &state, bool stat, bool portable, bool er,
                                bool holiday)
{
    return BoxConditions(stat, portable, er, holiday, state.BeyondRegularHours);
}

namespace {

// The five mark-ups of a line in the order the fold adds them.
enum RecvKind { RecvBeyond, RecvPortable, RecvStat, RecvER, RecvHoliday, RecvKinds };

// A text read strictly as a number; nothing when it is not one.
std::optional<double> recvStrict(const QString &text)
{
    // Unlike recvNumber, this keeps "no number" apart from 0, so the pass can skip a line without
    // a price yet still work out one priced at 0.
    if (!vb::IsNumeric(text)) return std::nullopt;
    try {
        return vb::CDbl(text);
    } catch (const platform::VbError &) {
        return std::nullopt;
    }
}

// One line of the pass. Each mark-up that applies is computed once (the
// blocks would compute it again to the same value); the limit is written
// where two or more mark-ups count toward it.
void recvPassLine(common::GridCells &grid, const common::GridColumns &cols, int row, double p, double q,
                  const MarkUpSettings &s, const Conditions &c,
                  const std::function<void(const QString &)> &say)
{
    const bool statApplies = grid.Text(row, cols.statFlag) == QLatin1String("Y") || c.statBox;
    // The three arrays are indexed by RecvKind and must keep its order: beyond, portable, STAT,
    // ER, holiday. Swapping entries in one of them would pair a mark-up with another's box or
    // exception.
    const std::array<bool, RecvKinds> applies{c.beyondRegularHours, c.portableBox, statApplies, c.erBox,
                                              c.holidayBox};
    const std::array<bool, RecvKinds> excepted{s.exBeyond, s.exPortable, s.exStat, s.exER, s.exHoliday};
    const std::array<const MarkUp *, RecvKinds> markUps{&s.beyond, &s.portable, &s.stat, &s.er, &s.holiday};

    const LineAmounts line(vb::CStr(p), vb::CStr(q));
    // The value goes to its text and back, so the sum adds the figure as MarkUpText writes it and
    // not the unrounded product. An unknown operator is reported and adds 0, so the line still
    // gets an amount.
    auto compute = [&](const MarkUp &m) -> double {
        if (auto value = ComputeMarkUpPerUnit(m, line)) return vb::Val(MarkUpText(*value));
        say(UnknownOperatorText);
        return 0;
    };

    // A mark-up counts here when it applies and is not excepted, even if its rate is 0.
    int counting = 0;
    for (int k = 0; k < RecvKinds; ++k)
        counting += applies[k] && !excepted[k];
    // The cells start at 0 and stay so for mark-ups that do not apply, which lets the branch
    // without a limit add all five without testing them again.
    std::array<double, RecvKinds> cell{};
    for (int k = 0; k < RecvKinds; ++k)
        if (applies[k] && markUps[k]->rate != 0) cell[k] = compute(*markUps[k]);
    // Say the product is 200, STAT gives 40, ER gives 20 and the limit gives 50. With neither
    // excepted, two count and the amount is 200 + 50 = 250. With ER excepted only one counts, the
    // limit stays 0 and the amount is 200 + 40 + 20 = 260.
    const double limit = s.limit.rate != 0 && counting >= 2 ? compute(s.limit) : 0;

    // The amount as its text shows it, the mark-ups added in the window's
    // order; the cells are working cells only.
    double sum = vb::Val(vb::Format(p * q, QStringLiteral("0.00")));
    // The test is on the computed limit, not its rate: a limit that comes out as 0, as with an
    // unknown operator, leads to the other branch and the mark-ups are added in full.
    if (limit != 0) {
        sum += limit;
        if (s.exStat && c.statBox) sum += cell[RecvStat];
        if (s.exPortable && c.portableBox) sum += cell[RecvPortable];
        if (s.exBeyond && c.beyondRegularHours) sum += cell[RecvBeyond];
        if (s.exER && c.erBox) sum += cell[RecvER];
        if (s.exHoliday && c.holidayBox) sum += cell[RecvHoliday];
    } else {
        sum += cell[RecvBeyond];
        sum += cell[RecvPortable];
        sum += 0; // the company mark-up: nothing in this window computes one
        sum += cell[RecvStat];
        sum += cell[RecvER];
        sum += cell[RecvHoliday];
    }
    grid.SetText(row, cols.amount, vb::Format(sum, QStringLiteral("0.00")));
    ClearLineMarkUps(grid, cols, row);
}

} // namespace

QString InitReceivableMarkUps(common::GridCells &grid, const common::GridColumns &cols,
                              const Conditions &conditions, const ReceivableMarkUpState &state,
                              MarkUpMessages &messages)
{
    // Without a set-up row the rates are all 0, so the pass reduces to price times quantity.
    const MarkUpSettings none;
    const MarkUpSettings &settings = state.settings ? *state.settings : none;
    const std::function<void(const QString &)> say = [&](const QString &text) {
        if (messages.show)
            messages.show(text);
        else
            platform::MsgBox(text);
    };
    // Row 0 is left out, and a row with a blank code is passed over with its cells untouched.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.Text(row, cols.code).trimmed().isEmpty()) continue;
        // A doctor's fee line has no price of its own: the amount the clerk
        // typed stands.
        const auto p = recvStrict(grid.Text(row, cols.price));
        const auto q = recvStrict(grid.Text(row, cols.quantity));
        if (!p || !q) continue;
        recvPassLine(grid, cols, row, *p, *q, settings, conditions, say);
    }
    return ReceivableTotal(grid, cols);
}

QString ReceivableSavePass(common::GridCells &grid, const common::GridColumns &cols,
                           const Conditions &conditions, const ReceivableMarkUpState &state,
                           MarkUpMessages &messages)
{
    return InitReceivableMarkUps(grid, cols, conditions, state, messages);
}

QString ReceivableTotal(const common::GridCells &grid, const common::GridColumns &cols)
{
    return ComputeTotals(grid, cols).total;
}

QString RecomputeReceivableRow(common::GridCells &grid, const common::GridColumns &cols, int row)
{
    // Val takes the leading number and gives 0 for empty text, so a row without a price gets
    // "0.00" here, whereas the pass would leave its amount alone.
    const double product = vb::Val(grid.Text(row, cols.price)) * vb::Val(grid.Text(row, cols.quantity));
    const QString once = vb::Format(product, QStringLiteral("0.00"));
    grid.SetText(row, cols.amount, vb::Format(vb::Val(once), QStringLiteral("0.00")));
    return ReceivableTotal(grid, cols);
}

bool AddReceivableFeeLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                          const QString &doctorCode, const DoctorSearch &search)
{
    const std::optional<FoundDoctor> doctor = search(doctorCode);
    // The search comes before any cell is written, so an unknown code cannot leave a half-filled
    // row.
    if (!doctor) return false;
    grid.SetText(row, cols.code, doctor->code);
    grid.SetText(row, cols.exam,
                 QStringLiteral("PROF. FEE: DR. ") + doctor->lastName + QStringLiteral(", ") +
                     doctor->firstName);
    // The empty price is what makes InitReceivableMarkUps skip this line later; writing "0"
    // instead would let the pass overwrite the typed amount.
    grid.SetText(row, cols.price, QString());
    grid.SetText(row, cols.quantity, QStringLiteral("1"));
    return true;
}

} // namespace charges
