// The procedure report launcher and the doctor fee report launcher, as the
// clerk uses them.
#include "launcher_fixture.h"

#include "platform/settings/settings.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangeprocedure.h"
#include "reports/frmdaterangewithid.h"

#include <QApplication>

using reports::frmDateRangeProcedure;
using reports::frmDateRangeWithID;

namespace {

// Runs the two smaller launchers through Ok, Cancel and their date checks, and checks the file,
// caption and values of the report that opens. Both are shown by useLauncher, which sets the
// report code first and runs the clerk's part while the window is modal. Expected messages are
// queued with dialogs.Answer before the action that raises them, and the recorder in the base
// class appends to reportsShown, which the loops clear between passes.
class SmallLaunchers : public LauncherTest {};

struct ProcedureCase {
    const char *code;
    const char *group;
    const char *file;
    // Compared as a whole list, so order and count matter: the report files declare twelve fields,
    // and those the launcher leaves unset are not recorded.
    QStringList values;
    const char *caption;
};

} // namespace

TEST_F(SmallLaunchers, TheProcedureReportsTakeThePeriodAndTheGroupChosen)
{
    writeReport("RadOncoReport.rpt");
    writeReport("RadOncoReportStatistical.rpt");
    // The first two codes share one file and differ in the last value, True or False; the
    // lower-case code shows that case does not matter here.
    const ProcedureCase cases[] = {
        {"RADONCOREPORT",
         "All Procedures",
         "RadOncoReport.rpt",
         {"02/03/2028", "02/29/2028", "All Procedures", "True"},
         "PROCEDURE REPORT"},
        {"radoncoreport_out",
         "CT Simulation",
         "RadOncoReport.rpt",
         {"02/03/2028", "02/29/2028", "CT Simulation", "False"},
         "PROCEDURE REPORT"},
        {"RADONCOREPORTSTATISTICAL",
         "IMRT Immobilization Devices",
         "RadOncoReportStatistical.rpt",
         {"Quillmere General", "12 Alder Street", "", "02/03/2028", "02/29/2028",
          "IMRT Immobilization Devices"},
         "STATISTICAL REPORT"},
    };
    for (const ProcedureCase &c : cases) {
        SCOPED_TRACE(c.code);
        reportsShown.clear();
        useLauncher<frmDateRangeProcedure>(QString::fromLatin1(c.code), [&](frmDateRangeProcedure &w) {
            EXPECT_EQ(w.Caption(), "Procedure Report");
            // Still seven on the second and third pass, so a later showing must not add the groups
            // again.
            EXPECT_EQ(w.cmbSearch->ListCount(), 7);
            EXPECT_EQ(w.cmbSearch->Text(), "All Procedures");
            typeDate(w.mskRange1, "02032028");
            ui::Choose(w.cmbSearch, QString::fromLatin1(c.group));
            ui::Click(w.cmdOk);
            ASSERT_EQ(reportsShown.size(), 1u);
            EXPECT_EQ(reportsShown[0].file, c.file);
            EXPECT_EQ(reportsShown[0].parameters, c.values);
            EXPECT_EQ(reportsShown[0].caption, c.caption);
            EXPECT_TRUE(reportsShown[0].exportButton);
            EXPECT_TRUE(w.Visible());
        });
    }
}

TEST_F(SmallLaunchers, TheDoctorFeeReportTakesTheCodeAsTyped)
{
    writeReport("ProcedureReportPF.rpt");
    for (const char *typed : {"D071", ""}) {
        reportsShown.clear();
        useLauncher<frmDateRangeWithID>("doctorpf", [&](frmDateRangeWithID &w) {
            EXPECT_EQ(w.Caption(), "Doctor PF Report");
            // On the second pass nothing is typed, so the empty value expected below also needs
            // D071 from the first pass to be gone.
            ui::Type(w.txtDoctorID, QString::fromLatin1(typed));
            typeDate(w.mskRange2, "02152028");
            ui::Press(w.mskRange2, platform::vbKeyReturn); // Enter moves on here too
            ui::Flush();
            EXPECT_NE(QApplication::focusWidget(), ui::KeyTarget(w.mskRange2));
            ui::Click(w.cmdOk);
            ASSERT_EQ(reportsShown.size(), 1u);
            EXPECT_EQ(reportsShown[0].file, "ProcedureReportPF.rpt");
            EXPECT_EQ(reportsShown[0].caption, "Doctor's Professional Fee");
            EXPECT_EQ(reportsShown[0].parameters,
                      QStringList({"02/01/2028", "02/15/2028", QString::fromLatin1(typed)}));
        });
    }
}

