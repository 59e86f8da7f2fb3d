// The set-up row of the current section.

#include "support/program_fixture.h"

#include "common/section_setup.h"

using common::Prog;

namespace {

// Rows are written with setupRow, a loader is run, and the result is read from the Setup fields in
// Prog. The shared loader LoadSectionSetup and the startup loader do not fill the same fields, and
// several tests rest on that difference.
class SetupTest : public ProgramTest {
protected:
    // A complete row; `extra` overrides columns ("Bonzi = '1', ...").
    void setupRow(const QString &department, const QString &extra = {})
    {
        exec(QString(
                 "INSERT INTO RADIOLOGY..tbRadioSetup (Department, ResultEdit, company, CompanyMarkUp, "
                 "Markup, "
                 "CashBasis, HMOFileNum, PACSProvider) VALUES ('%1', '2', '4', '10', '5', '1', 'H-', 'URL')")
                 .arg(department));
        // Overrides go in a second statement because a column already listed in the INSERT, such
        // as ResultEdit, could not be named there twice.
        if (!extra.isEmpty())
            exec(QString("UPDATE RADIOLOGY..tbRadioSetup SET %1 WHERE Department = '%2'")
                     .arg(extra, department));
    }
};

TEST_F(SetupTest, SharedLoadCopiesSwitchesTextsAndNumbers)
{
    // The switches are written in several forms on purpose: '1', 'True', '2' and a plain 1 must
    // all read as on.
    setupRow("XR",
             "Bonzi = '1', UnifiedSections = 'True', LoginID = '2', SeparateRFCS = 1, AllowICURate = '1'");
    int hookCalls = 0;
    common::SetSectionSetupLoadedHook([&] { ++hookCalls; });
    StoredProcs::LoadSectionSetup("XR");
    // The hook holds a reference to the local counter, so it has to be removed before the test
    // returns.
    common::SetSectionSetupLoadedHook({});

    EXPECT_TRUE(Prog.SetupBonzi);
    EXPECT_TRUE(Prog.SetupUnifiedSections);
    EXPECT_TRUE(Prog.SetupLoginID);
    EXPECT_TRUE(Prog.SetupSeparateRFCS);
    EXPECT_TRUE(Prog.SetupAllowICURate);
    EXPECT_FALSE(Prog.SetupMerlin);
    EXPECT_EQ(Prog.SetupResultEdit, 2);
    EXPECT_EQ(Prog.SetupHMOFileNum, "H-");
    EXPECT_EQ(Prog.SetupPACSProvider, "URL");
    EXPECT_EQ(Prog.SetupCompanyRateMode, "4");
    EXPECT_EQ(Prog.SetupCashFileNum, ""); // Null text
    EXPECT_TRUE(Prog.SectionSetupReady);
    EXPECT_EQ(hookCalls, 1);
}

// The two columns disagree in both cases and the result follows ZeroSupply: 0 with 1 gives true, 1
// with 0 gives false.
TEST_F(SetupTest, ZeroSupplyDecidesTheZeroPriceSwitch)
{
    struct Case {
        const char *supplyNoPrice, *zeroSupply;
        bool expected;
    } cases[] = {{"0", "1", true}, {"1", "0", false}};
    for (const Case &c : cases) {
        // The previous case's row is removed so that XR has a single row to load.
        exec("DELETE FROM RADIOLOGY..tbRadioSetup");
        setupRow("XR", QString("SupplyNoPrice = '%1', ZeroSupply = '%2'").arg(c.supplyNoPrice, c.zeroSupply));
        StoredProcs::LoadSectionSetup("XR");
        EXPECT_EQ(Prog.SetupSupplyNoPrice, c.expected) << c.supplyNoPrice << c.zeroSupply;
    }
}

TEST_F(SetupTest, EmptyPacsIsOffInBothLoaders)
{
    setupRow("XR", "Pacs = ''");
    // The switch starts on, so finding it off proves that the loader wrote it and did not just
    // skip the empty text.
    Prog.SetupPacs = true;
    StoredProcs::LoadSectionSetup("XR");
    EXPECT_FALSE(Prog.SetupPacs);

    Prog.SetupPacs = true;
    Prog.CurrentRevenueID = "XR";
    EXPECT_EQ(common::LoadStartupSectionSetup(), common::SetupRowOutcome::Loaded);
    EXPECT_FALSE(Prog.SetupPacs);
}

// A NULL switch makes the load throw, unlike the empty Pacs text, which reads as off. All values
// must be read before the first is stored, or the fields would mix two sections.
TEST_F(SetupTest, EmptySwitchFailsWithoutChangingAnySwitch)
{
    setupRow("XR", "Bonzi = '1', Merlin = '1', Film = '1'");
    setupRow("CT", "Bonzi = '0', Merlin = NULL, Film = '0'");
    StoredProcs::LoadSectionSetup("XR");
    // The flag was raised by XR's load. It is lowered by hand to show that a failed load does not
    // raise it again.
    Prog.SectionSetupReady = false;

    EXPECT_THROW(StoredProcs::LoadSectionSetup("CT"), platform::DbError);
    // Not half of one section and half of the other: still XR's switches.
    EXPECT_TRUE(Prog.SetupBonzi);
    // CT differs from XR in Bonzi and Film as well, so a partial copy would show on either of
    // them.
    EXPECT_TRUE(Prog.SetupMerlin);
    EXPECT_TRUE(Prog.SetupFilm);
    EXPECT_FALSE(Prog.SectionSetupReady);

    // Merlin is now valid, which leaves the non-numeric ResultEdit as the only reason to throw.
    exec("UPDATE RADIOLOGY..tbRadioSetup SET Merlin = '0', ResultEdit = 'x' WHERE Department = 'CT'");
    EXPECT_THROW(StoredProcs::LoadSectionSetup("CT"), platform::DbError);
    EXPECT_TRUE(Prog.SetupBonzi);
}

// Without a row the values of the section loaded before stay, except for the company rule: XR's
// mode 4 and mark-up 10 are replaced by 3 and 0.
TEST_F(SetupTest, SectionWithoutRowKeepsSwitchesButForcesCompanyRule)
{
    setupRow("XR", "Bonzi = '1'");
    StoredProcs::LoadSectionSetup("XR");
    StoredProcs::LoadSectionSetup("ZZ");
    EXPECT_TRUE(Prog.SetupBonzi);
    EXPECT_EQ(Prog.SetupHMOFileNum, "H-");
    EXPECT_EQ(Prog.SetupCompanyRateMode, "3");
    EXPECT_EQ(Prog.SetupCompanyMarkUp, "0");
}

// The startup loader leaves some columns alone: the row has AllowICURate and SchedPerExam on and
// company 4, yet those fields stay off or empty and the ready flag stays down. It also reads
// tbRadioOptions, where a NULL counts as off and does not throw.
TEST_F(SetupTest, StartupLoadSkipsSharedOnlyColumnsAndReadsOptions)
{
    setupRow("XR", "AllowICURate = '1', SchedPerExam = 1, Bonzi = '1'");
    exec("INSERT INTO RADIOLOGY..tbRadioOptions (RevenueID, DischargeNotice, EnableRadioPF) VALUES ('XR', 1, "
         "NULL)");
    Prog.CurrentRevenueID = "XR";
    EXPECT_EQ(common::LoadStartupSectionSetup(), common::SetupRowOutcome::Loaded);
    EXPECT_TRUE(Prog.SetupBonzi);
    EXPECT_FALSE(Prog.SetupAllowICURate);
    EXPECT_FALSE(Prog.SetupSchedPerExam);
    EXPECT_EQ(Prog.SetupCompanyRateMode, "");
    EXPECT_TRUE(Prog.SetupDischargeNotice);
    EXPECT_FALSE(Prog.SetupEnableRadioPF);
    EXPECT_FALSE(Prog.SectionSetupReady);

    // Switching later never touches the section options.
    setupRow("CT");
    // CT's option is on, so the field would change if the shared loader read the options table.
    exec("INSERT INTO RADIOLOGY..tbRadioOptions (RevenueID, EnableRadioPF) VALUES ('CT', 1)");
    StoredProcs::LoadSectionSetup("CT");
    EXPECT_FALSE(Prog.SetupEnableRadioPF);

    Prog.CurrentRevenueID = "ZZ";
    EXPECT_EQ(common::LoadStartupSectionSetup(), common::SetupRowOutcome::NoRow);
}

TEST_F(SetupTest, StartupWithoutRowOffersTheSetupWindowOnlyToThoseAllowed)
{
    Prog.CurrentRevenueID = "ZZ";
    const QString missing =
        "Please contact IT department.\nSettings for Revenue Code {ZZ} has not yet been set.";
    // The default user gets two messages, the missing row and then the refusal, and the window
    // callback must not run.
    dialogs.Answer(missing).Answer("System Settings Access Denied.");
    int shown = 0;
    EXPECT_FALSE(common::LoadSectionSetupAtStartup([&] { ++shown; }));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(dialogs.Messages()[0].text, missing);
    EXPECT_EQ(dialogs.Messages()[1].icon, platform::MsgIcon::Critical);

    // The session made with true as its last argument is the one allowed to open the settings, so
    // only the first message is expected.
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, "E001", true));
    dialogs.Answer(missing);
    // The callback only counts and adds no row, so the result is true because the window was
    // offered, not because a row was found.
    EXPECT_TRUE(common::LoadSectionSetupAtStartup([&] { ++shown; }));
    EXPECT_EQ(shown, 1);

    setupRow("ZZ");
    EXPECT_TRUE(common::LoadSectionSetupAtStartup([&] { ++shown; })); // no message, no window
    EXPECT_EQ(shown, 1);
}

// Only the cash basis falls back: for ZZ it becomes 2, while the mark-up keeps the 5 loaded for
// XR.
TEST_F(SetupTest, MarkupBasisDefaultsToTwoWithoutRow)
{
    setupRow("XR");
    StoredProcs::LoadSectionMarkupBasis("XR");
    EXPECT_EQ(Prog.SetupMarkup, "5");
    EXPECT_EQ(Prog.SetupCashBasis, "1");
    StoredProcs::LoadSectionMarkupBasis("ZZ");
    EXPECT_EQ(Prog.SetupMarkup, "5");
    EXPECT_EQ(Prog.SetupCashBasis, "2");
}

} // namespace
