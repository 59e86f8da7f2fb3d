// The report launcher as a clerk uses it: the period it opens with, the rows
// a report code shows, dates typed, Ok producing the report, and what is said
// when something is wrong.
#include "launcher_fixture.h"

#include "common/reports.h"
#include "common/state.h"
#include "reports/frmdaterange.h"

#include <QApplication>

using reports::frmDateRange;

namespace {

// Covers the date range launcher from load to close: the rows a report code brings up, the period
// it opens with, the checks on typed dates and the report Ok produces. The clock fixed by
// LauncherTest at 15 February 2028 makes the default period 02/01/2028 to 02/29/2028. useLauncher
// sets the code, and the search switch where wanted, before the window is shown, because the
// layout depends on them. Messages are queued with dialogs.Answer ahead of the action, and
// dialogs.Pending at the end tells whether they came.
class DateRangeLauncher : public LauncherTest {};

// What the window shows at load, as the user sees it.
struct Rows {
    // The order matters: the cases fill these by position. company and item each stand for a field
    // and its search button, checked together.
    bool company, patientTypes, item, grouping, exam, radiologist;
};

struct LayoutCase {
    const char *code;
    const char *client;
    bool searchSwitch;
    Rows shown;
};

// The control is shown and nothing it sits in cuts it off.
bool wholeInView(QWidget *control, QWidget *window)
{
    // isVisibleTo catches a hidden control or parent but not one cut off by the size of a
    // container, which the loop below tests.
    if (!control->isVisibleTo(window)) return false;
    QRect r = control->rect();
    // Moves the rectangle into the coordinates of one parent after another until window, which
    // must be an ancestor of control. A control 20 high placed at y 90 in a container 100 high
    // covers 90 to 109 while the container ends at 99, so it counts as cut off.
    for (QWidget *w = control; w != window; w = w->parentWidget()) {
        r.translate(w->pos());
        if (!w->parentWidget()->rect().contains(r)) return false;
    }
    return true;
}

} // namespace

TEST_F(DateRangeLauncher, TheCodeChoosesTheRowsShownAndThePeriodIsTheCurrentMonth)
{
    const LayoutCase cases[] = {
        {"PATIENTCENSUS", "", false, {false, false, false, false, false, false}},
        {"PROFFEES", "", false, {false, false, false, false, false, true}},
        {"proffees", "", false, {false, false, false, false, false, false}}, // exact match only
        {"RADLOGBOOK", "", true, {true, true, false, false, false, false}},
        {"RADLOGBOOK", "BEX", true, {true, true, false, false, true, false}},
        {"CENSUSPERITEM", "", true, {false, false, true, false, false, false}},
        {"CENSUSPERITEM", "", false, {false, false, false, false, false, false}},
        {"income", "", false, {false, false, false, true, false, false}},
        {"INCOME", "BEX", false, {false, false, false, false, true, false}},
        {"STATISTICALPERUSER", "", false, {false, false, false, false, false, false}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + c.client);
        // Set on each pass, empty ones included, so BEX from one case does not reach the next.
        common::Prog.ClientCode = QString::fromLatin1(c.client);
        useLauncher<frmDateRange>(
            QString::fromLatin1(c.code),
            [&](frmDateRange &w) {
                EXPECT_EQ(w.mskRange1->Text(), "02/01/2028");
                EXPECT_EQ(w.mskRange2->Text(), "02/29/2028");
                auto seen = [&](QWidget *control) { return wholeInView(control, &w); };
                EXPECT_EQ(seen(w.txtCompName), c.shown.company);
                EXPECT_EQ(seen(w.cmdSearchAccount), c.shown.company);
                EXPECT_EQ(seen(w.optPxType(0)), c.shown.patientTypes);
                EXPECT_EQ(seen(w.txtProcedure), c.shown.item);
                EXPECT_EQ(seen(w.cmdProcedure), c.shown.item);
                EXPECT_EQ(seen(w.chkSection), c.shown.grouping);
                EXPECT_EQ(seen(w.IncomeReport), c.shown.exam);
                EXPECT_EQ(seen(w.txtRadioID), c.shown.radiologist);
                EXPECT_FALSE(seen(w.pctPatientType));
                // The buttons are always within the window.
                EXPECT_TRUE(seen(w.cmdOk));
                EXPECT_TRUE(seen(w.cmdCancel));
            },
            [&](frmDateRange &w) { w.enableSearchingByCompany(c.searchSwitch); });
    }
}

