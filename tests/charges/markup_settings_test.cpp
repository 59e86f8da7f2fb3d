// A section's mark-up settings read from its set-up row: whole or not at
// all, the boxes each load enables, the program-wide switches, the cache
// per section and the department's mark-up option.
#include "charges/markup_apply.h"
#include "charges/markup_settings.h"

#include "support/pricing_rows.h"
#include "support/program_fixture.h"

namespace {

class MarkUpSettingsTest : public ProgramTest {};

TEST_F(MarkUpSettingsTest, TheRowIsReadWholeRatesExactInBothWindows)
{
    // The row mixes the forms a stored value can take: a time with and without a date, a switch as
    // "1" and as "True", and an operator left empty.
    rows::addMarkUpSetup(*db, "XR",
                         {{"HighestMarkUpLimit", "12.5"},
                          {"HMarkUpLimitOperator", "+"},
                          {"BeyondRegHrsMarkUp", "13.5"},
                          {"BeyondRegHrsMarkUpOperator", "-"},
                          {"BeyondRegHrsFrom", "1900-01-01 17:30:00"},
                          {"BeyondRegHrsTo", "08:00:00"},
                          {"Markup", "0.5"},
                          {"MarkUpOperator", "*"},
                          {"PMarkUp", "200"},
                          {"Operator", "+"},
                          {"ERPatientMarkUp", "100"},
                          {"ERPatientOperator", "+"},
                          {"HolidayMarkUp", "0.3"},
                          {"HolidayOperator", ""},
                          {"CompanyMarkUp", "10"},
                          {"company", "4"},
                          {"ExStat", "1"},
                          {"ExER", "True"},
                          {"ItemReader", "1"},
                          {"AllowZeroOnHand", "1"}});
    const auto s = charges::ReadMarkUpSettings("XR");
    ASSERT_TRUE(s);
    // This reader keeps the fraction. The late-charge window's reader, GetReceivableMarkUps,
    // rounds the same limit column to a whole number, so the two are not interchangeable.
    EXPECT_EQ(s->limit.rate, 12.5); // not rounded to a whole number
    EXPECT_EQ(s->beyond.rate, 13.5);
    EXPECT_EQ(s->beyond.op, "-");
    // Only the time of day is kept from "1900-01-01 17:30:00"; the hours are later compared with a
    // time of day alone.
    EXPECT_EQ(s->beyondFrom, QTime(17, 30));
    EXPECT_EQ(s->beyondTo, QTime(8, 0));
    EXPECT_EQ(s->stat.rate, 0.5);
    EXPECT_EQ(s->stat.op, "*");
    EXPECT_EQ(s->portable.rate, 200);
    EXPECT_EQ(s->er.rate, 100);
    EXPECT_EQ(s->holiday.rate, 0.3);
    EXPECT_EQ(s->holiday.op, ""); // an empty operator is no error
    EXPECT_EQ(s->companyMarkUp, 10);
    EXPECT_EQ(s->companyRateMode, 4);
    EXPECT_TRUE(s->exStat && s->exER && s->itemReader && s->allowZeroOnHand);
    // Switches that the row was not given read as off.
    EXPECT_FALSE(s->exPortable || s->exBeyond || s->exHoliday || s->itemPF || s->supplyNoPrice);

    // The settings are one section's, but common::Prog is shared by the whole program, so applying
    // them replaces what the section before had set.
    charges::ApplySectionSwitches(*s);
    EXPECT_TRUE(common::Prog.SetupExStat);
    EXPECT_TRUE(common::Prog.SetupExER);
    EXPECT_TRUE(common::Prog.SetupItemReader);
    EXPECT_TRUE(common::Prog.SetupAllowZeroOnHand);
    EXPECT_FALSE(common::Prog.SetupExPortable);
}

TEST_F(MarkUpSettingsTest, ABadColumnOrAMissingRowChangesNothing)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}, {"ExStat", "1"}});
    // ExStat is "0" here on purpose. If a failed load applied part of its row, the switch that XR
    // turned on would go off and the check in the loop would catch it.
    rows::addMarkUpSetup(*db, "CT", {{"HolidayMarkUp", "NULL"}, {"ExStat", "0"}});
    rows::addMarkUpSetup(*db, "US", {{"CompanyMarkUp", "ten"}});
    rows::addMarkUpSetup(*db, "NU", {{"ExER", "maybe"}});
    charges::MarkUpState state;
    // A good load has to come first: it sets the switch whose survival is tested below.
    ASSERT_TRUE(charges::GetMarkUps(state, "XR"));
    ASSERT_TRUE(common::Prog.SetupExStat);

    // Each bad value is told once, by name; the section then has no
    // mark-ups in this opening.
    struct Case {
        const char *section, *told;
    };
    for (const Case &c :
         {Case{"CT",
               "The set-up of section CT holds \"\" as its holiday mark-up rate, which is not a number"},
          Case{"US", "The set-up of section US holds \"ten\" as its company mark-up, which is not a number"},
          Case{"NU", "The set-up of section NU holds \"maybe\" as its ExER, which is not a number"}}) {
        SCOPED_TRACE(c.section);
        // Answer queues the one message expected for this section. The first GetMarkUps uses it
        // up; the second must return empty without telling it again.
        dialogs.Answer(QString::fromLatin1(c.told));
        EXPECT_FALSE(charges::GetMarkUps(state, c.section));
        EXPECT_FALSE(charges::GetMarkUps(state, c.section));
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(common::Prog.SetupExStat); // the switches keep the last good load's
    }
    // Six failed loads give three messages, one for each section.
    EXPECT_EQ(dialogs.Messages().size(), 3u);
    // Read directly, a bad value still raises.
    EXPECT_THROW(charges::ReadMarkUpSettings("US"), platform::DbError);
    EXPECT_FALSE(charges::GetMarkUps(state, "MR")); // no set-up row
    EXPECT_TRUE(common::Prog.SetupExStat);
    // The cache answers a section without a row with a null pointer, so a caller has to check
    // before it reads a rate.
    EXPECT_EQ(state.cache.For("MR"), nullptr);
}