TEST_F(SmallLaunchers, BadDatesMissingFilesAndOtherCodes)
{
    // Only the beginning date is checked as the clerk leaves it; Ok checks both.
    useLauncher<frmDateRangeWithID>("DOCTORPF", [&](frmDateRangeWithID &w) {
        // No answer is queued for leaving this box, so the bad ending date has to stay unmentioned
        // until Ok.
        typeDate(w.mskRange2, "02452028");
        ui::Press(w.mskRange2, platform::vbKeyTab);
        ui::Flush();
        dialogs.Answer("Invalid date 02/45/2028.");
        ui::Click(w.cmdOk);
        // January 31 is a valid date but falls before the beginning date still in place,
        // 02/01/2028, so Ok goes on to the order check.
        typeDate(w.mskRange2, "01312028");
        dialogs.Answer("The ending date must be equal or greater than ending date.");
        ui::Click(w.cmdOk);
        typeDate(w.mskRange2, "02292028");
        dialogs.Answer("The file " + reportPath("ProcedureReportPF.rpt") +
                       " does not exists. Please inform Technical Support.");
        ui::Click(w.cmdOk);
        // The code is changed with the window open and no answer is queued: an unknown code must
        // open nothing, say nothing and restore the pointer.
        w.ReportCode = QStringLiteral("SOMETHINGELSE");
        ui::Click(w.cmdOk);
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);
    });
    useLauncher<frmDateRangeProcedure>("RADONCOREPORT", [&](frmDateRangeProcedure &w) {
        typeDate(w.mskRange1, "13452028");
        dialogs.Answer("Invalid date 13/45/2028.");
        ui::Press(w.mskRange1, platform::vbKeyTab);
        ui::Flush();
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.mskRange1));
        // Cancel leaves without a word about the date.
        ui::Click(w.cmdCancel);
        // Already unloaded here, so useLauncher skips its own click on Cancel.
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_TRUE(reportsShown.empty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(SmallLaunchers, EachLauncherTakesTheUsersColoursWhenTheSectionWantsThem)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    // Three different values, so a colour read under the wrong name shows up.
    platform::SaveSetting("KestraColor", "FormColor", "BackColor", "255");
    platform::SaveSetting("KestraColor", "FormColor", "BandColor", "65280");
    platform::SaveSetting("KestraColor", "FormColor", "OtherColor", "16711680");
    // Takes the common ReportLauncher base, so one check serves the three window classes.
    auto colours = [](reports::ReportLauncher &w) {
        EXPECT_EQ(w.BackColor(), 255);
        EXPECT_EQ(w.Shape2->FillColor, 65280);
        EXPECT_EQ(w.Label6->ForeColor(), 16711680);
    };
    common::Prog.SetupColorScheme = true;
    useLauncher<reports::frmDateRange>("PATIENTCENSUS", [&](reports::frmDateRange &w) { colours(w); });
    useLauncher<frmDateRangeProcedure>("RADONCOREPORT", [&](frmDateRangeProcedure &w) { colours(w); });
    useLauncher<frmDateRangeWithID>("DOCTORPF", [&](frmDateRangeWithID &w) { colours(w); });
    // The stored colours stay in place, so what changes below comes from the switch alone.
    common::Prog.SetupColorScheme = false;
    useLauncher<frmDateRangeWithID>("DOCTORPF",
                                    [&](frmDateRangeWithID &w) { EXPECT_NE(w.BackColor(), 255); });
}
