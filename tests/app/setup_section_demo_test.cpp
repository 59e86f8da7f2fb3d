// The administrator changes a section's mark-up in the set-up window on the
// demo department, and the pricing of the next request follows.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "charges/markup_compute.h"
#include "charges/markup_settings.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "requests/frminpatient.h"
#include "requests/openers.h"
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

namespace {

TEST_F(SetupSectionDemoTest, TheStatMarkUpSavedForXRayPricesTheWardsStatRequest)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    // The emergency room's STAT X-ray as the request window prices it.
    auto rs =
        db->Execute(QStringLiteral("SELECT ItemID FROM STATION..tbNurseCommunicationFile WHERE RequestNum = "
                                   "'NR8001'"));
    ASSERT_FALSE(rs.Eof());
    const QString item = rs.Text(0);
    auto priced = [&] {
        QString price, amount;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            price = w.grdTable->TextMatrix(1, c.price);
            amount = w.grdTable->TextMatrix(1, c.amount);
            w.Unload();
        });
        requests::OpenInPatientForWardRequest({"100009", item, "Nurse", ""});
        return QStringList{price, amount};
    };
    const QStringList before = priced();
    ASSERT_EQ(before.value(0), "988.00");

    dialogs.OnShow<frmSetup>([&](frmSetup &w) {
        for (int i = 1; i <= 12; ++i)
            if (w.optDepartment(i)->isVisible() && w.optDepartment(i)->Caption() == "XR")
                ui::Click(w.optDepartment(i));
        w.SSTab1->SetTab(1);
        EXPECT_EQ(w.txtMarkupRate->Text(), "0.5");
        w.txtMarkupRate->SetText(QString());
        ui::Type(w.txtMarkupRate, "0.75");
        dialogs.Answer(QStringLiteral("Record has been successfully saved. Press OK to continue."));
        ui::Click(w.Command1);
        ui::Click(w.Command2);
    });
    ui::Click(main.mnuSetup);
    const QStringList after = priced();
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The line's amount takes the STAT mark-up at its new rate: a quarter of
    // the price more.
    EXPECT_EQ(after.value(0), "988.00");
    EXPECT_NEAR(after.value(1).toDouble() - before.value(1).toDouble(), 247.0, 0.001);
}

} // namespace
