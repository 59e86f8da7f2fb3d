// The viewer control: incremental showing, navigation, zoom, options,
// printing with a chosen printer and export.
#include "report_fixture.h"

#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"
#include "support/dialog_script.h"
#include "support/full_disk.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QToolBar>
#include <QTreeWidget>

using platform::ReportViewer;

namespace {

class ViewerTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addListedRequests(300);
        report = open(writeReport("Listing.rpt", QString::fromUtf8(Listing)));
    }

    std::unique_ptr<platform::Report> report;
};

TEST_F(ViewerTest, ShowsTheFirstPageAtOnceThenTheRest)
{
    ReportViewer viewer;
    viewer.setReportSource(report.get());
    int completions = 0;
    QObject::connect(&viewer, &ReportViewer::layoutCompleted, [&] { ++completions; });
    viewer.ViewReport();
    EXPECT_FALSE(viewer.isComplete());
    EXPECT_FALSE(viewer.currentImage().isNull());
    EXPECT_TRUE(viewer.pageText().endsWith(QLatin1String("+")));

    ASSERT_TRUE(waitFor([&] { return viewer.isComplete(); }));
    EXPECT_EQ(completions, 1);
    const int pages = viewer.pageCount();
    ASSERT_GT(pages, 5);
    EXPECT_EQ(viewer.pageText(), QStringLiteral("Page 1 of %1").arg(pages));

    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.lastPage();
    EXPECT_EQ(viewer.currentPage(), pages - 1);
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), pages - 1);
    viewer.firstPage();
    viewer.previousPage();
    EXPECT_EQ(viewer.currentPage(), 0);

    const QSize actual = viewer.currentImage().size();
    viewer.setZoom(200);
    EXPECT_NEAR(viewer.currentImage().width(), actual.width() * 2, 2);
    viewer.setZoom(50);
    EXPECT_NEAR(viewer.currentImage().width(), actual.width() / 2, 2);
}

TEST_F(ViewerTest, DisplayOptionsByDispatchIdChangeWhatShows)
{
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReportSource(report.get());
    viewer.ViewReport();
    ASSERT_TRUE(waitFor([&] { return viewer.isComplete(); }));
    QWidget *tree = viewer.findChild<QTreeWidget *>();
    QWidget *toolbar = viewer.findChild<QToolBar *>();
    QWidget *status = viewer.findChild<QProgressBar *>()->parentWidget();
    struct Case {
        int id;
        QWidget *widget;
        bool byDefault;
    };
    for (const Case &c : {Case{251, tree, false}, Case{253, toolbar, true}, Case{259, status, false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.widget->isVisible(), c.byDefault);
        for (bool on : {!c.byDefault, c.byDefault}) {
            viewer.setOption(c.id, on);
            EXPECT_EQ(viewer.option(c.id), on);
            EXPECT_EQ(c.widget->isVisible(), on);
        }
    }
    // The group tree lists each group with the page it starts on.
    ASSERT_EQ(viewer.document()->groupTree().size(), 2u);
    EXPECT_EQ(viewer.document()->groupTree()[1].text, QLatin1String("XR"));
    EXPECT_GT(viewer.document()->groupTree()[1].page, 0);
}

TEST_F(ViewerTest, PrintsOnTheChosenPrinterAndExports)
{
    ReportViewer viewer;
    viewer.setReportSource(report.get());
    viewer.ViewReport();
    const QString out = outPath("viewer.pdf");
    viewer.setPrinterChooser([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return true;
    });
    ASSERT_TRUE(viewer.PrintReport());
    EXPECT_TRUE(viewer.isComplete());
    EXPECT_EQ(pdfPages(out), viewer.pageCount());
    EXPECT_TRUE(pdfText(out).contains(QStringLiteral("Page %1 of %1").arg(viewer.pageCount())));

    viewer.setPrinterChooser([](QPrinter &) { return false; });
    EXPECT_FALSE(viewer.PrintReport());

    // The toolbar's Print goes through the hosting window's handler, and
    // does nothing at all while disabled.
    QAction *print = nullptr;
    for (QAction *a : viewer.findChild<QToolBar *>()->actions()) {
        if (a->text() == QLatin1String("Print")) print = a;
    }
    ASSERT_NE(print, nullptr);
    int handled = 0;
    viewer.setPrintHandler([&] { ++handled; });
    print->trigger();
    EXPECT_EQ(handled, 1);
    viewer.setEnablePrintButton(false);
    print->trigger();
    EXPECT_EQ(handled, 1);

    const QString sheet = outPath("viewer.xlsx");
    viewer.ExportReport(sheet);
    EXPECT_EQ(unzipEntry(sheet, "xl/worksheets/sheet1.xml").count(QLatin1String("<row ")), 301);
}

TEST_F(ViewerTest, FailuresFurtherOnAreShownNotRaised)
{
    // A subreport whose query fails for the last request only.
    db->run("UPDATE RADIOLOGY.tbXRRequest SET HospNum = 'BAD' WHERE RequestNum = 'R299'");
    auto failing = open(writeReport("Failing.rpt", R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, HospNum FROM {t} ORDER BY RequestNum
end
section details height=8
  field w=40 = {RequestNum}
  subreport CHECK x=50 w=60 h=5
    link HospNum = {HospNum}

begin subreport CHECK
  parameter HospNum text
  query
    SELECT CASE WHEN {?HospNum} = 'BAD' THEN abs(-9223372036854775807 - 1) ELSE 'ok' END AS Verdict
  end
  section details height=5
    field w=60 = {Verdict}
end subreport
)"));
    ScriptedDialogs dialogs;
    ReportViewer viewer;
    viewer.setReportSource(failing.get());
    QStringList failures;
    QObject::connect(&viewer, &ReportViewer::failed, [&](const QString &m) { failures << m; });
    viewer.ViewReport();
    ASSERT_EQ(viewer.pageCount(), 1);
    auto action = [&](const char *text) {
        for (QAction *a : viewer.findChild<QToolBar *>()->actions()) {
            if (a->text() == QLatin1String(text)) return a;
        }
        ADD_FAILURE() << "no action " << text;
        return static_cast<QAction *>(nullptr);
    };

    // The last page: what could be laid out stays shown, the failure is said.
    action(">|")->trigger();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QLatin1String("the query failed"))) << failures[0].toStdString();
    EXPECT_GT(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.currentPage(), viewer.pageCount() - 1);
    EXPECT_FALSE(viewer.currentImage().isNull());

    // Print and export from the toolbar tell the failure in a message box.
    viewer.setPrinterChooser([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outPath("failing-print.pdf"));
        return true;
    });
    dialogs.Answer("the query failed");
    action("Print")->trigger();
    dialogs.AnswerSaveFile(outPath("failing.pdf"));
    dialogs.Answer("the query failed");
    action("Export")->trigger();
    EXPECT_EQ(dialogs.Pending(), 0u);
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_TRUE(dialogs.FileRequests()[0].filter.contains(QLatin1String("*.xlsx")));
}

