/*
 * Prices the coded lines of a request grid with their mark-ups and works out which condition boxes
 * a window should tick when it loads. EvaluateMarkUps fetches the section's settings through the
 * cache in MarkUpState, gathers server data and turns both into ticks. ReapplyLines takes the
 * conditions from its caller, looks up a line's department in the same cache and hands the line to
 * reapplyLine, which computes first and writes last. Window differences travel in a MarkUpStyle,
 * so both kinds of request share one path.
 */
#include "charges/markup_apply.h"

#include "charges/markup_conditions.h"
#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <set>

namespace charges {

namespace vb = platform::vb;

MarkUpStyle InPatientMarkUps()
{
    MarkUpStyle s;
    s.writesStatText = true;
    return s;
}

MarkUpStyle OutPatientMarkUps()
{
    MarkUpStyle s;
    s.perQuantity = true;
    s.exceptionsLeaveCount = true;
    return s;
}

// Both styles are built on the first call and live until the program ends, so a caller may keep
// the reference. A kind other than InPatient gets the out-patient style.
const MarkUpStyle &MarkUpsOf(common::RequestKind kind)
{
    static const MarkUpStyle in = InPatientMarkUps(), out = OutPatientMarkUps();
    return kind == common::RequestKind::InPatient ? in : out;
}

std::optional<BoxEnabling> GetMarkUps(MarkUpState &state, const QString &section)
{
    const MarkUpSettings *settings = state.cache.For(section);
    if (!settings) return std::nullopt;
    // These switches are program-wide, so the section asked for last wins. ReapplyLines goes to
    // the cache directly and leaves them alone while it prices lines of other departments.
    ApplySectionSwitches(*settings);
    return EnabledBoxes(*settings);
}

void LoadMarkUpOption(MarkUpState &state, const QString &department)
{
    if (auto option = ReadMarkUpOption(department)) state.option = *option;
}

namespace {

const QString Zero = QStringLiteral("0.00");

// One line re-applied into its cells; nothing is written until every
// mark-up of the line is computed.
void reapplyLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                 const MarkUpSettings &settings, const Conditions &conditions, const MarkUpStyle &style,
                 const std::function<void(const QString &)> &say)
{
    // The amount starts from price times quantity and not from the amount cell, so a repeated pass
    // does not add the mark-ups twice. Val reads leniently here, while LineAmounts raises an error
    // on text that is no number once a formula asks for it.
    const QString price = grid.Text(row, cols.price);
    const QString quantity = grid.Text(row, cols.quantity);
    const LineAmounts line(price, quantity);
    QString amount = vb::Format(vb::Val(price) * vb::Val(quantity), QStringLiteral("0.00"));
    MarkUpCells cells{Zero, Zero, Zero, Zero, Zero, Zero, Zero};
    std::optional<QString> type;

    const bool stat = grid.Text(row, cols.statFlag) == QLatin1String("Y") || conditions.statBox;
    const bool holding[] = {stat, conditions.beyondRegularHours, conditions.erBox, conditions.holidayBox,
                            conditions.portableBox};
    // Same order as holding above, since the loop pairs the two by index.
    const bool exception[] = {settings.exStat, settings.exBeyond, settings.exER, settings.exHoliday,
                              settings.exPortable};
    // A condition counts by holding, whatever its rate. With just the STAT and ER boxes ticked the
    // count is 2; under exceptionsLeaveCount with exER set it drops to 1 and no limit applies.
    int counting = 0;
    for (int i = 0; i < 5; ++i)
        counting += holding[i] && !(style.exceptionsLeaveCount && exception[i]);

    auto compute = [&](MarkUpKind kind, const MarkUp &markUp, QString &cell) {
        // A rate of 0 leaves the cell at "0.00", keeps "/" from dividing by zero and spares a
        // message about an operator that has no rate.
        if (markUp.rate == 0) return;
        if (auto value = ComputeMarkUp(kind, markUp, line, style.perQuantity))
            cell = MarkUpText(*value);
        else
            say(UnknownOperatorText);
    };
    if (counting >= 2) compute(MarkUpKind::Limit, settings.limit, cells.limit);
    // The line's type follows its STAT mark both ways, the saved STAT flag
    // of its fee, doctor and supply rows with it: a STAT line without a
    // STAT rate (or in a window that does not write the rate) reads "Stat",
    // a line no longer STAT reads "Routine" again.
    const bool typeRoutine = ReadsRoutine(grid.Text(row, cols.type));
    if (stat) {
        compute(MarkUpKind::Stat, settings.stat, cells.stat);
        if (style.writesStatText && settings.stat.rate != 0)
            type = StatText(settings.stat);
        else if (typeRoutine)
            type = QStringLiteral("Stat");
    } else if (!typeRoutine) {
        type = QStringLiteral("Routine");
    }
    if (conditions.beyondRegularHours) compute(MarkUpKind::Beyond, settings.beyond, cells.beyond);
    if (conditions.erBox) compute(MarkUpKind::ER, settings.er, cells.er);
    if (conditions.holidayBox) compute(MarkUpKind::Holiday, settings.holiday, cells.holiday);
    if (conditions.portableBox) compute(MarkUpKind::Portable, settings.portable, cells.portable);

    // Without a location the mark-ups are folded into the amount and the cells then cleared, so
    // they are not shown a second time. For 2 × 500 with only STAT "+" 100, outside department MD,
    // the amount becomes 1100.00 with the mark-up taken once and 1200.00 with it taken per unit.
    // With a location the amount stays 1000.00 and the STAT cell holds 100 or 200.
    if (grid.Text(row, cols.location).isEmpty()) {
        const double composed =
            ComposeAmount(grid.Text(row, cols.department), amount, line, cells, conditions, stat, settings);
        amount = vb::Format(composed, QStringLiteral("0.00"));
        cells = MarkUpCells{Zero, Zero, Zero, Zero, Zero, Zero, Zero};
    }

    grid.SetText(row, cols.amount, amount);
    grid.SetText(row, cols.portable, cells.portable);
    grid.SetText(row, cols.limit, cells.limit);
    grid.SetText(row, cols.beyond, cells.beyond);
    // No step above computes a company mark-up, so this resets the cell to "0.00".
    grid.SetText(row, cols.company, cells.company);
    grid.SetText(row, cols.stat, cells.stat);
    grid.SetText(row, cols.er, cells.er);
    grid.SetText(row, cols.holiday, cells.holiday);
    if (type) grid.SetText(row, cols.type, *type);
}

} // namespace

