// The cash assessment's mark-ups, line amounts and total: the grid pass over
// each box, operator, exception and the limit, the mended lines (doctor
// lines, a portable line, an MD line's price, amounts to the cent), the
// section's settings and the day's conditions, and the same on the demo
// department's set-up rows.
#include "charges/assess_amounts.h"
#include "charges/assess_markups.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/vb/vb.h"
#include "server/dialect/dialect.h"

#include "support/demo_department.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using charges::Conditions;

namespace {

// The tests take their column numbers from AC and the grid is built AC.count columns wide, so a
// change of the layout reaches them without edits here.
const common::GridColumns &AC = common::AssessmentColumns();

// Price and quantity are text, as typed into the grid, so that a line can carry an empty quantity
// or a price such as "twelve". The members are bare pointers that own nothing: give them string
// literals, or text that outlives the call. The order counts, because the cases fill the struct by
// position.
struct AssessLineIn {
    const char *department, *code, *price, *quantity;
    const char *location = "";
};

// A grid of the assessment's 29 columns with the given lines.
common::TableCells assessGrid(std::initializer_list<AssessLineIn> lines)
{
    // One row more than the lines given: row 0 is left to the headings and the first line lands in
    // row 1, which is why the tests read their results from row 1 on.
    common::TableCells grid(static_cast<int>(lines.size()) + 1, AC.count);
    int row = 1;
    for (const AssessLineIn &l : lines) {
        grid.SetText(row, AC.department, l.department);
        grid.SetText(row, AC.code, l.code);
        grid.SetText(row, AC.price, l.price);
        grid.SetText(row, AC.quantity, l.quantity);
        grid.SetText(row, AC.location, l.location);
        ++row;
    }
    return grid;
}

// The operator is one of "+", "-", "*" or "/", with the rate on its right. For "*" and "/" the
// mark-up is worked from the price, so 0.5 with "*" adds half of it and 4 with "/" adds a quarter.
charges::MarkUp mu(double rate, const char *op)
{
    return {rate, QString::fromLatin1(op)};
}

// Settings with every mark-up off; each case switches on what it needs.
charges::AssessMarkUpState noMarkUps()
{
    charges::AssessMarkUpState state;
    // The settings start out empty in a new state, so they have to be filled before the next
    // statement reaches through them. The exception flags keep the defaults of the struct; a case
    // that needs one sets it itself.
    state.settings = charges::MarkUpSettings{};
    // A rate of zero is what switches a kind off, so with these values a ticked box adds nothing
    // until the case gives its kind a rate.
    state.settings->limit = state.settings->beyond = state.settings->stat = state.settings->portable =
        state.settings->er = state.settings->holiday = mu(0, "+");
    return state;
}

// Mind the order when reading a call: STAT, portable, ER, holiday. The optional fifth value is no
// box but the state of the clock, beyond regular hours. So boxes(true, false, true, false) is STAT
// with ER.
Conditions boxes(bool stat, bool portable, bool er, bool holiday, bool beyond = false)
{
    Conditions c;
    c.statBox = stat;
    c.portableBox = portable;
    c.erBox = er;
    c.holidayBox = holiday;
    c.beyondRegularHours = beyond;
    return c;
}

// What one pass leaves behind: the worked grid, whether the pass reached the end of the lines, and
// the messages it gave, in the order they came. A test has to look at complete and said
// separately, since an unknown operator gives messages and still completes.
struct PassRun {
    common::TableCells grid;
    bool complete = false;
    QStringList said;
};

// Takes the grid by value, so the pass works on a copy unless the caller moves its grid in. To run
// a second pass over the results of the first, hand back the grid of the earlier run.
PassRun runPass(common::TableCells grid, const Conditions &conditions,
                const charges::AssessMarkUpState &state)
{
    PassRun run{std::move(grid)};
    // The lambda writes into run by reference. That holds because messages is used only while run
    // is alive in this function; it must not be kept beyond the return.
    charges::MarkUpMessages messages{[&run](const QString &text) { run.said << text; }};
    run.complete = charges::InitAssessMarkUps(run.grid, AC, conditions, state, messages);
    return run;
}

// Once a line's mark-ups are folded into its amount, their cells must be back at "0.00"; otherwise
// a later pass could count them a second time. A supply line is different, since its cells keep
// their values, so this check does not suit it.
void expectClearedMarkUps(const common::GridCells &grid, int row)
{
    for (int col : {AC.portable, AC.limit, AC.beyond, AC.company, AC.stat, AC.er, AC.holiday})
        EXPECT_EQ(grid.Text(row, col), "0.00") << "column " << col;
}

// One line worked by itself under its own boxes and settings. The settings function receives
// settings with the rates at zero and changes what the case needs. It must not be left empty,
// because expectAmounts calls it without asking and an empty std::function throws.
struct MarkUpCase {
    const char *name;
    AssessLineIn line;
    Conditions conditions;
    std::function<void(charges::MarkUpSettings &)> settings;
    const char *amount;
    const char *priceAfter = nullptr; // nothing: the price as typed
};

// Runs each case on a fresh state and a grid of one line, so nothing carries over from the case
// before. Besides the amount it demands a completed pass, no message, cleared mark-up cells and
// the expected price, so a case that is meant to stop or to give a message needs a test of its
// own.
void expectAmounts(std::initializer_list<MarkUpCase> cases)
{
    for (const MarkUpCase &c : cases) {
        SCOPED_TRACE(c.name);
        charges::AssessMarkUpState state = noMarkUps();
        c.settings(*state.settings);
        const PassRun run = runPass(assessGrid({c.line}), c.conditions, state);
        EXPECT_TRUE(run.complete);
        EXPECT_TRUE(run.said.isEmpty()) << run.said.join("; ").toStdString();
        EXPECT_EQ(run.grid.Text(1, AC.amount), c.amount);
        EXPECT_EQ(run.grid.Text(1, AC.price), c.priceAfter ? c.priceAfter : c.line.price);
        expectClearedMarkUps(run.grid, 1);
    }
}

using S = charges::MarkUpSettings;

// The amount is price times quantity plus the mark-ups per unit times quantity: 500 × 2 + 10 × 2 =
// 1020.00 for STAT alone. When two kinds that are not excepted meet, the limit is charged in their
// place, and an excepted kind is charged beside it.
TEST(AssessMarkUps, TheWorkedExamplesOfThePass)
{
    expectAmounts({
        {"no box ticked, not beyond regular hours",
         {"XR", "XR001", "500", "2"},
         boxes(false, false, false, false),
         [](S &s) { s.stat = mu(10, "+"); },
         "1000.00"},
        {"STAT alone, + 10, Q 2, P 500",
         {"XR", "XR001", "500", "2"},
         boxes(true, false, false, false),
         [](S &s) { s.stat = mu(10, "+"); },
         "1020.00"},
        {"STAT and ER meet: the limit takes their place",
         {"XR", "XR001", "1000", "1"},
         boxes(true, false, true, false),
         [](S &s) {
             // STAT and ER apart would add 50 + 30 and give 1080.00. As neither is excepted, both
             // give way to the limit: 1000 + 100 = 1100.00.
             s.stat = mu(50, "+");
             s.er = mu(30, "+");
             s.limit = mu(100, "+");
         },
         "1100.00"},
        {"STAT excepted: one kind left, no limit",
         {"XR", "XR001", "1000", "1"},
         boxes(true, false, true, false),
         [](S &s) {
             // The same boxes and rates as the case before, but the exception takes STAT out of
             // the count. ER is then the only kind left, the limit stays out, and both are charged
             // in full: 1000 + 50 + 30 = 1080.00.
             s.stat = mu(50, "+");
             s.er = mu(30, "+");
             s.limit = mu(100, "+");
             s.exStat = true;
         },
         "1080.00"},
        {"the limit, an excepted STAT on P' and the portable price restored",
         {"XR", "XR001", "100", "2"},
         boxes(true, true, true, false),
         [](S &s) {
             // The amount agrees with a P' of (100 + 20) × 2 = 240: the price 100 × 2 = 200, the
             // limit 50 × 2 = 100 and the excepted STAT 0.1 × 240 × 2 = 48 make 348.00. The price
             // cell must show the typed price again afterwards, here in the form "100.00".
             s.stat = mu(0.1, "*");
             s.exStat = true;
             s.er = mu(30, "+");
             s.portable = mu(20, "+");
             s.limit = mu(50, "+");
         },
         "348.00",
         "100.00"},
        {"beyond regular hours alone: computed, not folded",
         {"XR", "XR001", "700", "1"},
         boxes(false, false, false, false, true),
         [](S &s) { s.beyond = mu(100, "+"); },
         "700.00"},
        {"an MD line with STAT: price times quantity",
         {"MD", "D001", "1500", "1"},
         boxes(true, false, false, false),
         [](S &s) { s.stat = mu(10, "+"); },
         "1500.00"},
    });
}

// With a price of 200 and a quantity of 3 the base is 600, and the mark-up of one unit counts
// three times. STAT "/" 4 is 200 / 4 = 50 a unit, so 600 + 150 = 750.00; ER "-" 20 is 600 - 60 =
// 540.00.
TEST(AssessMarkUps, EachOperatorOfAKindCountsPerUnit)
{
    // These helpers return a function that runs later, inside expectAmounts, so they capture the
    // value and the operator by copy. The operator is still only a pointer, which is why a literal
    // is passed.
    auto stat = [](double v, const char *op) { return [v, op](S &s) { s.stat = mu(v, op); }; };
    auto er = [](double v, const char *op) { return [v, op](S &s) { s.er = mu(v, op); }; };
    auto holiday = [](double v, const char *op) { return [v, op](S &s) { s.holiday = mu(v, op); }; };
    const AssessLineIn line{"XR", "XR001", "200", "3"};
    expectAmounts({
        {"STAT +", line, boxes(true, false, false, false), stat(10, "+"), "630.00"},
        {"STAT -", line, boxes(true, false, false, false), stat(10, "-"), "570.00"},
        {"STAT *", line, boxes(true, false, false, false), stat(0.5, "*"), "900.00"},
        {"STAT /", line, boxes(true, false, false, false), stat(4, "/"), "750.00"},
        {"ER +", line, boxes(false, false, true, false), er(100, "+"), "900.00"},
        {"ER - ", line, boxes(false, false, true, false), er(20, "-"), "540.00"},
        {"holiday *", line, boxes(false, false, false, true), holiday(0.3, "*"), "780.00"},
        {"holiday /", line, boxes(false, false, false, true), holiday(2, "/"), "900.00"},
        {"a zero value switches its kind off", line, boxes(true, false, false, false), stat(0, "*"),
         "600.00"},
        {"the box clear, no mark-up", line, boxes(false, false, false, false), stat(10, "+"), "600.00"},
    });
}

// Unlike the other kinds, the portable mark-up counts once a line whatever the quantity. At 1000 ×
// 2 a "*" of 0.5 adds 500 and not 1000, which gives 2500.00, and "/" 4 adds 250, which gives
// 2250.00.
TEST(AssessMarkUps, APortableLineIsChargedItsPriceTimesQuantityPlusThePortableMarkUp)
{
    auto portable = [](double v, const char *op) { return [v, op](S &s) { s.portable = mu(v, op); }; };
    const AssessLineIn line{"XR", "XR001", "1000", "2"};
    expectAmounts({
        // Left alone these would be folded to 0.00 (nothing computed) or to
        // the portable cell alone in place of P × Q.
        {"portable alone, + 500", line, boxes(false, true, false, false), portable(500, "+"), "2500.00"},
        {"portable alone, - 100", line, boxes(false, true, false, false), portable(100, "-"), "1900.00"},
        {"portable alone, * 0.5 (once a line)", line, boxes(false, true, false, false), portable(0.5, "*"),
         "2500.00"},
        {"portable alone, / 4", line, boxes(false, true, false, false), portable(4, "/"), "2250.00"},
        {"portable + 500 with STAT + 10", line, boxes(true, true, false, false),
         [](S &s) {
             // The two kinds side by side show the difference in counting: 2000 for the exam, 500
             // once for portable and 10 × 2 = 20 for STAT make 2520.00. The limit is at zero here,
             // so it takes the place of neither.
             s.portable = mu(500, "+");
             s.stat = mu(10, "+");
         },
         "2520.00"},
        {"portable excepted under a limit", line, boxes(true, true, true, false),
         [](S &s) {
             // STAT and ER meet and give way to the limit, 100 × 2 = 200. The excepted portable
             // mark-up is still charged, 0.5 × 1000 = 500 once, so the line comes to 2000 + 200 +
             // 500 = 2700.00.
             s.portable = mu(0.5, "*");
             s.exPortable = true;
             s.stat = mu(10, "+");
             s.er = mu(30, "+");
             s.limit = mu(100, "+");
         },
         "2700.00"},
        {"the limit of a * on P' rounds P' to the cent and gives P back as plain text",
         {"XR", "XR001", "100", "2"},
         boxes(true, true, true, false),
         [](S &s) {
             // None of the three kinds is excepted, so the limit stands for them all. The amount
             // agrees with a P' of (100 + 20) × 2 = 240: 200 + 0.5 × 240 × 2 = 440.00. The price
             // comes back as "100", without decimals, unlike the case with an excepted STAT, so
             // the two expected texts must stay different.
             s.portable = mu(20, "+");
             s.stat = mu(10, "+");
             s.er = mu(30, "+");
             s.limit = mu(0.5, "*");
         },
         "440.00",
         "100"},
    });
}

// Both mark-ups multiply and both boxes are ticked, yet the line stays at 150 × 2 = 300.00. The
// second pass works on the grid of the first, which would bring out a price that grows from one
// pass to the next.
TEST(AssessMarkUps, AnMDLinesPriceIsNeverRewritten)
{
    charges::AssessMarkUpState state = noMarkUps();
    state.settings->portable = mu(0.5, "*");
    state.settings->stat = mu(0.1, "*");
    PassRun run = runPass(assessGrid({{"MD", "D001", "150", "2"}}), boxes(true, true, false, false), state);
    EXPECT_EQ(run.grid.Text(1, AC.price), "150");
    EXPECT_EQ(run.grid.Text(1, AC.amount), "300.00");
    // Pass after pass the price stays, and with it the amount.
    run = runPass(std::move(run.grid), boxes(true, true, false, false), state);
    EXPECT_EQ(run.grid.Text(1, AC.price), "150");
    EXPECT_EQ(run.grid.Text(1, AC.amount), "300.00");
}

// The doctor line stands first on purpose: the exam below it gets its 1020.00 only if the pass
// goes on after an empty price. The doctor line's own amount stays empty and does not become
// "0.00".
TEST(AssessMarkUps, ADoctorLineWithoutPriceDoesNotEndThePass)
{
    charges::AssessMarkUpState state = noMarkUps();
    state.settings->stat = mu(10, "+");
    common::TableCells grid = assessGrid({{"RD", "D001", "", "1"}, {"XR", "XR001", "500", "2"}});
    const PassRun run = runPass(std::move(grid), boxes(true, false, false, false), state);
    EXPECT_TRUE(run.complete);
    EXPECT_EQ(run.grid.Text(1, AC.amount), "");
    EXPECT_EQ(run.grid.Text(2, AC.amount), "1020.00");
}

// The pass works from the top down and stops at the line without quantity. Lines above it keep
// their new amounts, while that line and those below stay empty, even though rows 4 and 5 are
// complete in themselves. A caller therefore has to heed the false result, as the grid is then
// only partly worked.
TEST(AssessMarkUps, AnEmptyQuantityOfAnExamEndsThePassThere)
{
    charges::AssessMarkUpState state = noMarkUps();
    state.settings->stat = mu(10, "+");
    common::TableCells grid = assessGrid({{"XR", "XR001", "500", "1"},
                                          {"XR", "XR002", "400", "1"},
                                          {"XR", "XR003", "300", ""},
                                          {"XR", "XR004", "200", "1"},
                                          {"XR", "XR005", "100", "1"}});
    const PassRun run = runPass(std::move(grid), boxes(true, false, false, false), state);
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.grid.Text(1, AC.amount), "510.00");
    EXPECT_EQ(run.grid.Text(2, AC.amount), "410.00");
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(run.grid.Text(row, AC.amount), "");
}

