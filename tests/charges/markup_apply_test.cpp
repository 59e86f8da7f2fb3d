// The mark-ups re-applied to every line of a request: each line with its own
// section's settings, in-patient once per line and out-patient per unit, the
// limit when two conditions count, the STAT line type, the amount composed,
// and what a line keeps when it cannot be marked up.
#include "charges/markup_apply.h"

#include "support/pricing_rows.h"
#include "support/program_fixture.h"
#include "support/table_cells.h"

#include <QStringList>

#include <array>
#include <memory>

using charges::Conditions;
using common::RequestKind;

namespace {

// Fills a grid with request lines, re-applies the mark-ups under chosen window conditions and
// reads back the amounts, types and messages. The helper that lays out the lines also fixes the
// request kind, which picks both the columns and the mark-up rules, so it has to run before any
// pass. Section rates come from set-up rows each test adds first. Grid, mark-up state and
// collected messages live in the fixture, so later passes in a test work on what earlier ones
// left.
class MarkUpApplyTest : public ProgramTest {
protected:
    // Lines of department, code, price, quantity.
    void lines(RequestKind kind, std::initializer_list<std::array<const char *, 4>> rows)
    {
        kind_ = kind;
        // One row more than the lines given, because row 0 holds no line and data starts at row 1:
        // two lines need three rows.
        grid =
            std::make_unique<common::TableCells>(gridcells::Empty(kind, static_cast<int>(rows.size()) + 1));
        int row = 1;
        for (const auto &r : rows) {
            grid->SetText(row, cols().department, r[0]);
            grid->SetText(row, cols().code, r[1]);
            grid->SetText(row, cols().price, r[2]);
            grid->SetText(row, cols().quantity, r[3]);
            ++row;
        }
    }
    const common::GridColumns &cols() const { return common::ColumnsOf(kind_); }
    void reapply(const Conditions &conditions)
    {
        // A new message object for each pass, while the texts it passes on pile up in the
        // fixture's list; a test that counts them counts over all its passes.
        charges::MarkUpMessages messages{[this](const QString &text) { said << text; }};
        charges::ReapplyAll(*grid, cols(), conditions, state, charges::MarkUpsOf(kind_), messages);
    }
    QString amount(int row) const { return grid->Text(row, cols().amount); }
    QStringList markUpCells(int row) const
    {
        QStringList cells;
        for (int col : {cols().portable, cols().limit, cols().beyond, cols().company, cols().stat, cols().er,
                        cols().holiday})
            cells << grid->Text(row, col);
        return cells;
    }

    RequestKind kind_ = RequestKind::InPatient;
    std::unique_ptr<common::TableCells> grid;
    // Not reset when new lines are laid out, so both request kinds in a looping test share it.
    charges::MarkUpState state;
    QStringList said;
};

// In the order the cells are read: portable, limit, beyond, company, stat, er, holiday.
const QStringList Cleared{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};

TEST_F(MarkUpApplyTest, EachWindowMarksUpItsLinesAsItCounts)
{
    // A "*" rate is a share of the unit price, "+" and "-" rates are plain sums. STAT at 0.5 on
    // 500.00 × 2 adds 250 once for an in-patient (1250.00) and 250 per unit for an out-patient
    // (1500.00); the "-" rate of 20 takes off 20 or 40. The ER rate has no operator here and is
    // added.
    rows::addMarkUpSetup(*db, "XR",
                         {{"Markup", "0.5"},
                          {"MarkUpOperator", "*"},
                          {"ERPatientMarkUp", "100"},
                          {"BeyondRegHrsMarkUp", "20"},
                          {"BeyondRegHrsMarkUpOperator", "-"},
                          {"PMarkUp", "0.5"},
                          {"Operator", "*"},
                          {"HolidayMarkUp", "0.3"},
                          {"HolidayOperator", "*"}});
    struct Case {
        const char *what;
        Conditions conditions;
        const char *inPatient, *outPatient; // the Amount of 500.00 × 2
    };
    // The flags are positional: STAT, portable, ER, holiday, beyond regular hours. With no limit
    // set two mark-ups simply add up: STAT and ER give 1000 + 250 + 100 in-patient and 1000 + 500
    // + 200 out-patient.
    const Case cases[] = {
        {"nothing holds", {}, "1000.00", "1000.00"},
        {"STAT", {true}, "1250.00", "1500.00"},
        {"ER", {false, false, true}, "1100.00", "1200.00"},
        {"beyond regular hours", {false, false, false, false, true}, "980.00", "960.00"},
        {"holiday", {false, false, false, true}, "1150.00", "1300.00"},
        {"portable adds once a line", {false, true}, "1250.00", "1250.00"},
        {"STAT and ER, no limit set", {true, false, true}, "1350.00", "1700.00"},
    };
    for (RequestKind kind : {RequestKind::InPatient, RequestKind::OutPatient})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (kind == RequestKind::InPatient ? " in" : " out"));
            lines(kind, {{"XR", "XR001", "500.00", "2"}});
            reapply(c.conditions);
            EXPECT_EQ(amount(1), kind == RequestKind::InPatient ? c.inPatient : c.outPatient);
            // Once composed into the Amount, the single mark-ups no longer stand in their own
            // cells.
            EXPECT_EQ(markUpCells(1), Cleared);
        }
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(MarkUpApplyTest, ARangeOfLinesLeavesTheOthersAsTheyStand)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}, {"MarkUpOperator", "*"}});
    lines(RequestKind::InPatient, {{"XR", "XR001", "500.00", "2"}, {"XR", "XR002", "300.00", "1"}});
    // Written by hand, so that an unchanged cell shows the pass over row 1 did not touch row 2;
    // the full pass afterwards makes it 300 + 150.
    grid->SetText(2, cols().amount, "300.00");
    charges::MarkUpMessages messages{[this](const QString &text) { said << text; }};
    charges::ReapplyLines(*grid, cols(), {true}, state, charges::MarkUpsOf(kind_), messages, 1, 1);
    EXPECT_EQ(amount(1), "1250.00");
    EXPECT_EQ(amount(2), "300.00");
    reapply({true});
    EXPECT_EQ(amount(2), "450.00");
}