void ReapplyAll(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                MarkUpState &state, const MarkUpStyle &style, MarkUpMessages &messages)
{
    ReapplyLines(grid, cols, conditions, state, style, messages, 1, grid.Rows() - 1);
}

void ReapplyLines(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                  MarkUpState &state, const MarkUpStyle &style, MarkUpMessages &messages, int first, int last)
{
    std::set<QString> shown;
    auto say = [&](const QString &text) {
        if (!shown.insert(text).second) return;
        if (messages.show)
            messages.show(text);
        else
            platform::MsgBox(text);
    };
    const MarkUpSettings none;
    // Row 0 is never priced: a request for rows 0 to 99 of a grid with 5 rows covers 1 to 4, and a
    // grid with only row 0 covers none.
    const int end = std::min(last, grid.Rows() - 1);
    for (int row = std::max(first, 1); row <= end; ++row) {
        if (grid.Text(row, cols.code).trimmed().isEmpty()) continue;
        // The try sits inside the loop so that a failing line does not stop those after it. An
        // error while computing leaves that line's old cells in place, because reapplyLine writes
        // last.
        try {
            // A line of a department without mark-ups (a doctor's fee, a
            // supply) is priced without any.
            const MarkUpSettings *settings = state.cache.For(grid.Text(row, cols.department));
            reapplyLine(grid, cols, row, settings ? *settings : none, conditions, style, say);
        } catch (...) {
            say(platform::UntrappedErrorText(platform::CurrentError(), QStringLiteral("InitMarkUps")));
        }
    }
}