// A code of blanks counts as no code, so the empty price and quantity of that line do not stop the
// pass. The supply line comes to 35.5 × 2 = 71.00 with STAT ticked; its mark-up of 10 × 2 stays in
// the STAT cell as "20" and is not added to the amount.
TEST(AssessMarkUps, ALineWithoutCodeIsPassedOverAndASupplyLineKeepsItsMarkUps)
{
    charges::AssessMarkUpState state = noMarkUps();
    state.settings->stat = mu(10, "+");
    common::TableCells grid = assessGrid({{"XR", " ", "", ""}, {"CS", "F001", "35.5", "2", "CSR"}});
    const PassRun run = runPass(std::move(grid), boxes(true, false, false, false), state);
    EXPECT_TRUE(run.complete);
    EXPECT_EQ(run.grid.Text(1, AC.amount), "");
    EXPECT_EQ(run.grid.Text(2, AC.amount), "71.00");
    EXPECT_EQ(run.grid.Text(2, AC.stat), "20");
}

// The message comes once for each line that meets the operator, so two exams give it twice. The
// mark-up counts as nothing and each line is still charged its price times quantity.
TEST(AssessMarkUps, AnUnknownOperatorIsSaidAndThePassGoesOn)
{
    charges::AssessMarkUpState state = noMarkUps();
    state.settings->stat = mu(10, "x");
    common::TableCells grid = assessGrid({{"XR", "XR001", "500", "1"}, {"XR", "XR002", "400", "1"}});
    const PassRun run = runPass(std::move(grid), boxes(true, false, false, false), state);
    EXPECT_TRUE(run.complete);
    EXPECT_EQ(run.said, QStringList({charges::UnknownOperatorText, charges::UnknownOperatorText}));
    EXPECT_EQ(run.grid.Text(1, AC.amount), "500.00");
    EXPECT_EQ(run.grid.Text(2, AC.amount), "400.00");
    EXPECT_EQ(run.grid.Text(1, AC.stat), "0.00");
}