TEST_F(DateRangeLauncher, OkOpensTheReportOfTheCodeWithTheDatesTypedAndStaysOpen)
{
    writeReport("PatientCensus.rpt");
    // The lower-case code still opens the census, unlike the row layout, where proffees does not
    // count as PROFFEES.
    useLauncher<frmDateRange>("patientcensus", [&](frmDateRange &w) {
        typeDate(w.mskRange1, "02032028");
        ui::Press(w.mskRange1, platform::vbKeyReturn); // Enter moves on, as Tab does
        ui::Flush();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(w.mskRange2.get()));
        typeDate(w.mskRange2, "02102028");
        ui::Click(w.cmdOk);
        ASSERT_EQ(reportsShown.size(), 1u);
        EXPECT_EQ(reportsShown[0].file, "PatientCensus.rpt");
        EXPECT_EQ(reportsShown[0].caption, "PATIENT CENSUS");
        EXPECT_EQ(reportsShown[0].parameters, QStringList({"02/03/2028", "02/10/2028", "Quillmere General",
                                                           "12 Alder Street", "PATIENT CENSUS", "XR"}));
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);

        // The window stayed open: the next period, the same day twice.
        ASSERT_TRUE(w.Visible());
        // The end is still 02/10/2028 from before, so both dates are equal, which the order check
        // must allow.
        typeDate(w.mskRange1, "02102028");
        ui::Click(w.cmdOk);
        ASSERT_EQ(reportsShown.size(), 2u);
        EXPECT_EQ(reportsShown[1].parameters.mid(0, 2), QStringList({"02/10/2028", "02/10/2028"}));
    });
    // A later showing starts again from the current month.
    useLauncher<frmDateRange>("PATIENTCENSUS",
                              [&](frmDateRange &w) { EXPECT_EQ(w.mskRange1->Text(), "02/01/2028"); });
}

TEST_F(DateRangeLauncher, ABadDateKeepsTheFocusAndReversedDatesOpenNothing)
{
    writeReport("PatientCensus.rpt");
    useLauncher<frmDateRange>("PATIENTCENSUS", [&](frmDateRange &w) {
        for (platform::MaskedEdit *box : {w.mskRange1.get(), w.mskRange2.get()}) {
            typeDate(box, "13452028");
            dialogs.Answer("Invalid date 13/45/2028.");
            ui::Press(box, platform::vbKeyTab);
            ui::Flush();
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(box));
            // A valid date goes back in before the loop moves on, as leaving this box with the bad
            // one would raise the message again.
            typeDate(box, box == w.mskRange1.get() ? "02012028" : "02292028");
        }
        // Ok checks the dates too, before it acts.
        w.mskRange2->SetText(QStringLiteral("02/30/2028"));
        dialogs.Answer("Invalid date 02/30/2028.");
        w.cmdOk->Click();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(w.mskRange2.get()));
        // Made valid before the other date is typed, because going to mskRange1 leaves this box
        // and would trigger its check.
        typeDate(w.mskRange2, "02102028");

        // 02/20 is after the ending 02/10, and both are valid dates, so the order check is the one
        // reached.
        typeDate(w.mskRange1, "02202028");
        dialogs.Answer("The ending date must be equal or greater than ending date.");
        ui::Click(w.cmdOk);
        EXPECT_TRUE(reportsShown.empty());
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(DateRangeLauncher, AMissingFileIsToldUnlessTheReportSaysNothingAndUnknownCodesOpenNothing)
{
    useLauncher<frmDateRange>("PATIENTCENSUS", [&](frmDateRange &w) {
        // No report file has been written at this point, so Ok finds nothing at the path named in
        // the message.
        dialogs.Answer("The file " + reportPath("PatientCensus.rpt") +
                       " does not exists. Please inform Technical Support.");
        ui::Click(w.cmdOk);
        EXPECT_TRUE(w.Visible());
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].title, common::VersionedTitle());
        EXPECT_EQ(dialogs.Messages()[0].icon, platform::MsgIcon::Critical);
    });
    // A copy only under "customised" counts as missing for the launcher.
    writeReport("customised/RadCardioLogbook.rpt");
    // No answers are queued: Ok has to pass these three over in silence and set the pointer back.
    for (const char *code : {"CARDIOLOGBOOK", "NOSUCHREPORT", "STATISTICALPAYCHARITY"})
        useLauncher<frmDateRange>(QString::fromLatin1(code), [&](frmDateRange &w) {
            ui::Click(w.cmdOk);
            EXPECT_EQ(w.MousePointer(), platform::vbDefault);
        });
    EXPECT_TRUE(reportsShown.empty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(DateRangeLauncher, WhatACallerSetsOutlivesTheWindowButTheSearchSwitch)
{
    // The remark is added to, not replaced: closing appends its own text after the log-in text on
    // this row.
    exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, Remarks, LogOutDate) VALUES "
         "(1, 'E001', 'Log in; ', NULL)");
    // The same default window that useLauncher shows, so fields set here are in place at the
    // showing and can be read after it closes.
    frmDateRange &w = frmDateRange::Default();
    w.RevID = QStringLiteral("CT");
    w.PatientType = QStringLiteral("I");
    w.ReportSubCode = QStringLiteral("SUB1");
    useLauncher<frmDateRange>(
        "RADLOGBOOK", [&](frmDateRange &shown) { EXPECT_TRUE(wholeInView(shown.txtCompName, &shown)); },
        [](frmDateRange &l) { l.enableSearchingByExams(true); });
    // The switch is cleared when the window closes, so a caller has to set it before each showing
    // that needs it.
    EXPECT_FALSE(w.SearchSwitch());
    // Closing the launcher is noted on the user's log-in row.
    EXPECT_EQ(scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = 1"),
              "Log in; Exit Verification of Result; ");
    EXPECT_EQ(w.RevID, "CT");
    EXPECT_EQ(w.PatientType, "I");
    EXPECT_EQ(w.ReportSubCode, "SUB1");
    // The next showing of the same code without the switch has no company row.
    useLauncher<frmDateRange>(
        "RADLOGBOOK", [&](frmDateRange &shown) { EXPECT_FALSE(wholeInView(shown.txtCompName, &shown)); });
}
