// The report viewer window as its openers and users drive it: modal and
// modeless showing, the missing-file message of the report windows.
#include "viewer_fixture.h"

#include "platform/report/report_window.h"
#include "reports/frmreport.h"

#include "support/ui.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// The smallest report that still has a parameter: its one header field joins "Section " to the
// value given, so the value XR makes "Section XR". The tests below write it to disk under
// whichever file name they need.
const char *oneParameter = R"(parameter Section text
section report-header height=10
  field w=100 = "Section " & {?Section}
)";

} // namespace

TEST_F(ViewerTest, AViewerShownModelessOutlivesItsOpenerAndReleasesItsReport)
{
    write(QStringLiteral("Reports/Ledger.rpt"), oneParameter);
    ModFunc::LoadReport(requested(QStringLiteral("Ledger.rpt")), QStringLiteral("RADIOLOGY"),
                        {QStringLiteral("XR")});
    ASSERT_NE(common::CurrentReport(), nullptr);
    QPointer<reports::frmReport> shown;
    {
        // The inner block destroys `window` before anything is checked, so a viewer found
        // afterwards cannot depend on its opener. Open only receives a reference to the current
        // report; it is ShowModeless that takes it over, through TakeCurrentReport, which is why
        // CurrentReport is null after the block.
        auto window = platform::NewReportWindow();
        window->Open(*common::CurrentReport(), {QStringLiteral("Patient Ledger"), QString(), false});
        window->ShowModeless(common::TakeCurrentReport());
    } // the opener is gone
    EXPECT_EQ(common::CurrentReport(), nullptr);
    // With the opener gone, the viewer can be reached only through the list of loaded forms. It is
    // held in a QPointer, which becomes null when the form is deleted, so the last check tells a
    // deleted form from one merely hidden.
    for (platform::Form *f : platform::LoadedForms())
        if (auto *viewer = dynamic_cast<reports::frmReport *>(f)) shown = viewer;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->IsShownModal());
    EXPECT_EQ(shown->Caption(), "Patient Ledger");
    platform::Report *report = shown->crvReport->reportSource();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ParameterFields(1).Value().toString(), "XR");

    // The user prints it later, and closes it.
    ui::Click(shown->cmdPrint);
    EXPECT_EQ(viewerPrints, 1);
    ui::Click(shown->cmdClose);
    ui::Flush();
    EXPECT_FALSE(shown);
}

TEST_F(ViewerTest, AModelessViewerKeepsOnlyTheReportItShows)
{
    write(QStringLiteral("Reports/Ledger.rpt"), oneParameter);
    ModFunc::LoadReport(requested(QStringLiteral("Ledger.rpt")), QStringLiteral("RADIOLOGY"), {});
    // A second report opened from the same file is still another object, so the refusal below
    // turns on which report is handed over and not on its contents.
    auto other = platform::ReportEngine().OpenReport(program.filePath(QStringLiteral("Reports/Ledger.rpt")));
    auto window = platform::NewReportWindow();
    window->Open(*common::CurrentReport(), {QStringLiteral("Ledger"), QString(), false});
    EXPECT_THROW(window->ShowModeless(std::move(other)), platform::ReportError);
    EXPECT_THROW(window->ShowModeless(nullptr), platform::ReportError);
    // Neither refusal may use the window up: the same window must still accept the report it was
    // opened on.
    window->ShowModeless(common::TakeCurrentReport());
}

TEST_F(ViewerTest, AMissingStandardFileIsToldUnderTheVersionedTitle)
{
    const QString path = requested(QStringLiteral("BorrowedFilms.rpt"));
    dialogs.Answer(QStringLiteral("The file ") + path +
                   QStringLiteral(" does not exists. Please inform Technical Support."));
    EXPECT_FALSE(common::ReportFileThere(path));
    const platform::Message &told = dialogs.Messages().back();
    EXPECT_EQ(told.title, common::VersionedTitle());
    EXPECT_EQ(told.icon, platform::MsgIcon::Critical);
    // The pattern is anchored at both ends, so the title must finish with exactly two numbers: an
    // ending of 4.12 passes, while 4 or 4.1.2 fails.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ruzivodaru Rozadev Azariz \\d+\\.\\d+$"))
                    .match(common::VersionedTitle())
                    .hasMatch());

    // A customised copy alone does not count; the standard file does.
    write(QStringLiteral("Reports/customised/BorrowedFilms.rpt"), oneParameter);
    dialogs.Answer(QStringLiteral("does not exists"));
    EXPECT_FALSE(common::ReportFileThere(path));
    write(QStringLiteral("Reports/BorrowedFilms.rpt"), oneParameter);
    EXPECT_TRUE(common::ReportFileThere(path));
}
