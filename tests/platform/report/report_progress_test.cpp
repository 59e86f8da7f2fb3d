// A long print or export of a report shows how far it has come, with a
// Cancel that stops it leaving nothing under the file's name; a memory
// failure while the pages are laid out is told in words and the program
// goes on.
#include "report_fixture.h"

#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"
#include "support/dialog_script.h"

#include <QFileInfo>
#include <QPrinter>

#include <atomic>
#include <cstdlib>
#include <new>

// ---- A failed allocation, made to happen -----------------------------------

namespace report_progress {

// While armed, the next allocation of at least `failFrom` bytes fails, once.
std::atomic<std::size_t> failFrom{0};

void *allocate(std::size_t size)
{
    std::size_t from = failFrom.load(std::memory_order_relaxed);
    if (from != 0 && size >= from && failFrom.compare_exchange_strong(from, 0)) throw std::bad_alloc();
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace report_progress

void *operator new(std::size_t size)
{
    return report_progress::allocate(size);
}
void *operator new[](std::size_t size)
{
    return report_progress::allocate(size);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace report_progress {

using platform::ReportViewer;

constexpr int Requests = 600;

class ReportProgressTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The year's logbook in small.
        addListedRequests(Requests);
        report = open(writeReport("Listing.rpt", QString::fromUtf8(Listing)));
    }
    void TearDown() override { failFrom = 0; }

    // The pages of the whole listing, as the viewer lays them out.
    int pagesOfTheListing()
    {
        ReportViewer viewer;
        viewer.setReportSource(report.get());
        viewer.ViewReport();
        EXPECT_TRUE(waitFor([&] { return viewer.isComplete(); }));
        return viewer.pageCount();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<platform::Report> report;
};

// How a print or an export is made, as the windows make them.
struct Way {
    const char *name;
    const char *file;
    const char *doing;   // what the progress says it does
    const char *stopped; // and what the message of the stop says
    std::function<void(platform::Report &, const QString &file)> make;
};

const Way Ways[] = {
    {"the viewer's print to a PDF file", "printed.pdf", "Printing Listing...",
     "The printing of Listing was stopped: nothing was printed.",
     [](platform::Report &report, const QString &file) {
         ReportViewer viewer;
         viewer.setReportSource(&report);
         viewer.ViewReport();
         viewer.setPrinterChooser([&](QPrinter &printer) {
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(file);
             return true;
         });
         viewer.PrintReport();
     }},
    {"the report's own print", "direct.pdf", "Printing Listing...",
     "The printing of Listing was stopped: nothing was printed.",
     [](platform::Report &report, const QString &file) {
         platform::Report::SetPrinterFactory([file] {
             auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
             printer->setOutputFormat(QPrinter::PdfFormat);
             printer->setOutputFileName(file);
             return printer;
         });
         try {
             report.PrintOut(false);
         } catch (...) {
             platform::Report::SetPrinterFactory({});
             throw;
         }
         platform::Report::SetPrinterFactory({});
     }},
    {"an export to PDF", "exported.pdf", "Exporting Listing to ",
     "The export of Listing was stopped: nothing was written to ",
     [](platform::Report &report, const QString &file) {
         report.ExportOptions().FormatType = platform::ExportFormat::Pdf;
         report.ExportOptions().DestinationType = platform::ExportDestination::DiskFile;
         report.ExportOptions().DiskFileName = file;
         report.Export(false);
     }},
    {"an export to a workbook", "exported.xlsx", "Exporting Listing to ",
     "The export of Listing was stopped: nothing was written to ",
     [](platform::Report &report, const QString &file) {
         ReportViewer viewer;
         viewer.setReportSource(&report);
         viewer.ExportReport(file);
     }},
};

// Each way shows its progress while it lays the pages out and writes them,
// step by step up to the whole; Cancel pressed at a step stops it there,
// with a message saying so, and no file bears the name chosen.
TEST_F(ReportProgressTest, ALongPrintOrExportShowsItsProgressAndCancelStopsIt)
{
    const int pages = pagesOfTheListing();
    ASSERT_GT(pages, 10);
    for (const Way &way : Ways) {
        SCOPED_TRACE(way.name);
        const QString file = outPath(QString::fromLatin1(way.file));
        const size_t before = dialogs.Progress().size();
        way.make(*report, file);
        ASSERT_EQ(dialogs.Progress().size(), before + 1) << "no progress was shown";
        const ScriptedDialogs::ProgressSeen &whole = dialogs.Progress().back();
        EXPECT_TRUE(whole.text.startsWith(QLatin1String(way.doing))) << whole.text.toStdString();
        ASSERT_GE(whole.steps.size(), 3u);
        // The steps go up to the whole: the requests read, or the pages.
        for (const auto &[done, total] : whole.steps)
            EXPECT_LE(done, total);
        const auto [lastDone, lastTotal] = whole.steps.back();
        EXPECT_TRUE(lastTotal == Requests || lastTotal == pages) << lastTotal;
        EXPECT_GE(lastDone, lastTotal / 2);
        EXPECT_TRUE(QFileInfo(file).size() > 0);
        ASSERT_TRUE(QFile::remove(file));

        // Cancel at the third step.
        dialogs.CancelProgressAt(3);
        QString stopped;
        try {
            way.make(*report, file);
        } catch (const platform::ReportStopped &e) {
            stopped = e.message();
        }
        ASSERT_EQ(dialogs.Progress().size(), before + 2);
        EXPECT_TRUE(dialogs.Progress().back().cancelled);
        EXPECT_EQ(dialogs.Progress().back().steps.size(), 3u) << "the work went on after Cancel";
        EXPECT_TRUE(stopped.startsWith(QLatin1String(way.stopped))) << stopped.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file)) << "a stopped " << way.name << " left its file";
    }
}

// A print straight to the printer (the windows' direct prints switch the
// report's progress off) shows none.
TEST_F(ReportProgressTest, ADirectPrintShowsNoProgress)
{
    report->DisplayProgressDialog = false;
    Ways[1].make(*report, outPath("direct.pdf"));
    EXPECT_TRUE(dialogs.Progress().empty());
    EXPECT_TRUE(QFileInfo(outPath("direct.pdf")).size() > 0);
}

// The viewer's last page waits for the rest of the layout: it shows its
// progress, and Cancel leaves the pages laid out so far to be seen while
// the rest follow in the background.
TEST_F(ReportProgressTest, TheLastPageShowsItsWaitAndCancelLeavesTheViewerAtWork)
{
    ReportViewer viewer;
    viewer.setReportSource(report.get());
    viewer.ViewReport();
    ASSERT_FALSE(viewer.isComplete());
    dialogs.CancelProgressAt(2);
    viewer.lastPage();
    ASSERT_EQ(dialogs.Progress().size(), 1u);
    EXPECT_EQ(dialogs.Progress()[0].text, QStringLiteral("Laying out the pages of Listing..."));
    EXPECT_TRUE(dialogs.Progress()[0].cancelled);
    EXPECT_FALSE(viewer.isComplete());
    EXPECT_TRUE(waitFor([&] { return viewer.isComplete(); }));
    EXPECT_EQ(viewer.pageCount(), pagesOfTheListing());
}

// An allocation that fails while the viewer lays the pages out is told in
// words naming the report, not an end of the program; the pages laid out
// before stay to be seen, and nothing is printed of a report laid out in
// part.
TEST_F(ReportProgressTest, AMemoryFailureWhileLayingOutIsToldInWords)
{
    ReportViewer viewer;
    viewer.setReportSource(report.get());
    QStringList failures;
    QObject::connect(&viewer, &ReportViewer::failed, [&](const QString &m) { failures << m; });
    viewer.ViewReport();
    ASSERT_FALSE(viewer.isComplete());
    const int shown = viewer.pageCount();
    // The pages' list grows as they are laid out: its next growth fails.
    failFrom = 1024;
    EXPECT_TRUE(waitFor([&] { return !failures.isEmpty() || viewer.isComplete(); }));
    failFrom = 0;
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QLatin1String("There is not enough memory to lay out Listing (")))
        << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QLatin1String("nothing of it is printed or exported")));
    EXPECT_FALSE(viewer.isComplete());
    EXPECT_GE(viewer.pageCount(), shown);

    const QString file = outPath("partial.pdf");
    viewer.setPrinterChooser([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    QString refused;
    try {
        viewer.PrintReport();
    } catch (const platform::ReportError &e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, failures[0]);
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace report_progress
