// A print handed to a real print service (a CUPS scheduler of the test's
// own) is counted printed only when the service took the job: a report
// printed on the workstation's printer and a page of the printer object
// come out on the queue's device; a queue that refuses jobs, a printer
// removed after it was chosen, a service that is not running, and a
// refusal the queue gives only to the job itself (a quota reached) are each
// told in words naming the printer, with nothing queued and nothing printed.
// A stopped queue that holds the job took it.
#include "report_fixture.h"

#include "platform/printer/print_queue.h"
#include "platform/printer/printer.h"

#include "support/print_service.h"
#include "support/system_program.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

#include <cups/cups.h>

#include <functional>

namespace print_queue {

using platform::PrinterObject;
using platform::PrintRefused;
using platform::ReportError;

const QString Ward = QStringLiteral("Ward3-Laser");

class PrintQueueTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        ASSERT_TRUE(cups.Running());
        cups.AddPrinter(Ward, /*makeDefault=*/true);
        ASSERT_TRUE(platform::SelectPrinter(Ward));
        addRequest("R100", "H1", "XR", "Chest PA", "350", "2026-03-02T09:00:00.000");
        report = open(writeReport("Census.rpt", QStringLiteral(R"(report "Census"
table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Exam FROM {t}
end
section details height=8
  field w=40 = {RequestNum}
  field w=60 = {Exam}
)")));
        ASSERT_TRUE(report);
    }
    void TearDown() override
    {
        platform::Printer().KillDoc();
        // The program's printer object forgets the service's printers.
        platform::SelectPrinter(QStringLiteral("Print to PDF"));
    }

    // The report on the workstation's default printer, as a direct print
    // sends it; the error's words, or "" when it printed.
    QString printReport()
    {
        try {
            report->PrintOut(false);
        } catch (const ReportError &e) {
            return e.message();
        }
        return QString();
    }
    // A page of the printer object on `printer`: what EndDoc (or the start
    // of the page) raised, or "" when it printed. `meanwhile` runs once the
    // page is under way.
    QString printPage(const std::function<void()> &meanwhile = {})
    {
        PrinterObject &p = platform::Printer();
        try {
            p.SetDocumentName(QStringLiteral("Radiology Result 8200001"));
            p.SetCurrentX(1440);
            p.SetCurrentY(1440);
            p.Print(QStringLiteral("Chest PA: no active lung lesion"));
            if (meanwhile) meanwhile();
            p.EndDoc();
        } catch (const PrintRefused &e) {
            p.KillDoc();
            return QString::fromStdString(e.what());
        }
        return QString();
    }

    PrintService cups;
    std::unique_ptr<platform::Report> report;
};

TEST_F(PrintQueueTest, AReportAndAPageReachTheQueueAndAStoppedQueueHoldsThemUntilStarted)
{
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), Ward);
    EXPECT_EQ(printReport(), "");
    EXPECT_EQ(cups.Jobs(Ward), QStringList{"Census"});
    EXPECT_TRUE(cups.PrintedText(Ward).contains("R100")) << cups.PrintedText(Ward).toStdString();

    EXPECT_EQ(printPage(), "");
    EXPECT_TRUE(cups.PrintedText(Ward).contains("no active lung lesion"));
    EXPECT_EQ(cups.Jobs(Ward).last(), "Radiology Result 8200001");

    // A stopped queue takes the job and keeps it: no word, and it prints
    // once the queue is started again.
    QFile::remove(cups.PrintedFile(Ward));
    cups.StopQueue(Ward);
    EXPECT_EQ(printReport(), "");
    EXPECT_EQ(cups.HeldJobs(Ward), QStringList{"Census"});
    EXPECT_EQ(cups.PrintedText(Ward), "");
    cups.StartQueue(Ward);
    EXPECT_TRUE(cups.PrintedText(Ward).contains("Chest PA"));
}

TEST_F(PrintQueueTest, AQueueThatTakesNoJobIsToldNamingThePrinterAndNothingIsQueuedOrPrinted)
{
    struct Case {
        const char *name;
        std::function<void(PrintService &)> make, undo;
        QString told;
    } cases[] = {
        {"a queue that refuses jobs", [](PrintService &s) { s.RefuseJobs(Ward, "out of toner"); },
         [](PrintService &s) { s.AcceptJobs(Ward); },
         "The printer Ward3-Laser does not accept print jobs now (out of toner): nothing was printed. Print "
         "on another printer, or have this one put back in service and print again."},
        {"a printer removed after it was chosen", [](PrintService &s) { s.RemovePrinter(Ward); },
         [](PrintService &s) { s.AddPrinter(Ward, true); },
         "The printer Ward3-Laser is no longer set up on this workstation: nothing was printed. Choose "
         "another printer and print again."},
        {"a print service that is not running",
         [](PrintService &s) { s.Stop(); },
         {},
         "The print service that serves the printer Ward3-Laser does not answer (it is not running, or "
         "cannot be reached): nothing was printed. Have the print service started, then print again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The printers are chosen before the queue changes, as the print
        // dialog chooses one.
        auto chosen = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(Ward), QPrinter::HighResolution);
        ASSERT_EQ(chosen->printerName(), Ward);
        platform::Report::SetPrinterFactory([&chosen] { return std::move(chosen); });
        ASSERT_TRUE(platform::SelectPrinter(Ward));
        c.make(cups);
        EXPECT_EQ(printReport(), c.told);
        EXPECT_EQ(printPage(), c.told);
        if (cups.Running()) {
            EXPECT_EQ(cups.Jobs(Ward), QStringList());
        }
        EXPECT_FALSE(QFile::exists(cups.PrintedFile(Ward)));
        if (c.undo) c.undo(cups);
    }
    platform::Report::SetPrinterFactory({});
}