// An unreadable price is an exception and not a false result, so a caller that checks only the
// return value does not catch it. InitAssessMarkUps is called directly here, since there is no
// finished run to look at.
TEST(AssessMarkUps, APriceThatIsNotANumberRisesToTheCaller)
{
    charges::AssessMarkUpState state = noMarkUps();
    common::TableCells grid = assessGrid({{"XR", "XR001", "twelve", "1"}});
    charges::MarkUpMessages quiet{[](const QString &) {}};
    EXPECT_THROW(charges::InitAssessMarkUps(grid, AC, boxes(false, false, false, false), state, quiet),
                 platform::VbError);
}

// The third case goes through a mark-up: 33.35 × 0.1 = 3.335, and 36.685 must become 36.69. The
// last one has the opposite error, as 0.1 + 0.2 comes out slightly above 0.3 in binary and must
// still read 0.30.
TEST(AssessMarkUps, WorkedAmountsHoldToTheCent)
{
    // Rounded at the cent from the binary double these come out a cent
    // short: 1.005 is 1.00499..., 36.685 is 36.68499..., 3 × 19.99 is
    // 59.96999....
    ASSERT_EQ(std::round(1.005 * 100) / 100, 1.0);
    auto stat = [](double v, const char *op) { return [v, op](S &s) { s.stat = mu(v, op); }; };
    expectAmounts({
        {"P 1.005", {"XR", "XR001", "1.005", "1"}, boxes(false, false, false, false), stat(0, "+"), "1.01"},
        {"3 × 19.99",
         {"XR", "XR001", "19.99", "3"},
         boxes(false, false, false, false),
         stat(0, "+"),
         "59.97"},
        {"33.35 with 10 per cent",
         {"XR", "XR001", "33.35", "1"},
         boxes(true, false, false, false),
         stat(0.1, "*"),
         "36.69"},
        {"0.1 + 0.2 per unit",
         {"XR", "XR001", "0.1", "1"},
         boxes(true, false, false, false),
         stat(0.2, "+"),
         "0.30"},
    });
    // Half a cent goes away from zero on the negative side too, so -2.675 becomes -2.68 and not
    // -2.67. The next value, 1234567.125, is held exactly in binary and is a true tie, which goes
    // up.
    EXPECT_DOUBLE_EQ(charges::AssessCents(-2.675), -2.68);
    EXPECT_DOUBLE_EQ(charges::AssessCents(1234567.125), 1234567.13);
    EXPECT_EQ(charges::AssessMoney(0), "0.00");
}

