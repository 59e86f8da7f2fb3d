// The radiologic reports menu: each button hands its report code to its
// launcher and shows it; the menu stays open behind.
#include "viewer_fixture.h"

#include "common/state.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmmammorep.h"
#include "reports/frmreport.h"
#include "reports/viewer_hooks.h"

using common::Prog;

// Runs the table of buttons against one menu left open. Six rows open a real launcher window that
// a script reads and cancels; the daily row is caught by a hook instead, so no daily window opens
// here.
TEST_F(ViewerTest, EachMenuButtonShowsItsLauncherWithItsCode)
{
    struct Case {
        const char *control, *caption, *code;
        bool daily;
    };
    const Case cases[] = {
        {"cmdZORPDailySummary", "Daily Summary", "DailySummaryPatientType", true},
        {"cmdPCensus", "Patient Census", "PATIENTCENSUS", false},
        {"Command15", "Pending Reader Report", "PENDINGRESULTS", false},
        {"Command16", "Statistical Report per User", "STATISTICALPERUSER", false},
        {"Command14", "Statistical Report (Per Modality)", "STATISTICALMODALITY", false},
        {"Command18", "Results / Readings", "RESULTSCLASSIFICATION", false},
        {"Command17", "Statistical Report (Pay && Charity)", "STATISTICALPAYCHARITY", false},
    };
    QString dailyCode;
    // The hook reads the code when it is called, so the test sees what the button had stored by
    // that moment, not what is there once the click has returned.
    reports::Hooks().showDailyReport = [&] { dailyCode = Prog.CurrentReportCode; };
    // What another command left in the launcher stays there.
    reports::frmDateRange::Default().RevID = QStringLiteral("CT");

    reports::frmMammoRep &menu = reports::frmMammoRep::Default();
    menu.Show(platform::vbModeless);
    EXPECT_EQ(menu.Caption(), "  Radiologic Reports");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        platform::CommandButton *button = menu.Button(QLatin1String(c.control));
        ASSERT_NE(button, nullptr);
        // The caption may break over two lines, so line feeds become blanks before comparing. A
        // doubled ampersand stays doubled, as the caption holds the escaped form.
        EXPECT_EQ(button->Caption().replace(QLatin1Char('\n'), QLatin1Char(' ')), c.caption);
        EXPECT_TRUE(button->FontBold());
        // Cleared for each row, so a code left by an earlier one cannot satisfy this one.
        dailyCode.clear();
        QString launcherCode;
        if (!c.daily)
            dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &w) {
                // Scripted before the click, since the launcher opens during it. Without the
                // Cancel the window would stay open.
                launcherCode = w.ReportCode;
                EXPECT_EQ(w.RevID, "CT");
                EXPECT_TRUE(menu.isVisible()); // behind the launcher
                ui::Click(w.cmdCancel);
            });
        ui::Click(button);
        EXPECT_EQ(c.daily ? dailyCode : launcherCode, c.code);
        if (c.daily) {
            EXPECT_EQ(Prog.CurrentReportCode, "DailySummaryPatientType");
        }
    }
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(menu.IsShownModal());
}

TEST_F(ViewerTest, PayAndCharityOpensALauncherThatProducesNothing)
{
    // Ok comes first and must leave the launcher usable, since Cancel is clicked on it next.
    dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &w) {
        ui::Click(w.cmdOk); // no viewer, no message
        ui::Click(w.cmdCancel);
    });
    reports::frmMammoRep &menu = reports::frmMammoRep::Default();
    menu.Show(platform::vbModeless);
    ui::Click(menu.Command17);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(prints + viewerPrints, 0);
}

TEST_F(ViewerTest, DailySummaryOpensTheDailyReportWindowOnItsCode)
{
    QString codeAtLoad;
    // The code is copied while the window is up, which shows it was set before the window
    // appeared.
    dialogs.OnShow<frmDaily>([&](frmDaily &daily) {
        codeAtLoad = Prog.CurrentReportCode;
        ui::Click(daily.cmdCancel);
    });
    reports::frmMammoRep &menu = reports::frmMammoRep::Default();
    menu.Show(platform::vbModeless);
    ui::Click(menu.cmdZORPDailySummary);
    EXPECT_EQ(codeAtLoad, "DailySummaryPatientType");
}
