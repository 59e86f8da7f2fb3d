// The late-charge window's mark-ups, amounts and total: each mark-up times
// the quantity, the highest limit where two or more count, the fold into
// the amount to the cent, the pass Save runs first, a doctor's typed amount;
// the settings read leniently once (the demo department's rows among them)
// and the day's conditions.
#include "charges/receivable_markups.h"

#include "common/state.h"
#include "platform/vb/vb.h"

#include "support/demo_suite.h"

#include <gtest/gtest.h>

#include <functional>

using charges::Conditions;
using charges::MarkUpSettings;

namespace {

// Short name for the late-charge grid's column layout, which the tests use for each cell they read
// or write.
const common::GridColumns &rc()
{
    return common::ReceivableColumns();
}

// One line of price and quantity through one pass.
struct PassCase {
    const char *name;
    const char *price, *quantity;
    // Prepares the case: it may change the settings, the conditions and the line itself. A lambda
    // takes those it does not need as unnamed parameters.
    std::function<void(MarkUpSettings &, Conditions &, common::GridCells &)> given;
    const char *amount;
};

class ReceivablePass : public ::testing::Test {
protected:
    // Runs one line through InitReceivableMarkUps and returns its amount. When said is given, it
    // collects the messages; otherwise they are dropped, so a case that should be silent has to
    // pass a list to prove it.
    QString pass(const PassCase &c, QStringList *said = nullptr)
    {
        // Row 0 is the heading, so the single line is row 1.
        common::TableCells grid(2, rc().count);
        grid.SetText(1, rc().department, "XR");
        grid.SetText(1, rc().code, "XR001");
        grid.SetText(1, rc().price, c.price);
        // The amount cell is left unset: the pass works out price times quantity itself before it
        // adds the mark-ups.
        grid.SetText(1, rc().quantity, c.quantity);
        MarkUpSettings s;
        Conditions conditions;
        // This has to come after the cells are filled, so that a case can replace one of them, and
        // before the settings are copied into state, or its changes to them would be lost.
        c.given(s, conditions, grid);
        charges::ReceivableMarkUpState state;
        state.settings = s;
        charges::MarkUpMessages messages{[said](const QString &t) {
            if (said) said->append(t);
        }};
        charges::InitReceivableMarkUps(grid, rc(), conditions, state, messages);
        // The mark-up cells are working space. Once they are folded into the amount the pass sets
        // them back to 0.00, so the amount is the only place where the mark-ups remain.
        for (int col :
             {rc().portable, rc().limit, rc().beyond, rc().company, rc().stat, rc().er, rc().holiday})
            EXPECT_EQ(grid.Text(1, col), "0.00") << "working cell " << col;
        return grid.Text(1, rc().amount);
    }
};

void stat(MarkUpSettings &s, double rate, const char *op)
{
    s.stat = {rate, op};
}

TEST_F(ReceivablePass, EachMarkUpTimesTheQuantityTheLimitWhereTwoCount)
{
    // The mark-ups are per unit: amount = (price + mark-ups) * quantity. With a limit other than 0
    // and two or more mark-ups counting, the limit replaces those that count. A mark-up with its
    // exception switch on does not count and is added beside the limit.
    const PassCase cases[] = {
        {"no box, regular hours", "250", "2", [](auto &, auto &, auto &) {}, "500.00"},
        {"STAT + 50, quantity 2", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // (250 + 50) * 2 = 600.
             stat(s, 50, "+");
             c.statBox = true;
         },
         "600.00"},
        {"STAT * 0.5, price 250, quantity 2", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // "*" takes the rate of the price: 250 * 0.5 = 125 per unit, so (250 + 125) * 2 =
             // 750.
             stat(s, 0.5, "*");
             c.statBox = true;
         },
         "750.00"},
        {"portable * 0.5 per unit too", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // Unlike in ComputeMarkUp, the portable mark-up follows the quantity here: 125 for
             // each of the two units.
             s.portable = {0.5, "*"};
             c.portableBox = true;
         },
         "750.00"},
        {"portable + 100 per unit", "250", "3",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             s.portable = {100, "+"};
             c.portableBox = true;
         },
         "1050.00"},
        {"STAT and portable, no exceptions, limit + 300: the limit alone", "250", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // STAT and portable both count, so their 50 and 250 * 0.2 = 50 give way to the limit:
             // 250 + 300 = 550.
             stat(s, 50, "+");
             s.portable = {0.2, "*"};
             s.limit = {300, "+"};
             c.statBox = c.portableBox = true;
         },
         "550.00"},
        {"the same, portable an exception: one counts, no limit, both added", "250", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // With portable excepted only STAT counts. One is too few for the limit, so the
             // amount is 250 + 50 + 50 = 350.
             stat(s, 50, "+");
             s.portable = {0.2, "*"};
             s.limit = {300, "+"};
             s.exPortable = true;
             c.statBox = c.portableBox = true;
         },
         "350.00"},
        {"both exceptions, regular hours: none counts, both in full", "250", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             stat(s, 50, "+");
             s.portable = {0.2, "*"};
             s.limit = {300, "+"};
             s.exPortable = s.exStat = true;
             c.statBox = c.portableBox = true;
         },
         "350.00"},
        {"STAT, ER and portable, portable excepted: the limit and the portable mark-up", "250", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // STAT and ER count and bring in the limit; the excepted portable mark-up is added to
             // it: 250 + 300 + 50 = 600.
             stat(s, 50, "+");
             s.er = {100, "+"};
             s.portable = {0.2, "*"};
             s.limit = {300, "+"};
             s.exPortable = true;
             c.statBox = c.erBox = c.portableBox = true;
         },
         "600.00"},
        {"limit 0: every mark-up in full", "250", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // The limit keeps its default rate of 0, which means no limit, not a limit of
             // nothing: 250 + 50 + 100 + 50 = 450.
             stat(s, 50, "+");
             s.er = {100, "+"};
             s.portable = {0.2, "*"};
             c.statBox = c.erBox = c.portableBox = true;
         },
         "450.00"},
        {"a zero portable value still counts toward the limit", "250", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // Portable has no rate, only its ticked box. What counts is the condition, not the
             // value, so together with STAT it makes two and the limit of 300 applies.
             stat(s, 50, "+");
             s.limit = {300, "+"};
             c.statBox = c.portableBox = true;
         },
         "550.00"},
        {"limit * 0.5 per unit", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // The limit follows the same formula as the mark-ups: 250 * 0.5 = 125 per unit, 250
             // for the two.
             stat(s, 50, "+");
             s.er = {100, "+"};
             s.limit = {0.5, "*"};
             c.statBox = c.erBox = true;
         },
         "750.00"},
        {"ER - 100 lowers the amount per unit", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             s.er = {100, "-"};
             c.erBox = true;
         },
         "300.00"},
        {"holiday / 4", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // "/" divides the price by the rate: 250 / 4 = 62.5 per unit, 125 for two, on top of
             // 500.
             s.holiday = {4, "/"};
             c.holidayBox = true;
         },
         "625.00"},
        {"beyond regular hours + 150 per unit", "250", "2",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             s.beyond = {150, "+"};
             c.beyondRegularHours = true;
         },
         "800.00"},
        {"beyond regular hours + 150 without the time: nothing", "250", "2",
         [](MarkUpSettings &s, Conditions &, auto &) {
             // A rate alone adds nothing; the condition for the hours has to hold as well.
             s.beyond = {150, "+"};
         },
         "500.00"},
        {"a doctor's or another section's line takes the opening's mark-ups too", "250", "1",
         [](MarkUpSettings &s, Conditions &c, common::GridCells &g) {
             // The pass does not look at the department when it marks up a priced line.
             // ComposeAmount differs: it keeps a doctor's amount as it is.
             stat(s, 50, "+");
             c.statBox = true;
             g.SetText(1, rc().department, "MD");
         },
         "300.00"},
        {"the line's STAT flag without the box", "250", "1",
         [](MarkUpSettings &s, Conditions &, common::GridCells &g) {
             // A "Y" in the line's own STAT cell is enough for that line, without the window's
             // box: 250 + 50 = 300.
             stat(s, 50, "+");
             g.SetText(1, rc().statFlag, "Y");
         },
         "300.00"},
        {"under the limit a STAT exception is added by its box alone, not the flag", "250", "1",
         [](MarkUpSettings &s, Conditions &c, common::GridCells &g) {
             // ER and portable count, so the limit applies and gives 250 + 300 = 550. The excepted
             // STAT of 50 would come on top, but the line's flag alone does not bring it in.
             stat(s, 50, "+");
             s.er = {100, "+"};
             s.portable = {0.2, "*"};
             s.limit = {300, "+"};
             s.exStat = true;
             c.erBox = c.portableBox = true;
             g.SetText(1, rc().statFlag, "Y");
         },
         "550.00"},
        {"to the cent: 3 x 19.99 with STAT * 0.15", "19.99", "3",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // 59.97 + 3 * 2.9985 = 68.9655, which becomes 68.97.
             stat(s, 0.15, "*");
             c.statBox = true;
         },
         "68.97"},
        {"to the cent: 7 x 12.35 with holiday * 0.2 and ER + 10.5", "12.35", "7",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // 86.45 + 7 * 2.47 + 7 * 10.5 = 86.45 + 17.29 + 73.50 = 177.24.
             s.holiday = {0.2, "*"};
             s.er = {10.5, "+"};
             c.holidayBox = c.erBox = true;
         },
         "177.24"},
        {"a wide limit of -32768 with '-' is taken away per unit", "100000", "1",
         [](MarkUpSettings &s, Conditions &c, auto &) {
             // Taking away a negative limit raises the amount: 100000 + 32768 = 132768. The value
             // 32768 no longer fits a signed 16-bit integer, so the sign has to be turned in a
             // wider type. The small ER and holiday mark-ups are there only to make two that
             // count.
             s.limit = {-32768, "-"};
             s.er = {1, "+"};
             s.holiday = {1, "+"};
             c.erBox = c.holidayBox = true;
         },
         "132768.00"},
    };
    for (const PassCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pass(c), c.amount);
    }
}