// The toolbar's Export and Print to a file on a full disk (a folder with no
// room left; /dev/full) or where no file can be made: each is told, naming
// the file and the cause, and no file bears the name. Qt's PDF output ends
// well whatever became of its writes, so only the file written knows.
TEST_F(ViewerTest, AnExportOrAPrintToAFileThatCannotBeWrittenIsToldAndLeavesNoFile)
{
    ScriptedDialogs dialogs;
    ReportViewer viewer;
    viewer.setReportSource(report.get());
    viewer.ViewReport();
    auto action = [&](const char *text) {
        for (QAction *a : viewer.findChild<QToolBar *>()->actions())
            if (a->text() == QLatin1String(text)) return a;
        ADD_FAILURE() << "no action " << text;
        return static_cast<QAction *>(nullptr);
    };
    const QString full = outPath("full");
    QFile plain(outPath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        const char *what;
        QString file;
        QString cause;
    } cases[] = {
        {"a PDF on a full disk", full + "/list.pdf", "the disk holding " + full + " is full"},
        {"a workbook on a full disk", full + "/list.xlsx", "the disk holding " + full + " is full"},
        {"a PDF on /dev/full", QStringLiteral("/dev/full"), QStringLiteral("the disk holding /dev is full")},
        {"a PDF under a regular file", outPath("plain/list.pdf"),
         outPath("plain") + " is no folder: a file stands in its path"},
    };
    FullDisk disk(full);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString told = QStringLiteral("The file %1 could not be written: %2").arg(c.file, c.cause);
        const bool pdf = !c.file.endsWith(QLatin1String(".xlsx"));
        // The file named with /dev/full is there already: /dev/full is
        // exported as a workbook (no ".pdf"), so it is printed only.
        if (c.file != QLatin1String("/dev/full")) {
            dialogs.AnswerSaveFile(c.file);
            dialogs.Answer(told);
            action("Export")->trigger();
        }
        if (pdf) {
            viewer.setPrinterChooser([&](QPrinter &printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(c.file);
                return true;
            });
            if (QFileInfo::exists(c.file)) dialogs.Answer("already exists", platform::vbYes);
            dialogs.Answer(told);
            action("Print")->trigger();
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(outPath("plain/list.pdf")));
    EXPECT_TRUE(QFileInfo::exists("/dev/full") && !QFileInfo("/dev/full").isFile());
}

// The library that makes a workbook writes it in the temporary folder
// first; a temporary folder that cannot be made (a regular file stands in
// its path) is told as that, naming the file asked for, never as the
// library's "ZIP_ERRNO", and no workbook bears the name.
TEST_F(ViewerTest, AWorkbookWithoutATemporaryFolderIsToldSoAndLeavesNoFile)
{
    ScriptedDialogs dialogs;
    ReportViewer viewer;
    viewer.setReportSource(report.get());
    viewer.ViewReport();
    QFile plain(outPath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString tmp = outPath("plain/tmp");
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString file = outPath("list.xlsx");
    dialogs.AnswerSaveFile(file);
    dialogs.Answer(
        QStringLiteral("The file %1 could not be written: no workbook can be made in the temporary "
                       "folder: %2 is no folder: a file stands in its path")
            .arg(file, tmp));
    for (QAction *a : viewer.findChild<QToolBar *>()->actions())
        if (a->text() == QLatin1String("Export")) a->trigger();
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