TEST_F(PrintQueueTest, AQueueThatStopsTakingJobsWhileThePageIsDrawnIsToldWhenTheJobIsHandedOver)
{
    // The queue took jobs when the page began; it refuses by the time Qt
    // hands the job over.
    EXPECT_EQ(
        printPage([&] { cups.RefuseJobs(Ward, "paper jam"); }),
        "The printer Ward3-Laser does not accept print jobs now (paper jam): nothing was printed. Print "
        "on another printer, or have this one put back in service and print again.");
    EXPECT_EQ(cups.Jobs(Ward), QStringList());

    // A refusal of the job itself, the queue still taking jobs: a quota of
    // one kilobyte a day, which the first page already spent.
    cups.AcceptJobs(Ward);
    QProcess lpadmin;
    lpadmin.start(SystemProgram("lpadmin"),
                  {"-p", Ward, "-o", "job-quota-period=86400", "-o", "job-k-limit=1"});
    ASSERT_TRUE(lpadmin.waitForFinished(-1));
    ASSERT_EQ(lpadmin.exitCode(), 0);
    EXPECT_EQ(printPage(), "");
    EXPECT_TRUE(cups.PrintedText(Ward).contains("no active lung lesion"));
    QFile::remove(cups.PrintedFile(Ward));
    const QString told = printPage();
    EXPECT_TRUE(told.startsWith("The printer Ward3-Laser did not take the job (")) << told.toStdString();
    EXPECT_TRUE(told.endsWith("): nothing was printed.")) << told.toStdString();
    EXPECT_EQ(cups.Jobs(Ward).size(), 1);
    EXPECT_FALSE(QFile::exists(cups.PrintedFile(Ward)));
}

TEST_F(PrintQueueTest, AJobTheServiceFinishedAndForgotWasTaken)
{
    // A service that keeps no history of finished jobs forgets a job
    // printed at once, before it is looked up: the queue is ready, and its
    // answer to the hand-over was no refusal.
    platform::PrintJobWatch watch(Ward, QStringLiteral("Census"));
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(outPath("page.pdf"));
        QPainter painter(&pdf);
        painter.drawText(100, 100, QStringLiteral("Census"));
    }
    const int job = cupsPrintFile(Ward.toUtf8().constData(),
                                  QFile::encodeName(outPath("page.pdf")).constData(), "Census", 0, nullptr);
    ASSERT_GT(job, 0);
    EXPECT_TRUE(cups.PrintedText(Ward).contains("Census"));
    ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, Ward.toUtf8().constData(), job, 1), IPP_STATUS_OK);
    ASSERT_EQ(cups.Jobs(Ward), QStringList());
    EXPECT_NO_THROW(watch.Taken());
}

// The state a queue of the service shows (libcups's own reading of it):
// "absent", else whether it takes jobs and whether it is stopped.
QString queueState(const QString &name)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (!dest) return QStringLiteral("absent");
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const QString text =
        QStringLiteral("accepting %1, state %2")
            .arg(QString::fromUtf8(accepting ? accepting : "?"), QString::fromUtf8(state ? state : "?"));
    cupsFreeDests(1, dest);
    return text;
}

// An ordinary user's PATH lacks /usr/sbin, where Debian installs the print
// service's administration commands: the tests' own service sets its queues
// up from such a PATH all the same (each step failing in words otherwise).
TEST(PrintServiceOfTheTests, SetsItsQueuesUpFromAnOrdinaryUsersPath)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/usr/local/bin:/usr/bin:/bin");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    PrintService service;
    ASSERT_TRUE(service.Running());
    service.AddPrinter(Ward);
    EXPECT_EQ(queueState(Ward), QStringLiteral("accepting true, state 3"));
    service.RefuseJobs(Ward, QStringLiteral("out of toner"));
    EXPECT_EQ(queueState(Ward), QStringLiteral("accepting false, state 3"));
    service.AcceptJobs(Ward);
    service.StopQueue(Ward);
    EXPECT_EQ(queueState(Ward), QStringLiteral("accepting true, state 5"));
    service.StartQueue(Ward);
    EXPECT_EQ(queueState(Ward), QStringLiteral("accepting true, state 3"));
    service.RemovePrinter(Ward);
    EXPECT_EQ(queueState(Ward), QStringLiteral("absent"));
}

} // namespace print_queue
