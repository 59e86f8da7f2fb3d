// When the date and time mark-ups hold, and what the evaluation at a
// window's loading ticks: Sunday, the fixed holidays, the regular hours
// (From-To is the period beyond them), the ward's STAT by station.
#include "charges/markup_apply.h"
#include "charges/markup_conditions.h"

#include <gtest/gtest.h>

using charges::Evaluation;
using charges::IsBeyondRegularHours;
using charges::WardFlags;
using common::RequestKind;

namespace {

// QTime::fromString gives an invalid time for text that does not fit the format, so a mistyped
// time in a table would act as a missing one.
QTime t(const char *text)
{
    return QTime::fromString(QLatin1String(text), "HH:mm:ss");
}

TEST(RegularHours, FromToIsThePeriodBeyondThemBoundariesIncluded)
{
    struct Case {
        const char *from, *to, *now;
        bool beyond;
    };
    // When From is later than To, the period wraps over midnight and a time is in it from From
    // onwards or up to To. Otherwise it must lie between the two. Both ends count to the second:
    // with To at 08:00:00, 08:00:01 is already regular.
    const Case cases[] = {
        // across midnight
        {"17:00:00", "08:00:00", "17:00:00", true},
        {"17:00:00", "08:00:00", "23:30:00", true},
        {"17:00:00", "08:00:00", "00:00:00", true},
        {"17:00:00", "08:00:00", "08:00:00", true},
        {"17:00:00", "08:00:00", "08:00:01", false},
        {"17:00:00", "08:00:00", "12:00:00", false},
        {"17:00:00", "08:00:00", "16:59:59", false},
        // within the day
        {"08:00:00", "17:00:00", "08:00:00", true},
        {"08:00:00", "17:00:00", "12:00:00", true},
        {"08:00:00", "17:00:00", "17:00:00", true},
        {"08:00:00", "17:00:00", "07:59:59", false},
        {"08:00:00", "17:00:00", "17:00:01", false},
    };
    // The table lists from, to, now, while the function takes now first.
    for (const Case &c : cases)
        EXPECT_EQ(IsBeyondRegularHours(t(c.now), t(c.from), t(c.to)), c.beyond)
            << c.from << "-" << c.to << " at " << c.now;
    // One missing end is enough to make the answer false, whichever end it is. EvaluateConditions
    // reports missing hours separately, through timeSetupMissing.
    EXPECT_FALSE(IsBeyondRegularHours(t("12:00:00"), QTime(), t("08:00:00")));
    EXPECT_FALSE(IsBeyondRegularHours(t("12:00:00"), t("17:00:00"), QTime()));
}

TEST(Holidays, SundayAndEveryFixedActiveHolidayOfTheYear)
{
    EXPECT_TRUE(charges::IsSunday(QDate(2026, 12, 13)));
    EXPECT_FALSE(charges::IsSunday(QDate(2026, 12, 12)));
    // Holidays are compared as full dates, year included, so a holiday has to be stored anew for
    // each year. Two entries show that the search goes past the first.
    const std::vector<QDate> fixed{QDate(2026, 1, 1), QDate(2026, 12, 25)};
    EXPECT_TRUE(charges::IsFixedHoliday(QDate(2026, 12, 25), fixed));  // the second one too
    EXPECT_FALSE(charges::IsFixedHoliday(QDate(2027, 12, 25), fixed)); // last year's date
    EXPECT_FALSE(charges::IsFixedHoliday(QDate(2026, 12, 24), fixed));
    EXPECT_FALSE(charges::IsFixedHoliday(QDate(2026, 12, 25), {}));
}

// Settings with only the hours filled in: noon is regular, 23:30 is beyond. Without these two
// times the evaluation would report the hours as missing.
charges::MarkUpSettings Evening()
{
    charges::MarkUpSettings s;
    s.beyondFrom = t("17:00:00");
    s.beyondTo = t("08:00:00");
    return s;
}

TEST(EvaluateConditions, TheDateAndTimeTickHolidayAndBeyond)
{
    const auto saturdayNoon = QDateTime(QDate(2026, 12, 12), t("12:00:00"));
    const auto sundayNight = QDateTime(QDate(2026, 12, 13), t("23:30:00"));
    // This Christmas is a Friday, so its tick can come only from the list; the Sunday above is not
    // in the list, so its tick comes from the weekday.
    const auto christmas = QDateTime(QDate(2026, 12, 25), t("09:00:00"));
    const std::vector<QDate> fixed{QDate(2026, 1, 1), QDate(2026, 12, 25)};
    // The date and time rules give the same answers for both kinds of request. The fourth argument
    // ticks the holiday by itself, even on an ordinary Saturday.
    for (RequestKind kind : {RequestKind::InPatient, RequestKind::OutPatient}) {
        Evaluation e = charges::EvaluateConditions(Evening(), saturdayNoon, fixed, false, {}, "", kind);
        EXPECT_FALSE(e.tickHoliday);
        EXPECT_FALSE(e.beyond);
        EXPECT_FALSE(e.timeSetupMissing);
        e = charges::EvaluateConditions(Evening(), sundayNight, fixed, false, {}, "", kind);
        EXPECT_TRUE(e.tickHoliday);
        EXPECT_TRUE(e.beyond);
        EXPECT_TRUE(
            charges::EvaluateConditions(Evening(), christmas, fixed, false, {}, "", kind).tickHoliday);
        // The main window's holiday switch.
        EXPECT_TRUE(
            charges::EvaluateConditions(Evening(), saturdayNoon, fixed, true, {}, "", kind).tickHoliday);
    }
}

TEST(EvaluateConditions, RegularHoursThatCannotBeReadAreSaid)
{
    // With hours of 17:00 to 08:00 this 23:00 would be beyond. With default settings there is
    // nothing to compare it with, so beyond stays false and timeSetupMissing tells the caller why.
    const Evaluation e =
        charges::EvaluateConditions(charges::MarkUpSettings{}, QDateTime(QDate(2026, 12, 12), t("23:00:00")),
                                    {}, false, WardFlags{"Y", "ER"}, "", RequestKind::InPatient);
    EXPECT_TRUE(e.timeSetupMissing);
    EXPECT_FALSE(e.beyond);
    EXPECT_TRUE(e.tickStat); // the ward's STAT is still read
    EXPECT_EQ(charges::TimeSetupMissingText("XRAY"),
              "Please provide setup for XRAY. Please contact IT department for details.");
}

TEST(EvaluateConditions, TheWardsStatByStationAndSite)
{
    struct Case {
        const char *client, *stat, *station;
        RequestKind kind;
        // Ticking and unticking are separate answers: with stat "N" both are false, and the ward's
        // flag asks for no change to the STAT box.
        bool tickStat, untickStat, tickHoliday;
    };
    // For one client a "Y" from ICU, PICU, NUR or ER unticks STAT, while W3 ticks it; for the
    // other client ICU ticks it too. An "N" from ER ticks the holiday box, but just for the first
    // client and an in-patient request.
    const Case cases[] = {
        {"ROX", "Y", "ICU", RequestKind::InPatient, false, true, false},
        {"ROX", "Y", "PICU", RequestKind::OutPatient, false, true, false},
        {"ROX", "Y", "NUR", RequestKind::InPatient, false, true, false},
        {"ROX", "Y", "ER", RequestKind::InPatient, false, true, false},
        {"ROX", "Y", "W3", RequestKind::InPatient, true, false, false},
        {"GELDAN", "Y", "ICU", RequestKind::OutPatient, true, false, false},
        {"ROX", "N", "ER", RequestKind::InPatient, false, false, true},
        {"ROX", "N", "ER", RequestKind::OutPatient, false, false, false},
        {"GELDAN", "N", "ER", RequestKind::InPatient, false, false, false},
        {"ROX", "y", "W3", RequestKind::InPatient, false, false, false}, // exact text
    };
    // An ordinary Saturday at noon with no fixed holidays, so a holiday tick below can come from
    // the ward's rule alone.
    const auto saturdayNoon = QDateTime(QDate(2026, 12, 12), t("12:00:00"));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.client << ' ' << c.stat << ' ' << c.station);
        const Evaluation e = charges::EvaluateConditions(Evening(), saturdayNoon, {}, false,
                                                         WardFlags{c.stat, c.station}, c.client, c.kind);
        EXPECT_EQ(e.tickStat, c.tickStat);
        EXPECT_EQ(e.untickStat, c.untickStat);
        EXPECT_EQ(e.tickHoliday, c.tickHoliday);
    }
}

} // namespace

