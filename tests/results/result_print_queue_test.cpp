// Verify and print (F4) of the drafted 8200002 on the workstation's printer,
// a queue of a real print service (a CUPS scheduler of the test's own): the
// preview's Print (the composed pages, and the staged result), the report
// window's Print through the print dialog, and the result report printed
// straight from the report engine. A queue that refuses jobs, the printer
// removed after it was chosen, or the print service stopped: the
// radiologist is told in words naming the printer, no page comes out, and
// the result is neither released nor logged as released. A queue that
// takes the job, or a stopped one that holds it, releases the result where
// the print releases it.

#include "result_entry_fixture.h"

#include "app/hooks.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "platform/printer/printer.h"
#include "reports/frmreport.h"
#include "resultprint/frmpreview.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/ui.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

using common::Prog;
using namespace platform;
using resultprint::frmPreview;

namespace {

const QString Ward = QStringLiteral("XR-Ward-3");

// What the radiologist reads, written out.
const QString Refused = "The printer XR-Ward-3 does not accept print jobs now (out of toner): nothing was "
                        "printed. Print on another printer, or have this one put back in service and print "
                        "again.";
const QString Removed = "The printer XR-Ward-3 is no longer set up on this workstation: nothing was printed. "
                        "Choose another printer and print again.";
const QString NoService = "The print service that serves the printer XR-Ward-3 does not answer (it is not "
                          "running, or cannot be reached): nothing was printed. Have the print service "
                          "started, then print again.";
// The default printer cannot even be named without the service.
const QString NoServiceNoPrinter =
    "The print service of this workstation does not answer (it is not running, or cannot be reached), so no "
    "printer can be found: nothing was printed. Have the print service started, then print again.";

class ResultQueueTest : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        // A service of its own for each case.
        cups.reset();
        cups = std::make_unique<PrintService>();
        ASSERT_TRUE(cups->Running());
        cups->AddPrinter(Ward, /*makeDefault=*/true);
        app::InstallProgramHooks(); // the report window among them
        // The workstation's own printer: the default one, as the program
        // finds it, and the printer object's choice.
        Report::SetPrinterFactory({});
        ASSERT_TRUE(SelectPrinter(Ward));
    }
    void TearDown() override
    {
        SelectPrinter(QStringLiteral("Print to PDF"));
        ResultEntryTest::TearDown();
    }
    QString logs(const QString &like)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE ") +
                      SqlLiteral(like));
    }
    QString released(const QString &request)
    {
        return scalar(
            QStringLiteral("SELECT ISNULL(isReleased,'') FROM RADIOLOGY..tbXRResult WHERE RequestNum = ") +
            SqlLiteral(request));
    }

    std::unique_ptr<PrintService> cups;
};

enum class Path { Preview, StagedPreview, ReportWindow, Engine, Formatted, Component };