TEST_F(MarkUpApplyTest, TheLimitTakesOverWhenTwoConditionsCount)
{
    rows::addMarkUpSetup(*db, "XR",
                         {{"Markup", "0.5"},
                          {"MarkUpOperator", "*"},
                          {"PMarkUp", "0.5"},
                          {"Operator", "*"},
                          {"HighestMarkUpLimit", "30"},
                          {"ExPortable", "1"}});
    // In-patient every condition that holds counts; out-patient an exception
    // does not.
    lines(RequestKind::InPatient, {{"XR", "XR001", "500.00", "2"}});
    reapply({true, true});
    EXPECT_EQ(amount(1), "1780.00"); // 1000 + 30 + the portable exception 750
    lines(RequestKind::OutPatient, {{"XR", "XR001", "500.00", "2"}});
    reapply({true, true});
    EXPECT_EQ(amount(1), "1750.00"); // no limit: 1000 + STAT 500 + portable 250
    lines(RequestKind::InPatient, {{"XR", "XR001", "1000.00", "1"}});
    // ER counts as a second condition even though it has no rate, so the limit of 30 replaces the
    // STAT mark-up of 500: 1000 + 30.
    reapply({true, false, true}); // STAT and ER, ER without a rate
    EXPECT_EQ(amount(1), "1030.00");
}

TEST_F(MarkUpApplyTest, EveryLineWithItsOwnSectionsRates)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}, {"MarkUpOperator", "*"}});
    rows::addMarkUpSetup(*db, "US", {{"Markup", "100"}, {"MarkUpOperator", "+"}});
    lines(RequestKind::OutPatient, {{"XR", "XR001", "500.00", "2"},
                                    {"US", "US001", "800.00", "1"},
                                    {"MD", "D001", "1500", "1"}, // a doctor's fee: no set-up, no mark-up
                                    {"XR", "", "300.00", "1"},   // no code: left alone
                                    {"XR", "XR002", "200.00", "3"}});
    // A text no calculation could produce, so finding it again proves the line without a code was
    // skipped.
    grid->SetText(4, cols().amount, "keep");
    // Per unit for an out-patient: row 1 is 1000 + 2 × 250, row 2 takes its own section's flat 100
    // on 800, row 5 is 600 + 3 × 100.
    reapply({true});
    EXPECT_EQ(amount(1), "1500.00");
    EXPECT_EQ(amount(2), "900.00");
    EXPECT_EQ(amount(3), "1500.00");
    EXPECT_EQ(amount(4), "keep");
    EXPECT_EQ(amount(5), "900.00");
    // Re-applying again does not compound.
    reapply({true});
    // The amounts stay put because a pass starts again from price and quantity, not from the
    // Amount of the pass before.
    EXPECT_EQ(amount(1), "1500.00");
    EXPECT_EQ(amount(5), "900.00");
}

TEST_F(MarkUpApplyTest, TheInPatientStatLineTakesTheRateAsItsType)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "100"}, {"MarkUpOperator", "+"}});
    rows::addMarkUpSetup(*db, "CT"); // STAT rate 0
    lines(RequestKind::InPatient,
          {{"XR", "XR001", "500.00", "1"}, {"CT", "CT001", "900.00", "1"}, {"XR", "XR002", "500.00", "1"}});
    for (int row : {1, 2}) {
        grid->SetText(row, cols().statFlag, "Y");
        grid->SetText(row, cols().type, "Stat");
    }
    grid->SetText(3, cols().type, "Routine");
    // No window condition is set, so the STAT mark-up of row 1 comes from the line's own flag: 500
    // + 100.
    reapply({});
    EXPECT_EQ(grid->Text(1, cols().type), "+ 100");
    EXPECT_EQ(amount(1), "600.00");
    EXPECT_EQ(grid->Text(2, cols().type), "Stat"); // no STAT rate: still a STAT line
    EXPECT_EQ(amount(2), "900.00");
    EXPECT_EQ(grid->Text(3, cols().type), "Routine");
    EXPECT_EQ(amount(3), "500.00");
}