// ---- The day's conditions --------------------------------------------------

QDateTime at(const char *when)
{
    // The text must match the pattern in full, seconds included; otherwise Qt returns an invalid
    // date and time without any error.
    return QDateTime::fromString(QLatin1String(when), "yyyy-MM-dd HH:mm:ss");
}

// Sets only the two limits of the time beyond regular hours and leaves the other settings at their
// defaults. The first may be later in the day than the second, in which case the span runs over
// midnight.
charges::MarkUpSettings hours(const char *from, const char *to)
{
    charges::MarkUpSettings s;
    s.beyondFrom = QTime::fromString(QLatin1String(from), "HH:mm:ss");
    s.beyondTo = QTime::fromString(QLatin1String(to), "HH:mm:ss");
    return s;
}

// A Sunday ticks the box without any holiday kept. A fixed holiday has to match in day, month and
// year, wherever it stands in the list. With the holiday mark-up on, it is enough that some fixed
// holiday is kept, even 1 January on a day in December; with an empty list the box stays clear.
TEST(AssessDayConditions, SundayHolidaysAndTheHolidayMarkUpTickHoliday)
{
    const QDate today(2026, 12, 9); // a Wednesday
    struct Case {
        const char *name, *server;
        std::vector<QDate> holidays;
        bool enabled, tick;
    };
    const Case cases[] = {
        {"a Sunday", "2026-12-13 10:00:00", {}, false, true},
        {"a plain Wednesday", "2026-12-09 10:00:00", {QDate(2026, 1, 1)}, false, false},
        {"today's fixed holiday, first row", "2026-12-09 10:00:00", {today, QDate(2026, 1, 1)}, false, true},
        {"today's fixed holiday, second row", "2026-12-09 10:00:00", {QDate(2026, 1, 1), today}, false, true},
        {"the same day of another year", "2026-12-09 10:00:00", {QDate(2025, 12, 9)}, false, false},
        {"holiday mark-up on, holidays kept", "2026-12-09 10:00:00", {QDate(2026, 1, 1)}, true, true},
        {"holiday mark-up on, no fixed holiday at all", "2026-12-09 10:00:00", {}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        charges::ConditionInputs in;
        in.server = at(c.server);
        in.fixedHolidays = c.holidays;
        EXPECT_EQ(charges::AssessDayConditions(hours("17:00:00", "08:00:00"), in, c.enabled).tickHoliday,
                  c.tick);
    }
}

// The span from 17:00:00 to 08:00:00 crosses midnight, so a time is beyond when it is at or after
// the first limit or at or before the second. 08:00:00 still counts and 08:00:01 no longer does.
TEST(AssessDayConditions, BeyondRegularHoursBoundariesIncluded)
{
    struct Case {
        const char *time;
        bool beyond;
    };
    const Case cases[] = {{"17:00:00", true},  {"23:30:00", true},  {"08:00:00", true},
                          {"08:00:01", false}, {"12:00:00", false}, {"16:59:59", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        charges::ConditionInputs in;
        // The bytes made by toLatin1 last until the end of this statement, long enough for at() to
        // read them. A pointer to them kept in a variable would dangle.
        in.server = at((QStringLiteral("2026-12-09 ") + c.time).toLatin1().constData());
        EXPECT_EQ(charges::AssessDayConditions(hours("17:00:00", "08:00:00"), in, false).beyond, c.beyond);
    }
}

// ---- On the demo department ------------------------------------------------

class DemoAssessMarkUpTest : public DemoDepartmentSuite<> {
protected:
    // Each test works on its own copy of the department, so the rows it updates or inserts do not
    // reach the next test. The old connection is let go before the copy is made, and the new one
    // must be open before the session and the section's set-up, which rely on it.
    void SetUp() override
    {
        ResetProgram();
        db.reset();
        copyDepartmentTo(own.path());
        db = std::make_shared<server::EmbeddedConnection>(own.path());
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        StoredProcs::SelectSection("CT");
        StoredProcs::LoadSectionSetup("CT");
    }
    // googletest calls this before the fixture is destroyed, so the fixture gives up its
    // connection before own removes the directory with the database.
    void TearDown() override
    {
        ResetProgram();
        db.reset();
    }
    // Gives the first field of the first row, or a null string if there is no row. A caller that
    // needs a value must check for that itself.
    static QString scalar(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }

    QTemporaryDir own;
};

TEST_F(DemoAssessMarkUpTest, TheSectionsSettingsAreReadAnewAndZeroBoxesDisabled)
{
    charges::AssessMarkUpState state;
    // This local hides the helper boxes() for the rest of the test. It tells which boxes may be
    // ticked: a kind whose mark-up is zero comes back false.
    auto boxes = charges::GetAssessMarkUps(state, "MM");
    ASSERT_TRUE(boxes);
    EXPECT_FALSE(boxes->stat); // mammography has no STAT mark-up
    EXPECT_TRUE(boxes->portable && boxes->er && boxes->holiday);
    boxes = charges::GetAssessMarkUps(state, "CT");
    ASSERT_TRUE(boxes);
    EXPECT_TRUE(boxes->stat);
    EXPECT_TRUE(common::Prog.SetupExStat);
    // Cleared first, so that the true found below can only come from the row just updated, read by
    // GetAssessMarkUps into the program's state.
    common::Prog.SetupAllowERRate = false;
    db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET AllowERRate = '1' WHERE Department = 'CT'");
    ASSERT_TRUE(charges::GetAssessMarkUps(state, "CT"));
    EXPECT_TRUE(common::Prog.SetupAllowERRate);
    EXPECT_DOUBLE_EQ(state.settings->stat.rate, 1000);
    // Each cell entry reads the row anew: a change is seen at once.
    db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET Markup = '750' WHERE Department = 'CT'");
    ASSERT_TRUE(charges::GetAssessMarkUps(state, "CT"));
    EXPECT_DOUBLE_EQ(state.settings->stat.rate, 750);
}

// A failed read must leave the state as it was: after "ZZ" the settings are still those of CT, and
// a caller learns of the failure only from the empty result.
TEST_F(DemoAssessMarkUpTest, ASectionWithoutSetUpRowGivesTheMessageAndKeepsTheSettings)
{
    charges::AssessMarkUpState state;
    ASSERT_TRUE(charges::GetAssessMarkUps(state, "CT"));
    EXPECT_FALSE(charges::GetAssessMarkUps(state, "ZZ"));
    EXPECT_EQ(state.settings->section, "CT");
    EXPECT_EQ(
        charges::NoAssessMarkUpSetupText("XR"),
        "There was a problem loading markup values under revenue 'XR' .Please contact IT Department for "
        "setting assistance.");
}

TEST_F(DemoAssessMarkUpTest, EveryFixedHolidayOfTheServersDateTicksHoliday)
{
    charges::AssessMarkUpState state;
    ASSERT_TRUE(charges::GetAssessMarkUps(state, "CT"));
    const QDate today(2026, 12, 9); // a Wednesday, no holiday of the demo's
    // The clock stands still at 10:00 on the chosen day, inside regular hours, so neither the real
    // date nor the time decides the outcome. The day is captured by copy because the function may
    // be called after this scope has ended.
    server::dialect::setClock([today] { return QDateTime(today, QTime(10, 0)); });
    EXPECT_FALSE(charges::EvaluateAssessConditions(state).tickHoliday);
    EXPECT_FALSE(state.BeyondRegularHours);
    // The same day a year later, then today's: the first row alone would not
    // tick the box.
    db->Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayDate, HolidayName, isFixed, Status) "
                       "VALUES ('%1 00:00:00', 'Later', '1', '1')")
            .arg(today.addYears(1).toString("yyyy-MM-dd")));
    EXPECT_FALSE(charges::EvaluateAssessConditions(state).tickHoliday);
    db->Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayDate, HolidayName, isFixed, Status) "
                       "VALUES ('%1 00:00:00', 'Today', '1', '1')")
            .arg(today.toString("yyyy-MM-dd")));
    EXPECT_TRUE(charges::EvaluateAssessConditions(state).tickHoliday);
}

