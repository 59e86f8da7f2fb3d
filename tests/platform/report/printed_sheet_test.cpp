// What a department's printer puts on paper is the page the report laid
// out. The tests' print service has queues made as the department's drivers
// make them, each declaring the bands of the sheet it cannot print and its
// own paper: a PostScript printer on A4 with 12 pt on every side (it has A5
// too), a laser printer on A4 and one on Letter with half an inch at the top
// and the bottom. Each report is printed at once and through the viewer's
// print dialog, and the job's document read back is held against the page
// exported: its paper and orientation, its pages, every word of every page,
// none outside what the printer prints; a page that lies inside the
// printable area prints exactly where it is laid out.
#include "report_fixture.h"

#include "platform/report/report_viewer.h"

#include "support/dialog_script.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/qt_print.h"

#include <QAction>
#include <QToolBar>

namespace printed_sheet {

using platform::ReportViewer;
using printedsheet::A4Landscape;
using printedsheet::A4Portrait;
using printedsheet::A5Portrait;
using printedsheet::LetterPortrait;
using reporttext::PdfWord;

struct Queue {
    const char *name;
    PrinterFile file;
};
const Queue GenericA4{"Generic-PS-A4", PrinterFile::GenericA4};
const Queue LaserA4{"Color-Laser-A4", PrinterFile::LaserA4};
const Queue LaserLetter{"Laser-PCL-Letter", PrinterFile::LaserLetter};
const Queue Queues[] = {GenericA4, LaserA4, LaserLetter};

// How the report is printed: at once (a direct print, no dialog), or with
// the viewer's Print and its print dialog, the queue chosen there.
enum class Path { Direct, Dialog };
const char *nameOf(Path p)
{
    return p == Path::Direct ? "direct print" : "the viewer's print dialog";
}

class PrintedSheetTest : public ReportFixture {
protected:
    // A queue of a print service of its own, the workstation's default.
    std::unique_ptr<PrintService> serviceWith(const Queue &q)
    {
        auto cups = std::make_unique<PrintService>();
        EXPECT_TRUE(cups->Running());
        cups->AddPrinter(q.name, /*makeDefault=*/true, q.file);
        return cups;
    }

    // The report's pages exported to PDF, as words.
    std::vector<PdfWord> exported(platform::Report &report)
    {
        const QString pdf = outPath("exported.pdf");
        report.ExportToPdf(pdf);
        return reporttext::PdfWords(pdf);
    }

    // The report printed on the queue `q` by `path`; the dialog's user may
    // choose a paper and orientation on its page set-up.
    void print(platform::Report &report, Path path, const Queue &q, std::optional<QPageSize> paper = {},
               QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        if (path == Path::Direct) {
            const qsizetype asked = dialogs.PrintProposals().size();
            report.PrintOut(false);
            EXPECT_EQ(dialogs.PrintProposals().size(), asked) << "a direct print shows no print dialog";
            return;
        }
        if (paper)
            dialogs.AnswerPrinter(q.name, *paper, orientation);
        else
            dialogs.AnswerPrinter(q.name);
        ReportViewer viewer;
        viewer.setReportSource(&report);
        viewer.ViewReport();
        QAction *printAction = nullptr;
        for (QAction *a : viewer.findChild<QToolBar *>()->actions())
            if (a->text() == QLatin1String("Print")) printAction = a;
        ASSERT_NE(printAction, nullptr);
        printAction->trigger();
        EXPECT_EQ(dialogs.Pending(), 0u);
    }

    // The job's document against the exported pages: the papers expected,
    // every word of every page (the tests find them inside the printable
    // area with printedsheet::Outside).
    std::vector<PdfWord> expectPrinted(PrintService &cups, const Queue &q,
                                       const std::vector<PdfWord> &laidOut, const QList<QSizeF> &papers)
    {
        const QList<QSizeF> pages = cups.PrintedPages(q.name);
        EXPECT_EQ(pages.size(), papers.size());
        for (qsizetype i = 0; i < std::min(pages.size(), papers.size()); ++i)
            EXPECT_TRUE(printedsheet::SamePaper(pages[i], papers[i]))
                << "page " << i + 1 << " is " << pages[i].width() << " x " << pages[i].height() << " pt, not "
                << papers[i].width() << " x " << papers[i].height();
        const std::vector<PdfWord> printed = reporttext::PdfWords(cups.PrintedFile(q.name));
        EXPECT_EQ(printedsheet::Missing(laidOut, printed), QStringList());
        EXPECT_EQ(dialogs.MessageTexts(), QStringList());
        return printed;
    }