ConditionInputs ReadConditionInputs(const QString &nurseRequestNum)
{
    ConditionInputs in;
    platform::Recordset now = common::Open(sql::ServerTime());
    // Without a row the time stays invalid, and EvaluateConditions then skips its Sunday,
    // fixed-holiday and regular-hours checks.
    if (!now.Eof()) in.server = vb::CDate(now.Value(QStringLiteral("Time")));
    platform::Recordset holidays = common::Open(sql::FixedHolidays());
    for (; !holidays.Eof(); holidays.MoveNext())
        if (!holidays.IsNull(QStringLiteral("HolidayDate")))
            in.fixedHolidays.push_back(vb::CDate(holidays.Value(QStringLiteral("HolidayDate"))).date());
    if (!nurseRequestNum.trimmed().isEmpty()) {
        platform::Recordset ward = common::Open(sql::WardCommunication(nurseRequestNum));
        if (!ward.Eof())
            in.ward = WardFlags{ward.Text(QStringLiteral("Stat")), ward.Text(QStringLiteral("stationID"))};
    }
    return in;
}

Evaluation EvaluateConditions(const MarkUpSettings &settings, const QDateTime &server,
                              const std::vector<QDate> &fixedHolidays, bool holidayMarkUpEnabled,
                              const std::optional<WardFlags> &ward, const QString &clientCode,
                              common::RequestKind kind)
{
    Evaluation e;
    if (server.isValid()) {
        const QDate today = server.date();
        e.tickHoliday = IsSunday(today) || IsFixedHoliday(today, fixedHolidays);
        // Milliseconds are dropped because the bounds are inclusive: 08:00:00.400 must still match
        // a To of 08:00:00.
        const QTime now(server.time().hour(), server.time().minute(), server.time().second());
        const auto beyond = IsBeyondRegularHours(now, settings.beyondFrom, settings.beyondTo);
        e.beyond = beyond.value_or(false);
        e.timeSetupMissing = !beyond;
    }
    // The program setting ticks the holiday box on an ordinary day too, and even when the server
    // time is invalid.
    e.tickHoliday = e.tickHoliday || holidayMarkUpEnabled;
    if (ward) {
        const bool rox = clientCode == QLatin1String("ROX");
        const QString &station = ward->stationId;
        // For this client code a STAT request from one of the four stations below unticks the STAT
        // box, and one from another station ticks it. Other client codes tick it whatever the
        // station. The last branch is reached only when the ward's mark is not exactly "Y".
        if (ward->stat == QLatin1String("Y") && rox) {
            const bool careUnit = station == QLatin1String("ER") || station == QLatin1String("ICU") ||
                                  station == QLatin1String("PICU") || station == QLatin1String("NUR");
            (careUnit ? e.untickStat : e.tickStat) = true;
        } else if (ward->stat == QLatin1String("Y")) {
            e.tickStat = true;
        } else if (kind == common::RequestKind::InPatient && station == QLatin1String("ER") && rox) {
            e.tickHoliday = true;
        }
    }
    return e;
}

MarkUpEvaluation EvaluateMarkUps(MarkUpState &state, const QString &section, const QString &nurseRequestNum,
                                 common::RequestKind kind)
{
    MarkUpEvaluation e;
    e.boxes = GetMarkUps(state, section);
    // GetMarkUps has already filled the cache for this section, so this lookup neither reads the
    // database again nor repeats a message.
    const MarkUpSettings *settings = state.cache.For(section);
    const ConditionInputs in = ReadConditionInputs(nurseRequestNum);
    // Without a set-up row there are no regular hours to compare with.
    e.ticks = EvaluateConditions(settings ? *settings : MarkUpSettings{}, in.server, in.fixedHolidays,
                                 common::Prog.HolidayMarkUpEnabled, in.ward, common::Prog.ClientCode, kind);
    state.BeyondRegularHours = e.ticks.beyond;
    return e;
}

QString TimeSetupMissingText(const QString &sectionForm)
{
    return QStringLiteral("Please provide setup for ") + sectionForm +
           QStringLiteral(". Please contact IT department for details.");
}

} // namespace charges