// The type follows the STAT box both ways: ticking writes the rate (or
// "Stat" where the window does not write rates), unticking makes the line
// routine again unless the clerk confirmed it "Stat"; a type never chosen
// stays empty on a routine line.
TEST_F(MarkUpApplyTest, TheLineTypeFollowsTheStatBoxBothWays)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}, {"MarkUpOperator", "*"}});
    for (RequestKind kind : {RequestKind::InPatient, RequestKind::OutPatient}) {
        const bool in = kind == RequestKind::InPatient;
        SCOPED_TRACE(in ? "in-patient" : "out-patient");
        lines(kind,
              {{"XR", "XR001", "500.00", "1"}, {"XR", "XR002", "500.00", "1"}, {"MD", "D001", "100", "1"}});
        // Row 2 carries the flag that marks a STAT line confirmed by the clerk; row 1 will get the
        // same type text without it.
        grid->SetText(2, cols().statFlag, "Y");
        grid->SetText(2, cols().type, in ? "* 0.5" : "Stat");
        reapply({});
        EXPECT_EQ(grid->Text(1, cols().type), "");
        EXPECT_EQ(grid->Text(3, cols().type), "");
        reapply({true});
        EXPECT_EQ(grid->Text(1, cols().type), in ? "* 0.5" : "Stat");
        EXPECT_EQ(grid->Text(3, cols().type), "Stat"); // no STAT rate of its own
        reapply({});
        // Rows 1 and 2 hold the same type text at this point, so the text alone cannot tell which
        // one to reset; the flag on row 2 keeps its type and its mark-up, 500 + 250.
        EXPECT_EQ(grid->Text(1, cols().type), "Routine");
        EXPECT_EQ(amount(1), "500.00");
        EXPECT_EQ(grid->Text(3, cols().type), "Routine");
        EXPECT_EQ(grid->Text(2, cols().type), in ? "* 0.5" : "Stat"); // confirmed "Stat" by the clerk
        EXPECT_EQ(amount(2), "750.00");
    }
}

TEST_F(MarkUpApplyTest, AnUnknownOperatorIsSaidOncePerPass)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "50"}, {"MarkUpOperator", "x"}, {"ERPatientMarkUp", "100"}});
    lines(RequestKind::InPatient,
          {{"XR", "XR001", "500.00", "1"}, {"XR", "XR002", "400.00", "1"}, {"XR", "XR003", "300.00", "1"}});
    // All three lines meet the bad operator, yet one message is expected. Only the STAT mark-up
    // drops out; the ER rate of 100 still counts, giving 600.00 on row 1 and 400.00 on row 3, and
    // the type cell still shows the rate as set up.
    reapply({true, false, true});
    EXPECT_EQ(said, QStringList{"Mark-up operator is not recognized. Check Radio Setup"});
    EXPECT_EQ(grid->Text(1, cols().type), "x 50");
    EXPECT_EQ(amount(1), "600.00"); // the ER mark-up only
    EXPECT_EQ(amount(3), "400.00");
}

TEST_F(MarkUpApplyTest, ALineThatCannotBeMarkedUpKeepsItsCells)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}, {"MarkUpOperator", "*"}});
    rows::addMarkUpSetup(*db, "SU", {{"Markup", "0.5"}, {"MarkUpOperator", "*"}});
    lines(RequestKind::OutPatient, {{"XR", "XR001", "abc", "1"},
                                    {"XR", "XR002", "500.00", "x"},
                                    {"SU", "100201", "100.00", "2"},
                                    {"XR", "XR003", "200.00", "1"}});
    // Amounts from an earlier state: with a price of "abc" or a quantity of "x" nothing can be
    // worked out, and these must survive the pass.
    grid->SetText(1, cols().amount, "750.00");
    grid->SetText(2, cols().amount, "750.00");
    grid->SetText(3, cols().location, "SU"); // a supply with its location: not composed
    reapply({true});
    // Two lines fail but one message is given.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(amount(1), "750.00");
    EXPECT_EQ(amount(2), "750.00");
    // Price times quantity only, 100 × 2; the STAT mark-up of 50 per unit stays apart in its own
    // cell as 100 instead of being added to the Amount.
    EXPECT_EQ(amount(3), "200.00");
    EXPECT_EQ(grid->Text(3, cols().stat), "100");
    EXPECT_EQ(amount(4), "300.00"); // the lines after it are marked up
}

} // namespace