#include "support/pricing_rows.h"
#include "support/program_fixture.h"

namespace {

class ConditionInputsTest : public ProgramTest {};

TEST_F(ConditionInputsTest, TheServerGivesItsClockTheFixedActiveHolidaysAndTheWardsFlags)
{
    // Two of the four rows come back, those both fixed and active. The 2027 row is among them, so
    // the read does not narrow the list to one year; that is left to the comparison with the day.
    rows::addHoliday(*db, "2026-12-25");
    rows::addHoliday(*db, "2026-12-30", false);       // not fixed
    rows::addHoliday(*db, "2026-11-01", true, false); // not active
    rows::addHoliday(*db, "2027-01-01");
    exec("INSERT INTO Station..tbNurseCommunicationFile (RequestNum, Stat, StationID) VALUES ('NR0001', 'Y', "
         "'ICU')");

    // The number is passed with blanks around it and still finds the row stored without them.
    charges::ConditionInputs in = charges::ReadConditionInputs(" NR0001 ");
    // The clock moves from run to run, so only its validity can be checked.
    EXPECT_TRUE(in.server.isValid());
    EXPECT_EQ(in.fixedHolidays, (std::vector<QDate>{QDate(2026, 12, 25), QDate(2027, 1, 1)}));
    // The ward flags are optional; this assertion has to stop the test before the next two lines
    // dereference them.
    ASSERT_TRUE(in.ward);
    EXPECT_EQ(in.ward->stat, "Y");
    EXPECT_EQ(in.ward->stationId, "ICU");

    EXPECT_FALSE(charges::ReadConditionInputs("").ward);       // a request typed at the window
    EXPECT_FALSE(charges::ReadConditionInputs("NR9999").ward); // no such ward request
}

} // namespace