TEST_F(ReceivablePass, AnUnknownOperatorIsSaidForEachLineAndAddsNothing)
{
    QStringList said;
    // The expected amount in the case stays empty because the test compares the returned text
    // itself.
    const PassCase c{"STAT x 10", "250", "1",
                     [](MarkUpSettings &s, Conditions &c, auto &) {
                         stat(s, 10, "x");
                         c.statBox = true;
                     },
                     ""};
    EXPECT_EQ(pass(c, &said), "250.00");
    EXPECT_EQ(said, QStringList{"Mark-up operator is not recognized. Check Radio Setup"});

    // A value of 0 says nothing.
    said.clear();
    // At a rate of 0 the operator makes no difference to the amount, so an unrecognized one is
    // passed over in silence.
    const PassCase zero{"STAT x 0", "250", "1",
                        [](MarkUpSettings &s, Conditions &c, auto &) {
                            stat(s, 0, "x");
                            c.statBox = true;
                        },
                        ""};
    EXPECT_EQ(pass(zero, &said), "250.00");
    EXPECT_TRUE(said.isEmpty());
}

// A request as Save meets it: an exam line recomputed to price × quantity
// since the last pass, a doctor's fee line with its typed amount, a line
// without a code.
TEST(ReceivableSave, TheSavePassCarriesTheTickedMarkUpsAndADoctorsTypedAmountStands)
{
    // Five rows hold the heading and four lines: an exam, a doctor's fee, a line without a code,
    // and one for a doctor who is not found.
    common::TableCells grid(5, rc().count);
    grid.SetText(1, rc().department, "XR");
    grid.SetText(1, rc().code, "XR001");
    grid.SetText(1, rc().price, "250.00");
    grid.SetText(1, rc().quantity, "2");
    // Recomputing gives the bare 250 * 2 and drops mark-ups folded in earlier. That is why Save
    // has to run the pass again before it takes the total.
    EXPECT_EQ(charges::RecomputeReceivableRow(grid, rc(), 1), "500.00");

    // The lookup is handed in as a function, so the fee line can be tested without a doctors'
    // table. An empty result means no such doctor.
    ASSERT_TRUE(charges::AddReceivableFeeLine(grid, rc(), 2, "D001", [](const QString &code) {
        return std::optional<charges::FoundDoctor>({code, "SANTOS", "MARIA"});
    }));
    EXPECT_EQ(grid.Text(2, rc().exam), "PROF. FEE: DR. SANTOS, MARIA");
    // A fee line starts without a price, with quantity 1; its amount is for the clerk to type.
    EXPECT_EQ(grid.Text(2, rc().price), "");
    EXPECT_EQ(grid.Text(2, rc().quantity), "1");
    grid.SetText(2, rc().department, "MD");
    // Price times quantity would be 0 on this line, so the pass must leave the typed amount alone
    // or the fee would be lost.
    grid.SetText(2, rc().amount, "500.00"); // typed by the clerk
    grid.SetText(3, rc().amount, "12.50");  // no code: counted, not marked up
    EXPECT_FALSE(charges::AddReceivableFeeLine(
        grid, rc(), 4, "NONE", [](const QString &) { return std::optional<charges::FoundDoctor>(); }));
    // When the doctor is not found the call returns false and the code cell stays empty, so the
    // line does not carry a code that stands for nobody.
    EXPECT_EQ(grid.Text(4, rc().code), "");

    charges::ReceivableMarkUpState state;
    MarkUpSettings s;
    s.stat = {0.5, "*"};
    state.settings = s;
    // No message is expected in this test, so one that comes fails it.
    charges::MarkUpMessages messages{[](const QString &t) { ADD_FAILURE() << t.toStdString(); }};
    // The first flag is the STAT box.
    const Conditions ticked = charges::ReceivableConditions(state, true, false, false, false);
    // The exam line becomes 500 + 2 * 125 = 750, and the total is 750 + 500 + 12.50 = 1262.50. The
    // pass returns that total as text, and ReceivableTotal must give the same from the finished
    // grid.
    EXPECT_EQ(charges::ReceivableSavePass(grid, rc(), ticked, state, messages), "1262.50");
    EXPECT_EQ(grid.Text(1, rc().amount), "750.00");
    EXPECT_EQ(grid.Text(2, rc().amount), "500.00");
    EXPECT_EQ(charges::ReceivableTotal(grid, rc()), "1262.50");
}

