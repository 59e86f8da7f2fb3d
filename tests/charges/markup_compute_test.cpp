// The arithmetic of one line's mark-ups: each kind's formula by operator and
// window, the text a mark-up cell and an in-patient STAT line show, and the
// line's amount with its mark-ups folded in.
#include "charges/markup_compute.h"

#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using charges::ComputeMarkUp;
using charges::Conditions;
using charges::LineAmounts;
using charges::MarkUp;
using charges::MarkUpCells;
using charges::MarkUpKind;
using charges::MarkUpSettings;

namespace {

// The last argument of ComputeMarkUp picks the window: false gives the mark-up of one unit, true
// multiplies it by the quantity. STAT at 0.5 "*" on a price of 500 gives 250 in-patient and, with
// quantity 2, 500 out-patient.
TEST(MarkUpFormula, OncePerLineInPatientAndPerUnitOutPatient)
{
    struct Case {
        MarkUpKind kind;
        MarkUp markUp;
        const char *price, *quantity;
        double inPatient, outPatient;
    };
    // The result is the mark-up, not the marked-up price: "-" with 20 gives -20, and "/" with 4
    // gives 500 / 4 = 125. The portable "*" differs, as 100 + 100 * 0.5 = 150.
    const Case cases[] = {
        {MarkUpKind::Stat, {0.5, "*"}, "500.00", "2", 250, 500},
        {MarkUpKind::ER, {100, "+"}, "500.00", "3", 100, 300},
        {MarkUpKind::Beyond, {20, "-"}, "500.00", "2", -20, -40},
        {MarkUpKind::Limit, {4, "/"}, "500.00", "2", 125, 250},
        {MarkUpKind::Holiday, {0.3, "*"}, "1000", "2", 300, 600},
        // The portable mark-up is once per line in both windows; "*" gives
        // the price with the mark-up.
        {MarkUpKind::Portable, {0.5, "*"}, "100", "2", 150, 150},
        {MarkUpKind::Portable, {200, "+"}, "100", "2", 200, 200},
        {MarkUpKind::Portable, {10, "-"}, "100", "2", -10, -10},
        {MarkUpKind::Portable, {4, "/"}, "100", "2", 25, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.markUp.op.toStdString() << ' ' << c.markUp.rate);
        const LineAmounts line(c.price, c.quantity);
        // The result is dereferenced unchecked, so a case in this table needs one of the four
        // known operators.
        EXPECT_DOUBLE_EQ(*ComputeMarkUp(c.kind, c.markUp, line, false), c.inPatient);
        EXPECT_DOUBLE_EQ(*ComputeMarkUp(c.kind, c.markUp, line, true), c.outPatient);
    }
}

TEST(MarkUpFormula, AnUnknownOperatorComputesNothing)
{
    const LineAmounts line("500", "1");
    // Operators match by exact text: a blank before the plus is enough to leave the result empty.
    // Empty is not the same as a mark-up of 0.
    for (const char *op : {"x", "", " +", "**"})
        EXPECT_FALSE(ComputeMarkUp(MarkUpKind::Stat, {50, op}, line, false)) << op;
}

TEST(MarkUpFormula, PriceAndQuantityAreReadStrictlyAndOnlyWhenNeeded)
{
    // "+" in-patient reads neither cell; out-patient reads the quantity.
    const LineAmounts noPrice("", "2");
    EXPECT_DOUBLE_EQ(*ComputeMarkUp(MarkUpKind::ER, {100, "+"}, noPrice, false), 100);
    EXPECT_DOUBLE_EQ(*ComputeMarkUp(MarkUpKind::ER, {100, "+"}, noPrice, true), 200);
    EXPECT_THROW(ComputeMarkUp(MarkUpKind::ER, {0.5, "*"}, noPrice, false), platform::VbError);
    // A cell with bad text raises when a formula reads it, not when the line is built, so the
    // constructor can stand outside EXPECT_THROW. "2x" is refused rather than read as 2.
    const LineAmounts badQuantity("500", "2x");
    EXPECT_THROW(ComputeMarkUp(MarkUpKind::ER, {100, "+"}, badQuantity, true), platform::VbError);
}

TEST(MarkUpText, UnroundedNumberAndTheStatLineType)
{
    EXPECT_EQ(charges::MarkUpText(250), "250");
    EXPECT_EQ(charges::MarkUpText(0.5), "0.5");
    EXPECT_EQ(charges::MarkUpText(-100), "-100");
    EXPECT_EQ(charges::MarkUpText(1.0 / 3), "0.333333333333333");
    // The blank after the operator is the place of the sign: 100 shows as "+ 100", while -5 fills
    // it with its minus, "+-5". An unknown operator is shown as it stands.
    EXPECT_EQ(charges::StatText({100, "+"}), "+ 100");
    EXPECT_EQ(charges::StatText({1.5, "*"}), "* 1.5");
    EXPECT_EQ(charges::StatText({-5, "+"}), "+-5");
    EXPECT_EQ(charges::StatText({50, "x"}), "x 50");
}

// The line's amount once its mark-up cells are computed.
TEST(ComposeAmount, WithoutALimitEveryMarkUpWhoseConditionHolds)
{
    MarkUpSettings settings;
    // A portable cell under "*" holds the price with the mark-up, so the price has to come off
    // before the cell is added: 200 + (150 - 100) = 250.
    settings.portable = {0.5, "*"};
    const MarkUpCells zero{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
    struct Case {
        const char *what;
        const char *department, *amount, *price;
        MarkUpCells cells;
        Conditions conditions;
        bool lineStat;
        const char *expected;
    };
    // Each case starts from its own copy of the zero cells, so a value set for one case cannot
    // leak into the next.
    auto with = [&](auto set) {
        MarkUpCells c = zero;
        set(c);
        return c;
    };
    const Case cases[] = {
        {"STAT",
         "CT",
         "1000.00",
         "1000",
         with([](MarkUpCells &c) { c.stat = "250"; }),
         {true},
         true,
         "1250.00"},
        {"ER alone adds its mark-up",
         "XR",
         "1000.00",
         "1000",
         with([](MarkUpCells &c) { c.er = "100"; }),
         {false, false, true},
         false,
         "1100.00"},
        {"portable adds what it adds to the price",
         "XR",
         "200.00",
         "100",
         with([](MarkUpCells &c) { c.portable = "150"; }),
         {false, true},
         false,
         "250.00"},
        {"beyond hours and holiday",
         "XR",
         "1000.00",
         "1000",
         with([](MarkUpCells &c) {
             // Without a limit the cells add up, 1000 + 50 + 300 = 1350; the higher one does not
             // win.
             c.beyond = "50";
             c.holiday = "300";
         }),
         {false, false, false, true, true},
         false,
         "1350.00"},
        {"a condition that does not hold adds nothing",
         "XR",
         "1000.00",
         "1000",
         with([](MarkUpCells &c) { c.er = "100"; }),
         {},
         false,
         "1000.00"},
        {"a doctor's line keeps its amount",
         "MD",
         "1500",
         "1500",
         with([](MarkUpCells &c) { c.stat = "250"; }),
         {true, true},
         true,
         "1500.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The quantity is 2 in each case, yet the STAT case gives 1000 + 250 = 1250: the cells are
        // already computed and are not multiplied again here.
        const double t = charges::ComposeAmount(c.department, c.amount, LineAmounts(c.price, "2"), c.cells,
                                                c.conditions, c.lineStat, settings);
        EXPECT_EQ(platform::vb::Format(t, "0.00"), c.expected);
    }
}

TEST(ComposeAmount, WithALimitTheLimitAndTheExceptionsOnly)
{
    // The first cell is the limit. While it applies, the other cells count only through their
    // exception switch: 1000 + 30 = 1030 at first.
    const MarkUpCells cells{"30", "50", "0.00", "250", "100", "300", "0.00"};
    const Conditions all{true, true, true, true, true};
    MarkUpSettings settings;
    // Settings are captured by reference, so the switches set between the calls below take effect.
    auto compose = [&](const Conditions &conditions) {
        return charges::ComposeAmount("XR", "1000.00", LineAmounts("1000", "1"), cells, conditions, true,
                                      settings);
    };
    EXPECT_DOUBLE_EQ(compose(all), 1030);
    settings.exER = true;
    EXPECT_DOUBLE_EQ(compose(all), 1130);
    // An exception still needs its condition: with the third one, ER, off, the 100 is left out
    // again.
    EXPECT_DOUBLE_EQ(compose(Conditions{true, true, false, true, true}), 1030);
    settings.exStat = settings.exBeyond = settings.exHoliday = true;
    // The ER switch is still on from above, so the sum is 1000 + 30 + 100 + 250 + 50 + 300 = 1730.
    EXPECT_DOUBLE_EQ(compose(all), 1730);
}

} // namespace
