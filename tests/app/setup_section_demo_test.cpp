// The administrator changes a section's mark-up in the set-up window on the
// demo department, and the pricing of the next request follows.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "charges/markup_compute.h"
#include "charges/markup_settings.h"
#include "common/state.h"
#include "setup/frmsetup.h"
#include "support/ui.h"

namespace {

class SetupSectionDemoTest : public StartupTest {};

// The STAT mark-up of one CT exam line priced 1,500, one unit, out-patient.
std::optional<double> statMarkUp()
{
    const auto settings = charges::ReadMarkUpSettings(QStringLiteral("CT"));
    if (!settings) return std::nullopt;
    return charges::ComputeMarkUp(charges::MarkUpKind::Stat, settings->stat,
                                  charges::LineAmounts(QStringLiteral("1500"), QStringLiteral("1")), true);
}

TEST_F(SetupSectionDemoTest, AMarkUpChangedInTheSetUpWindowPricesTheNextRequest)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    // CT adds 1,000 for a STAT line.
    ASSERT_EQ(statMarkUp(), 1000.0);

    bool shown = false;
    dialogs.OnShow<frmSetup>([&](frmSetup &w) {
        shown = true;
        EXPECT_EQ(w.Caption(), "Settings");
        for (int i = 1; i <= 12; ++i)
            if (w.optDepartment(i)->isVisible() && w.optDepartment(i)->Caption() == "CT")
                ui::Click(w.optDepartment(i));
        ASSERT_TRUE(w.SSTab1->isVisible());
        w.SSTab1->SetTab(1);
        EXPECT_EQ(w.txtMarkupRate->Text(), "1000");
        w.txtMarkupRate->SetText(QString());
        ui::Type(w.txtMarkupRate, "0.25");
        w.txtStatOperator->SetText(QString());
        ui::Type(w.txtStatOperator, "*");
        dialogs.Answer(QStringLiteral("Record has been successfully saved. Press OK to continue."));
        ui::Click(w.Command1);
        ui::Click(w.Command2);
    });
    ui::Press(main.cmdExit, platform::vbKeyF12); // "Radiology Setup"
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The picked modality stays the program's section.
    EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
    // A STAT line of 1,500 now costs a quarter more.
    EXPECT_EQ(statMarkUp(), 375.0);
}

} // namespace