TEST(ReceivableConditions, SundayEveryFixedHolidayOfTheYearTheProgramsSwitchAndTheHours)
{
    MarkUpSettings s;
    s.beyondFrom = QTime(17, 0);
    s.beyondTo = QTime(8, 0);
    charges::ConditionInputs in;
    in.fixedHolidays = {QDate(2026, 1, 1), QDate(2026, 12, 25)};
    // The lambda holds the settings and the inputs by reference, so the changes made to them
    // between the calls below count.
    auto at = [&](QDate day, QTime time, bool enabled = false) {
        in.server = QDateTime(day, time);
        return charges::ReceivableDayConditions(s, in, enabled);
    };
    EXPECT_TRUE(at(QDate(2026, 12, 25), QTime(9, 0)).tickHoliday); // not the first row
    EXPECT_FALSE(at(QDate(2027, 1, 1), QTime(9, 0)).tickHoliday);  // another year's
    EXPECT_TRUE(at(QDate(2026, 12, 13), QTime(9, 0)).tickHoliday); // a Sunday
    EXPECT_FALSE(at(QDate(2026, 12, 12), QTime(12, 0)).tickHoliday);
    // With the list empty and a Saturday as the day, only the program's switch can tick the
    // holiday.
    in.fixedHolidays.clear();
    EXPECT_TRUE(at(QDate(2026, 12, 12), QTime(12, 0), true).tickHoliday);
    // The From time itself is already beyond, the same edge as in IsBeyondRegularHours.
    EXPECT_TRUE(at(QDate(2026, 12, 12), QTime(17, 0)).beyond);
    EXPECT_FALSE(at(QDate(2026, 12, 12), QTime(12, 0)).beyond);
    // No hours set: regular hours.
    s.beyondFrom = QTime();
    // To is still 08:00 here. One missing end is enough to make 23:00 count as regular.
    EXPECT_FALSE(at(QDate(2026, 12, 12), QTime(23, 0)).beyond);
}