TEST_F(MarkUpSettingsTest, EachLoadEnablesTheBoxesWhoseRateIsNotZero)
{
    struct Case {
        const char *section, *statRate, *portableRate;
        bool stat, portable;
    };
    // The test is for not zero, rather than for more than zero: 0.01 and -1 both enable a box.
    const Case cases[] = {
        {"XR", "0", "5", false, true}, {"CT", "0.01", "0", true, false}, {"US", "-1", "0.5", true, true}};
    for (const Case &c : cases)
        rows::addMarkUpSetup(*db, c.section, {{"Markup", c.statRate}, {"PMarkUp", c.portableRate}});
    charges::MarkUpState state;
    // A section switch back and forth: a box follows each load.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case &c : cases) {
            SCOPED_TRACE(c.section);
            // On the second pass the sections have been loaded before, and the boxes must still be
            // worked out anew: XR follows US, which had STAT on, and has to come back with it off.
            const auto boxes = charges::GetMarkUps(state, c.section);
            ASSERT_TRUE(boxes);
            EXPECT_EQ(boxes->stat, c.stat);
            EXPECT_EQ(boxes->portable, c.portable);
            // The rows were given no ER or holiday rate, so these two boxes stay off throughout.
            EXPECT_FALSE(boxes->er);
            EXPECT_FALSE(boxes->holiday);
        }
}

TEST_F(MarkUpSettingsTest, EachSectionIsReadOncePerOpening)
{
    rows::addMarkUpSetup(*db, "XR", {{"Markup", "0.5"}});
    charges::MarkUpState state;
    EXPECT_EQ(state.cache.For("XR")->stat.rate, 0.5);
    // The row is changed behind the cache to tell a stored answer from a fresh read.
    exec("UPDATE RADIOLOGY..tbRadioSetup SET Markup = '0.7' WHERE Department = 'XR'");
    EXPECT_EQ(state.cache.For("XR")->stat.rate, 0.5);
    // The cache belongs to the MarkUpState, so a changed set-up is seen by the next opening, while
    // a window already open keeps pricing at 0.5.
    charges::MarkUpState nextOpening;
    EXPECT_EQ(nextOpening.cache.For("XR")->stat.rate, 0.7);
}

TEST_F(MarkUpSettingsTest, TheDepartmentsOptionIsKeptWhenItHasNone)
{
    rows::addMarkUpOption(*db, "XR", "15", "*");
    charges::MarkUpState state;
    charges::LoadMarkUpOption(state, "XR");
    EXPECT_EQ(state.option.markup, 15);
    EXPECT_EQ(state.option.op, "*");
    // CT has no option row, and the load leaves state.option alone instead of clearing it. After a
    // change of department the option may therefore still be the earlier one's.
    charges::LoadMarkUpOption(state, "CT");
    EXPECT_EQ(state.option.markup, 15);
    EXPECT_EQ(state.option.op, "*");
}

} // namespace
