// The main window's commands that open the report launchers: "Doctor PF
// Report", and the old reports of the menu nothing shows, each handing its
// code as it stands.
#include "startup_fixture.h"

#include "app/frmdeletepassword.h"
#include "common/state.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangewithid.h"

using reports::frmDateRange;
using reports::frmDateRangeWithID;

// Each launcher's handler closes the window at once; what counts is the report code it held when
// shown.
TEST_F(StartupTest, TheReportMenusOpenTheLaunchersWithTheirCodes)
{
    // Written before start(), so that the setting is in place when the main window comes up.
    exec("UPDATE RADIOLOGY..tbrissettings SET SettingValue = '1' WHERE SettingID = 39");
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    QString seenCode;
    dialogs.OnShow<frmDateRangeWithID>([&](frmDateRangeWithID &w) {
        seenCode = w.ReportCode;
        ui::PressQt(w.mskRange1, Qt::Key_Escape); // Esc closes a launcher
    });
    ui::Click(main.DoctorPFReport);
    EXPECT_EQ(seenCode, "DOCTORPF");

    // The old reports: the menu stays hidden; its items still work.
    EXPECT_FALSE(main.mnuOptions->Visible());
    // Each item with the exact code it must hand over. The comparison is case-sensitive, so the
    // mix of upper and lower case matters.
    const std::pair<platform::Menu *, const char *> items[] = {
        {main.mnuReportAudit, "auditzorp"},
        {main.mnuReportIncome, "incomezorp"},
        {main.mnuProfessional, "professional"},
        {main.mnuGrossIncome, "GROSSINCOME"},
        {main.mnuDailySummaryOPD, "DAILYSUMMARY_OPD"},
        {main.mnuReportStat, "statzorp"},
        {main.mnuReportStatDoctor, "statdoczorp"},
        {main.mnuUnPF, "UNPROFFEES"},
        {main.mnuReportDoctorContribution, "doctorcontribution"},
        {main.mnuDiagnostic, "DIAGNOSTICLOG"},
    };
    // Registered once for all ten items. Every code differs from the one before, so a launcher
    // that failed to show would leave the old code in seenCode and fail the check.
    dialogs.OnShow<frmDateRange>([&](frmDateRange &w) {
        seenCode = w.ReportCode;
        ui::Click(w.cmdCancel);
    });
    for (const auto &[menu, code] : items) {
        menu->Click();
        EXPECT_EQ(seenCode, code);
        EXPECT_EQ(frmDateRange::Default().ReportCode, code); // kept until a caller sets another
    }
}

// Goes through the identification three times: accepted, refused for the password, refused for the
// right. The launcher's code must be empty after the first and at the end.
TEST_F(StartupTest, ProfessionalFeesAskWhoIsThereAndForgetTheCodeAfterwards)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    auto identify = [&](const char *password) {
        // The password is captured by value, as the handler runs only when the window is shown,
        // after identify() has returned.
        dialogs.OnShow<frmDeletePassword>([password](frmDeletePassword &check) {
            EXPECT_EQ(check.lblRemarks->Caption(), "User Login Information needed.");
            ui::Type(check.txtUserid, "1001");
            ui::Type(check.txtPassword, QString::fromLatin1(password));
            ui::Click(check.cmdEnter);
            // If the window is still loaded after Enter, it is unloaded here so that the menu
            // command can go on.
            if (check.IsLoaded()) check.Unload();
        });
    };

    // The right is switched directly in the shared state, so the same user can be tried with it
    // and without it.
    common::Prog.RightRequestEntry = true;
    QString seenCode;
    identify("admin");
    // Two windows follow from one click, the identification and then the launcher, so both
    // handlers are set beforehand.
    dialogs.OnShow<frmDateRange>([&](frmDateRange &w) {
        seenCode = w.ReportCode;
        EXPECT_TRUE(w.txtRadioID->isVisibleTo(&w));
        ui::Click(w.cmdCancel);
    });
    main.mnuDailyProfFees->Click();
    EXPECT_EQ(seenCode, "PROFFEES");
    // Unlike the reports of the other test, whose code stays in the launcher after closing.
    EXPECT_EQ(frmDateRange::Default().ReportCode, "");

    // A wrong password, or a user without the right: refused, code forgotten.
    identify("wrong");
    // A wrong password brings two messages, its own and then the refusal; the right password
    // without the right brings only the refusal.
    dialogs.Answer("User Name or Password may not be valid!");
    dialogs.Answer("Insufficient User Rights.");
    main.mnuDailyProfFees->Click();
    common::Prog.RightRequestEntry = false;
    identify("admin");
    dialogs.Answer("Insufficient User Rights.");
    main.mnuDailyProfFees->Click();
    EXPECT_EQ(frmDateRange::Default().ReportCode, "");
    EXPECT_EQ(dialogs.Pending(), 0u);
}