// ---- The settings, read from the section's set-up row ---------------------------

class ReceivableSettingsTest : public DemoSuite {
protected:
    static void run(const QString &sql) { common::Run(sql); }
};

TEST_F(ReceivableSettingsTest, TheDemoRowsLoadOnceTheirSwitchesAndZeroBoxesHidden)
{
    charges::ReceivableMarkUpState xr;
    // The call returns which boxes to show and puts the settings into the state, so both are
    // checked before they are dereferenced.
    const auto boxes = charges::GetReceivableMarkUps(xr, "XR");
    ASSERT_TRUE(boxes && xr.settings);
    EXPECT_TRUE(boxes->stat && boxes->portable && boxes->er && boxes->holiday);
    EXPECT_EQ(xr.settings->stat.rate, 0.5);
    EXPECT_EQ(xr.settings->beyond.rate, 150);
    EXPECT_EQ(xr.settings->beyondFrom, QTime(17, 0));
    // The expected value is read from the same row instead of being written here, so the test
    // follows the demo data.
    EXPECT_DOUBLE_EQ(xr.CompanyMarkUp(),
                     platform::vb::Val(scalar("SELECT CompanyMarkUp FROM RADIOLOGY..tbRadioSetup "
                                              "WHERE Department = 'XR'")));

    // CT's limit of 0.5 is a whole number of 0 (half to even): no limit.
    charges::ReceivableMarkUpState ct;
    ASSERT_TRUE(charges::GetReceivableMarkUps(ct, "CT"));
    EXPECT_EQ(ct.settings->limit.rate, 0);
    // These switches are program-wide and now hold what the latest load, CT's, has set.
    EXPECT_TRUE(common::Prog.SetupExStat);
    EXPECT_TRUE(common::Prog.SetupItemReader);

    // Mammography has no STAT mark-up: its box is hidden.
    charges::ReceivableMarkUpState mm;
    const auto mmBoxes = charges::GetReceivableMarkUps(mm, "MM");
    ASSERT_TRUE(mmBoxes);
    EXPECT_FALSE(mmBoxes->stat);
    EXPECT_TRUE(mmBoxes->portable);

    // A section without a set-up row changes nothing.
    charges::ReceivableMarkUpState none;
    EXPECT_FALSE(charges::GetReceivableMarkUps(none, "ZZ"));
    EXPECT_FALSE(none.settings);
    // Without settings the company mark-up is 0, so a caller may ask for it even when the section
    // has no row.
    EXPECT_EQ(none.CompanyMarkUp(), 0);
}