TEST_F(ResultQueueTest, AResultTheQueueDidNotTakeIsToldNamingThePrinterAndNotReleased)
{
    enum class Queue { Takes, Stopped, Refuses, Removed, NoService };
    const struct {
        const char *what;
        Path path;
        Queue queue;
        QString told;  // "" when nothing is told
        bool releases; // the print releases the result when the job is taken
    } cases[] = {
        {"the preview's Print, the queue takes it", Path::Preview, Queue::Takes, "", true},
        {"the preview's Print, a stopped queue holds it", Path::Preview, Queue::Stopped, "", true},
        {"the preview's Print, the queue refuses", Path::Preview, Queue::Refuses, Refused, true},
        {"the preview's Print, the printer removed", Path::Preview, Queue::Removed, Removed, true},
        {"the preview's Print, no print service", Path::Preview, Queue::NoService, NoService, true},
        {"the staged result's Print, the queue refuses", Path::StagedPreview, Queue::Refuses, Refused, true},
        {"the report window's Print, the queue takes it", Path::ReportWindow, Queue::Takes, "", true},
        {"the report window's Print, a stopped queue holds it", Path::ReportWindow, Queue::Stopped, "", true},
        {"the report window's Print, the queue refuses", Path::ReportWindow, Queue::Refuses,
         Refused + " The result is not released.", true},
        {"the report window's Print, the printer removed after it was chosen", Path::ReportWindow,
         Queue::Removed, Removed + " The result is not released.", true},
        {"the report window's Print, no print service", Path::ReportWindow, Queue::NoService,
         NoService + " The result is not released.", true},
        {"printed straight from the report engine, the queue takes it", Path::Engine, Queue::Takes, "",
         false},
        {"printed straight from the report engine, the queue refuses", Path::Engine, Queue::Refuses, Refused,
         false},
        {"printed straight from the report engine, no print service", Path::Engine, Queue::NoService,
         NoServiceNoPrinter, false},
        {"the formatted result printed straight away, the queue takes it", Path::Formatted, Queue::Takes, "",
         false},
        {"the formatted result printed straight away, the queue refuses", Path::Formatted, Queue::Refuses,
         Refused, false},
        {"the report component's print, the queue takes it", Path::Component, Queue::Takes, "", false},
        {"the report component's print, the queue refuses", Path::Component, Queue::Refuses,
         "@Ref_cmdPrint1_only. " + Refused, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Prog.RisSetting38 = c.path == Path::Preview         ? 3
                            : c.path == Path::StagedPreview ? 2
                            : c.path == Path::Component     ? 4
                                                            : 0;
        const bool direct = c.path == Path::Engine || c.path == Path::Formatted;
        SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                    QStringLiteral("DIRECTRESULTPRINTING"),
                    direct ? QStringLiteral("1") : QStringLiteral("0"));
        // The section prints its results through the formatted report.
        if (c.path == Path::Formatted) exec("UPDATE RADIOLOGY..tbRadioSetup SET ResultFormatted = '1'");
        // The site's own result report, which the report component prints.
        QTemporaryDir site;
        if (c.path == Path::Component) {
            components::Program.KestraClasses = std::make_shared<KESTRAClasses::clsKESTRA>();
            QDir(site.path()).mkpath(QStringLiteral("Reports/customised"));
            for (const QString file : {"RadioResult.rpt", "Signature.rpt", "TechSignature.rpt"})
                ASSERT_TRUE(QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file,
                                        site.filePath(QStringLiteral("Reports/customised/") + file)));
            SetProgramFolder(site.path());
        }
        // The queue changes once the printer is chosen: in the print dialog,
        // or before the click that prints.
        const std::function<void()> change = [&] {
            switch (c.queue) {
            case Queue::Takes:
                break;
            case Queue::Stopped:
                cups->StopQueue(Ward);
                break;
            case Queue::Refuses:
                cups->RefuseJobs(Ward, "out of toner");
                break;
            case Queue::Removed:
                cups->RemovePrinter(Ward);
                break;
            case Queue::NoService:
                cups->Stop();
                break;
            }
        };
        const auto tell = [&] {
            if (!c.told.isEmpty()) dialogs.Answer(c.told);
        };
        QPointer<frmResultEntry> w = open("8200002", "Y");
        ASSERT_NE(w, nullptr);
        if (c.path == Path::ReportWindow) {
            dialogs.OnShow<reports::frmReport>([&](reports::frmReport &report) {
                dialogs.AnswerPrinter(Ward, change);
                tell();
                ui::Click(report.cmdPrint);
                ui::Click(report.cmdClose);
            });
            ui::Press(w->txtInterpretation, vbKeyF4);
        } else if (c.path != Path::Preview && c.path != Path::StagedPreview) {
            change();
            tell();
            ui::Press(w->txtInterpretation, vbKeyF4);
        } else {
            ui::Press(w->txtInterpretation, vbKeyF4);
            frmPreview &preview = frmPreview::Default();
            ASSERT_TRUE(preview.Visible());
            dialogs.Answer("Do you want to Print this to PDF?", vbNo);
            tell();
            change();
            ui::Click(preview.btnPreview(0));
            // A print not taken leaves the preview open to print again.
            EXPECT_EQ(preview.IsLoaded(), !c.told.isEmpty());
            if (preview.IsLoaded()) preview.Unload();
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"),
                  "V");
        const bool taken = c.told.isEmpty();
        EXPECT_EQ(released("8200002"), taken && c.releases ? "1" : "");
        EXPECT_EQ(logs("RELEASED VERIFIED RESULT{8200002}%"), taken && c.releases ? "1" : "0");
        if (c.queue == Queue::NoService) continue;
        const QString page = cups->PrintedText(Ward);
        if (c.queue == Queue::Takes) {
            EXPECT_TRUE(page.contains("Chest PA") || page.contains("CHEST")) << page.toStdString();
            // The queue's laser cannot print half an inch at the top and the
            // bottom of its Letter sheets: what the report engine prints lies
            // inside. The preview prints the result's own page, placed on
            // the sheet by its own rule (Letter or A4 by site, the printer's
            // offsets subtracted), as it always has.
            if (c.path != Path::Preview && c.path != Path::StagedPreview) {
                EXPECT_EQ(printedsheet::Outside(*cups, Ward), QStringList());
            }
        } else {
            EXPECT_EQ(page, "");
        }
        if (c.queue == Queue::Stopped) {
            EXPECT_EQ(cups->HeldJobs(Ward).size(), 1);
        }
        if (c.queue == Queue::Refuses) {
            EXPECT_EQ(cups->Jobs(Ward), QStringList());
        }
        if (w) w->Unload();
    }
}

} // namespace