TEST_F(DemoAssessMarkUpTest, TheCTSectionsLimitAndExceptedStatOnItsExam)
{
    // CT: a limit of * 0.5 with STAT (+ 1000) an exception, ER - 200,
    // holiday * 0.25.
    charges::AssessMarkUpState state;
    ASSERT_TRUE(charges::GetAssessMarkUps(state, "CT"));
    const QString price = scalar("SELECT RateA FROM BUILD_FILE..tbCoCTExam WHERE CTExamID = 'CT002'");
    // Val gives 0 for an empty text, so a missing exam row stops at the next check and does not go
    // on with a price of nothing.
    const double p = platform::vb::Val(price);
    ASSERT_GT(p, 0);
    struct Case {
        const char *name;
        Conditions conditions;
        double amount;
    };
    // The amounts follow the exam's price p at a quantity of 2. With p at 1000, STAT and ER give
    // 2000 + 2000 - 400 = 3600. Once holiday joins ER, two kinds that are not excepted meet, and
    // the limit replaces them: 2000 + 1000 + 2000 = 5000.
    const Case cases[] = {
        {"STAT and ER: STAT excepted, so no limit", boxes(true, false, true, false), 2 * p + 2000 - 400},
        {"STAT, ER and holiday: the limit and the excepted STAT", boxes(true, false, true, true),
         2 * p + 2 * p * 0.5 + 2000},
        {"ER alone", boxes(false, false, true, false), 2 * p - 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        common::TableCells grid = assessGrid({{"CT", "CT002", "", "2"}});
        grid.SetText(1, AC.price, platform::vb::Format(p, "0.00"));
        charges::MarkUpMessages quiet{[](const QString &) {}};
        ASSERT_TRUE(charges::InitAssessMarkUps(grid, AC, c.conditions, state, quiet));
        EXPECT_EQ(grid.Text(1, AC.amount), charges::AssessMoney(c.amount));
    }
}

// ---- Line amounts, totals and doctor lines ---------------------------------

TEST_F(DemoAssessMarkUpTest, ARecomputedLineAndTheTotalOfAmountsAlone)
{
    // The second line has no price and is recomputed on its own to "0.00", where an unpriced
    // doctor line in the full pass keeps an empty amount. The patient's number passed last decides
    // only the room class and not the amounts.
    charges::AssessMarkUpState state = noMarkUps();
    charges::MarkUpMessages quiet{[](const QString &) {}};
    common::TableCells grid = assessGrid({{"CT", "CT002", "1500.00", "2"}, {"CT", "CT003", "", "1"}});
    grid.SetText(1, AC.readerFee, "450");
    grid.SetRow(1);
    charges::AssessTotal t =
        charges::RecomputeAssessRow(grid, AC, 1, boxes(false, false, false, false), state, quiet, "T101");
    EXPECT_EQ(grid.Text(1, AC.amount), "3000.00");
    EXPECT_EQ(t.total, "3000.00"); // the reader's fee is not in it
    EXPECT_EQ(t.roomClass, "A");   // a walk-in number is no admission
    t = charges::RecomputeAssessRow(grid, AC, 2, boxes(false, false, false, false), state, quiet, "100031");
    EXPECT_EQ(grid.Text(2, AC.amount), "0.00");
    EXPECT_EQ(t.roomClass, "O");
    EXPECT_EQ(charges::ComputeAssessTotal(assessGrid({{"", "", "", ""}}), AC, "T101").total, "0.00");
}

TEST_F(DemoAssessMarkUpTest, ADoctorCodeMakesAProfessionalFeeLine)
{
    // The call below names no search of its own, so the doctor is looked up through this
    // component, which has to be in place before it.
    components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    common::TableCells grid = assessGrid({{"RD", "", "", ""}});
    // Left over from an earlier entry: a doctor's line starts without price and amount, so both
    // cells must come back empty and not keep the 99.00.
    grid.SetText(1, AC.price, "99.00");
    grid.SetText(1, AC.amount, "99.00");
    ASSERT_TRUE(charges::AddProfessionalFeeLine(grid, AC, 1, "D001"));
    EXPECT_EQ(grid.Text(1, AC.code), "D001");
    EXPECT_EQ(grid.Text(1, AC.exam), "PROF. FEE: DR. Santos, Maria");
    EXPECT_EQ(grid.Text(1, AC.quantity), "1");
    EXPECT_EQ(grid.Text(1, AC.price), "");
    EXPECT_EQ(grid.Text(1, AC.amount), "");
    EXPECT_EQ(grid.Text(1, AC.canEdit), "Y");

    common::TableCells other = assessGrid({{"MD", "", "", ""}});
    // A search handed in takes the place of the usual lookup. This one finds nobody, and the line
    // must then stay as it was, without a description or a quantity of 1.
    const charges::DoctorSearch nobody = [](const QString &) {
        return std::optional<charges::FoundDoctor>();
    };
    EXPECT_FALSE(charges::AddProfessionalFeeLine(other, AC, 1, "ZZZ", nobody));
    EXPECT_EQ(other.Text(1, AC.exam), "");
    EXPECT_EQ(other.Text(1, AC.quantity), "");
}

} // namespace