TEST_F(ReceivableSettingsTest, EmptyNullOrUnreadableValuesReadAsZeroAndTheLoadNeverFails)
{
    // One column for each way a value can be unusable: NULL, empty text, and text that is no
    // number. The two halves test the rounding.
    run("UPDATE RADIOLOGY..tbRadioSetup SET HighestMarkUpLimit = '12.5', BeyondRegHrsMarkUp = '13.5', "
        "Markup = NULL, PMarkUp = '', ERPatientMarkUp = 'abc', CompanyMarkUp = NULL, ExStat = NULL, "
        "BeyondRegHrsFrom = NULL, BeyondRegHrsTo = '' WHERE Department = 'OB'");
    charges::ReceivableMarkUpState ob;
    const auto boxes = charges::GetReceivableMarkUps(ob, "OB");
    // The demo rows are shared, so the row is put back before the first assertion; an ASSERT that
    // fails would leave the test with the row still changed. The loaded settings are already held
    // in ob.
    run("UPDATE RADIOLOGY..tbRadioSetup SET HighestMarkUpLimit = '0', BeyondRegHrsMarkUp = '0.1', Markup = "
        "'0.25', PMarkUp = '0.2', ERPatientMarkUp = '0.1', CompanyMarkUp = '10', ExStat = '0', "
        "BeyondRegHrsFrom "
        "= '17:00:00', BeyondRegHrsTo = '08:00:00' WHERE Department = 'OB'");
    ASSERT_TRUE(boxes && ob.settings);
    // A half goes to the even neighbour: 12.5 gives 12, but 13.5 gives 14.
    EXPECT_EQ(ob.settings->limit.rate, 12);
    EXPECT_EQ(ob.settings->beyond.rate, 14);
    // The three unusable rates read as 0, and their boxes are hidden below. ReadMarkUpSettings
    // raises an error on such a value instead.
    EXPECT_EQ(ob.settings->stat.rate, 0);
    EXPECT_EQ(ob.settings->portable.rate, 0);
    EXPECT_EQ(ob.settings->er.rate, 0);
    EXPECT_EQ(ob.CompanyMarkUp(), 0);
    EXPECT_FALSE(ob.settings->exStat);
    EXPECT_FALSE(boxes->stat || boxes->portable || boxes->er);
    // The holiday rate was not touched above, so its box shows that bad columns do not spoil the
    // rest of the row.
    EXPECT_TRUE(boxes->holiday);
    // Missing hours are regular hours, at any time.
    charges::ConditionInputs in;
    // The hour is chosen so that the usual 17:00 to 08:00 would call it beyond.
    in.server = QDateTime(QDate(2026, 12, 12), QTime(23, 0));
    EXPECT_FALSE(charges::ReceivableDayConditions(*ob.settings, in, false).beyond);
}