    ScriptedDialogs dialogs;
};

// The month's logbook is laid out on A4 landscape, its status the last
// column, 265 mm from the left: every queue has A4, and prints it landscape
// with the status on both pages. On the PostScript printer, whose 12 pt
// bands the page's 10 mm margins clear, every word stands where it is laid
// out; the lasers' half-inch bands come to the sides of a turned page, and
// the page is brought inside them.
TEST_F(PrintedSheetTest, ALandscapeLogbookPrintsLandscapeWithItsLastColumnOnEveryQueue)
{
    for (int i = 0; i < 30; ++i)
        addRequest(QStringLiteral("XR%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                   QStringLiteral("H%1").arg(i + 1), "XR", "Chest PA", "350", "2026-03-02T09:00:00.000",
                   false, i % 3 ? "Pending" : "Cancelled");
    auto report = open(writeReport("Logbook.rpt", QStringLiteral(R"(report "Logbook"
page A4 landscape margins=10
table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, HospNum, Exam, Result FROM {t} ORDER BY RequestNum
end
section page-header height=10
  text x=0 w=40 "Request"
  text x=40 w=40 "Patient"
  text x=80 w=100 "Exam"
  text x=255 w=22 "Status"
section details height=8
  field x=0 w=40 = {RequestNum}
  field x=40 w=40 = {HospNum}
  field x=80 w=100 = {Exam}
  field x=255 w=22 = {Result}
section page-footer height=8
  field x=0 w=100 = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)")));
    ASSERT_TRUE(report);
    const std::vector<PdfWord> laidOut = exported(*report);
    ASSERT_NEAR(reporttext::WordBox(laidOut, "Status").left(), (10 + 255) / 25.4 * 72, 0.01);
    for (const Queue &q : Queues)
        for (Path path : {Path::Direct, Path::Dialog}) {
            SCOPED_TRACE(std::string(q.name) + ", " + nameOf(path));
            auto cups = serviceWith(q);
            print(*report, path, q);
            const auto printed = expectPrinted(*cups, q, laidOut, {A4Landscape, A4Landscape});
            EXPECT_EQ(printedsheet::Outside(*cups, q.name), QStringList());
            if (path == Path::Dialog) {
                EXPECT_EQ(dialogs.PrintDialogSheets().last(), "A4 Landscape");
            }
            if (q.file == PrinterFile::GenericA4) {
                EXPECT_EQ(printedsheet::Moved(laidOut, printed), QStringList());
            }
        }
}

// The charge slip is an A5 form whose hospital name stands 8 mm (23 pt)
// from the top. The PostScript printer has A5 and prints it there; the
// lasers have no A5: the slip goes out on their own paper at once, no
// question asked, the whole page below their half-inch top band, every
// word where it is on the slip moved down by that band.
TEST_F(PrintedSheetTest, AnA5FormPrintsOnA5OrWholeOnThePaperOfAPrinterWithoutA5)
{
    addRequest("XR0001", "H1", "XR", "Chest PA", "350", "2026-03-02T09:00:00.000");
    addRequest("XR0002", "H1", "XR", "Skull AP", "420", "2026-03-02T09:00:00.000");
    auto report = open(writeReport("ChargeSlip.rpt", QStringLiteral(R"(report "Charge Slip"
page A5 portrait margins=8
table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Exam, Amount FROM {t} ORDER BY RequestNum
end
section report-header height=16
  text x=0 w=132 align=center "GENERAL HOSPITAL"
  text x=0 y=7 w=132 align=center "Charge Slip"
section details height=6
  field x=0 w=30 = {RequestNum}
  field x=30 w=70 = {Exam}
  field x=100 w=32 align=right format=currency = {Amount}
section page-footer height=6
  text x=0 w=60 "Received by"
)")));
    ASSERT_TRUE(report);
    const std::vector<PdfWord> laidOut = exported(*report);
    const QRectF hospital = reporttext::WordBox(laidOut, "GENERAL");
    ASSERT_LT(hospital.top(), 36) << "the hospital's name lies in the lasers' top band";
    const struct {
        Queue queue;
        QSizeF paper;
        QPointF moved;
    } cases[] = {
        {GenericA4, A5Portrait, {0, 0}},
        {LaserA4, A4Portrait, {0, 36}},
        {LaserLetter, LetterPortrait, {0, 36}},
    };
    for (const auto &c : cases)
        for (Path path : {Path::Direct, Path::Dialog}) {
            SCOPED_TRACE(std::string(c.queue.name) + ", " + nameOf(path));
            auto cups = serviceWith(c.queue);
            print(*report, path, c.queue);
            const auto printed = expectPrinted(*cups, c.queue, laidOut, {c.paper});
            EXPECT_EQ(printedsheet::Outside(*cups, c.queue.name), QStringList());
            EXPECT_EQ(printedsheet::Moved(laidOut, printed, c.moved), QStringList());
        }
}

// A 3-page ledger laid out on A4, its page numbers 10 mm from the bottom,
// within the half-inch band, printed through the dialog of a printer that
// feeds Letter: the dialog proposes the ledger's A4, and the job is A4 with
// every row and "Page n of 3" printed. A user who chooses Letter in the
// dialog gets Letter, the ledger's pages brought whole onto it.
TEST_F(PrintedSheetTest, AnA4LedgerThroughTheDialogOfALetterPrinterKeepsItsPageNumbersAndRows)
{
    for (int i = 0; i < 80; ++i)
        addRequest(QStringLiteral("XR%1").arg(i + 1, 4, 10, QLatin1Char('0')), "H1", "XR", "Chest PA", "350",
                   "2026-03-02T09:00:00.000");
    auto report = open(writeReport("Ledger.rpt", QStringLiteral(R"(report "Patient Ledger"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Exam, Amount FROM {t} ORDER BY RequestNum
end
section details height=8
  field x=0 w=40 = {RequestNum}
  field x=40 w=100 = {Exam}
  field x=150 w=40 align=right format=currency = {Amount}
section page-footer height=6
  field x=0 w=100 = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)")));
    ASSERT_TRUE(report);
    const std::vector<PdfWord> laidOut = exported(*report);
    ASSERT_EQ(pdfText(outPath("exported.pdf")).count("of 3"), 3);
    ASSERT_GT(reporttext::WordBox(laidOut, "Page").bottom(), 842 - 36) << "the page number lies in the band";
    const auto cups = serviceWith(LaserLetter);
    print(*report, Path::Dialog, LaserLetter);
    EXPECT_EQ(dialogs.PrintDialogSheets(), QStringList{"A4 Portrait"});
    expectPrinted(*cups, LaserLetter, laidOut, {A4Portrait, A4Portrait, A4Portrait});
    EXPECT_EQ(printedsheet::Outside(*cups, LaserLetter.name), QStringList());

    QFile::remove(cups->PrintedFile(LaserLetter.name));
    print(*report, Path::Dialog, LaserLetter, QPageSize(QPageSize::Letter));
    expectPrinted(*cups, LaserLetter, laidOut, {LetterPortrait, LetterPortrait, LetterPortrait});
    EXPECT_EQ(printedsheet::Outside(*cups, LaserLetter.name), QStringList());

    QFile::remove(cups->PrintedFile(LaserLetter.name));
    print(*report, Path::Direct, LaserLetter);
    expectPrinted(*cups, LaserLetter, laidOut, {A4Portrait, A4Portrait, A4Portrait});
    EXPECT_EQ(printedsheet::Outside(*cups, LaserLetter.name), QStringList());
    EXPECT_EQ(printedsheet::Outside(*cups, LaserLetter.name), QStringList());
}

// A page whose words lie inside the printable area prints exactly where it
// is laid out; one whose heading stands in the laser's top band, with room
// below, is moved down as a whole just below the band, unscaled; one with
// words in both bands is scaled down into the printable area.
TEST_F(PrintedSheetTest, ContentInABandThePrinterCannotPrintIsMovedInAndNoOtherIsMoved)
{
    for (int i = 0; i < 5; ++i)
        addRequest(QStringLiteral("XR%1").arg(i + 1, 4, 10, QLatin1Char('0')), "H1", "XR", "Chest PA", "350",
                   "2026-03-02T09:00:00.000");
    const QString body = QStringLiteral(R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Exam FROM {t} ORDER BY RequestNum
end
section page-header height=10
  text x=0 w=190 align=center "GENERAL HOSPITAL"
section details height=8
  field x=0 w=40 = {RequestNum}
  field x=40 w=100 = {Exam}
section page-footer height=6
  text x=0 w=100 "Checked by"
)");
    enum Expect { InPlace, MovedDown, Scaled };
    const struct {
        const char *name;
        const char *page;
        Queue queue;
        Expect expect;
    } cases[] = {
        {"inside the PostScript printer's bands", "page A4 portrait margins=10", GenericA4, InPlace},
        {"inside the laser's bands", "page A4 portrait margins=14", LaserA4, InPlace},
        {"heading in the laser's top band", "page A4 portrait margins=5,10,20,10", LaserA4, MovedDown},
        {"heading and footer in the laser's bands", "page A4 portrait margins=5", LaserA4, Scaled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto report =
            open(writeReport("Page.rpt", QStringLiteral("report \"Page\"\n%1\n").arg(c.page) + body));
        ASSERT_TRUE(report);
        const std::vector<PdfWord> laidOut = exported(*report);
        auto cups = serviceWith(c.queue);
        print(*report, Path::Direct, c.queue);
        const auto printed = expectPrinted(*cups, c.queue, laidOut, {A4Portrait});
        EXPECT_EQ(printedsheet::Outside(*cups, c.queue.name), QStringList());
        ASSERT_EQ(printed.size(), laidOut.size());
        const double down = printed.front().box.top() - laidOut.front().box.top();
        switch (c.expect) {
        case InPlace:
            EXPECT_EQ(printedsheet::Moved(laidOut, printed), QStringList());
            break;
        case MovedDown:
            // Its heading's line just below the band.
            EXPECT_EQ(printedsheet::Moved(laidOut, printed, {0, down}), QStringList());
            EXPECT_GE(printed.front().box.top(), 36);
            EXPECT_LT(printed.front().box.top(), 37.5);
            break;
        case Scaled:
            EXPECT_LT(printed.front().box.width(), laidOut.front().box.width() * 0.99);
            EXPECT_GT(printed.front().box.width(), laidOut.front().box.width() * 0.9);
            break;
        }
    }
}

} // namespace printed_sheet