namespace {

TEST_F(ConditionInputsTest, TheEvaluationLoadsTheSectionAndKeepsTheHoursCheck)
{
    rows::addMarkUpSetup(*db, "XR",
                         {{"Markup", "0.5"},
                          {"ExBeyond", "1"},
                          // every time of day is beyond regular hours
                          {"BeyondRegHrsFrom", "00:00:00"},
                          {"BeyondRegHrsTo", "23:59:59"}});
    exec("INSERT INTO Station..tbNurseCommunicationFile (RequestNum, Stat, StationID) VALUES ('NR0001', 'Y', "
         "'3E')");
    charges::MarkUpState state;
    // One call does the whole opening: it loads the section's settings, sets the program-wide
    // switches, reads the clock and the ward's flags, and leaves the hours check in state for
    // later use.
    charges::MarkUpEvaluation e = charges::EvaluateMarkUps(state, "XR", "NR0001", RequestKind::OutPatient);
    ASSERT_TRUE(e.boxes);
    EXPECT_TRUE(e.boxes->stat);
    // The row was given no portable rate, so that box stays off although the load succeeded.
    EXPECT_FALSE(e.boxes->portable);
    EXPECT_TRUE(common::Prog.SetupExBeyond);
    EXPECT_TRUE(e.ticks.tickStat);
    EXPECT_TRUE(e.ticks.beyond);
    EXPECT_TRUE(state.BeyondRegularHours);

    // A section without a set-up row: no boxes to change, no hours to read.
    e = charges::EvaluateMarkUps(state, "MR", "", RequestKind::InPatient);
    EXPECT_FALSE(e.boxes);
    EXPECT_TRUE(e.ticks.timeSetupMissing);
    // The same state held true from the section before. A section without hours must overwrite it,
    // or its lines would be priced as beyond regular hours.
    EXPECT_FALSE(state.BeyondRegularHours);
}

} // namespace