TEST_F(ReceivableSettingsTest, ALineOfTheDemoPriceListMarkedUpByTheXRaySettings)
{
    charges::ReceivableMarkUpState state;
    ASSERT_TRUE(charges::GetReceivableMarkUps(state, "XR"));
    // The price goes through Val and Format so that the cell holds two decimals and the expected
    // amount below starts from the same figure.
    const QString price = platform::vb::Format(
        platform::vb::Val(
            scalar("SELECT RateA FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID "
                   "= 'XR001'")),
        "0.00");
    // A price of 0 would make the STAT part 0 too, and the comparison would no longer test it.
    ASSERT_NE(price, "0.00");
    common::TableCells grid(2, rc().count);
    grid.SetText(1, rc().department, "XR");
    grid.SetText(1, rc().code, "XR001");
    grid.SetText(1, rc().price, price);
    grid.SetText(1, rc().quantity, "2");
    charges::MarkUpMessages messages{[](const QString &t) { ADD_FAILURE() << t.toStdString(); }};
    // STAT half the price again and ER 100 more, each per unit; no limit.
    const Conditions c = charges::ReceivableConditions(state, true, false, true, false);
    const double p = platform::vb::Val(price);
    // For a price of 250, for example, this is 500 + 2 * 125 + 200 = 950. It is formatted before
    // the comparison because both the total and the amount cell are text.
    const QString expected = platform::vb::Format(p * 2 + 2 * (p * 0.5) + 2 * 100, "0.00");
    // With a single line in the grid, the returned total and that line's amount must be the same.
    EXPECT_EQ(charges::InitReceivableMarkUps(grid, rc(), c, state, messages), expected);
    EXPECT_EQ(grid.Text(1, rc().amount), expected);
}

} // namespace
