// A long report in the viewer, on either server: after its first page the
// viewer reads the rest of the rows a slice at a time between the window's
// events, saying so; closing the window then ends the read at once, nothing
// of it left on the server, and another workstation's save goes through.
// Left alone it ends with every page and the right totals. A print or an
// export from the viewer goes from the viewer's own pages (the report's
// query is not sent again), unless the report's parameters changed since.
#include "logbook_viewer.h"

#include "support/demo_on_server.h"

#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ViewerReading : public logbook::LogbookViewerTest, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override { openLogbook(place.open(GetParam()), place.open(GetParam())); }
    // Gone after TearDown closed every connection to it.
    DemoOnServer place;
};

TEST_P(ViewerReading, ClosingTheWindowWhileTheRestIsReadEndsTheReadAndHoldsNothing)
{
    platform::ReportViewer &shown = show();
    ASSERT_GE(shown.pageCount(), 1);
    const long firstRows = workstation->handedOut;
    EXPECT_LT(firstRows, Rows) << "page 1 waits only for its own rows";
    // The window goes on answering while the rest is read, and says so.
    ASSERT_TRUE(waitFor([&] { return workstation->handedOut > firstRows; }));
    EXPECT_TRUE(status().contains(QLatin1String("Reading rows..."))) << status().toStdString();
    EXPECT_FALSE(shown.isComplete());

    window->close();
    ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
    const long handedOut = workstation->handedOut;
    EXPECT_LT(handedOut, firstRows + Rows / 2) << "the read went on after the window closed";
    EXPECT_EQ(workstation->readsOpen, 0) << "a read of the rows stayed open";
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(workstation->handedOut, handedOut);
    // Nothing of the read holds another workstation's save back.
    EXPECT_NO_THROW(saveElsewhere());
}

TEST_P(ViewerReading, LeftAloneTheViewerEndsWithEveryPageAndItsExportIsMadeOfThem)
{
    platform::ReportViewer &shown = show();
    ASSERT_TRUE(waitFor([&] { return shown.isComplete(); }));
    EXPECT_EQ(workstation->readsOpen, 0);
    const int pages = shown.pageCount();
    // Four wards of 5,000 lines, some 60 lines a page.
    EXPECT_GT(pages, Rows / 80);
    EXPECT_EQ(shown.document()->rowCount(), Rows);
    EXPECT_TRUE(status().contains(QStringLiteral("Page 1 of %1").arg(pages))) << status().toStdString();

    // Exported from the viewer: its own pages, the report not read again.
    const int queriesBefore = mainQueries;
    const long rowsBefore = workstation->handedOut;
    const QString pdf = folder.filePath(QStringLiteral("logbook.pdf"));
    shown.ExportReport(pdf);
    EXPECT_EQ(mainQueries, queriesBefore) << "the export rendered the report again";
    EXPECT_EQ(workstation->handedOut, rowsBefore);
    EXPECT_EQ(pdfPages(pdf), pages);
    const QString text = pdfText(pdf);
    for (const QString &line : totals())
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("%1\n").arg(First + Rows - 1)));
    // So is a workbook.
    const QString xlsx = folder.filePath(QStringLiteral("logbook.xlsx"));
    shown.ExportReport(xlsx);
    EXPECT_EQ(mainQueries, queriesBefore);
    EXPECT_TRUE(QFileInfo(xlsx).size() > 0);
}

TEST_P(ViewerReading, AnExportWhileTheRowsAreReadFinishesTheViewersOwnRead)
{
    platform::ReportViewer &shown = show();
    const long firstRows = workstation->handedOut;
    ASSERT_TRUE(waitFor([&] { return workstation->handedOut > firstRows; }));
    ASSERT_FALSE(shown.isComplete());
    const int queriesBefore = mainQueries;
    const QString pdf = folder.filePath(QStringLiteral("early.pdf"));
    // Stopped with the Cancel of its progress after a slice: nothing
    // written, and the viewer goes on reading where the export left off.
    dialogs.CancelProgressAt(2);
    EXPECT_THROW(shown.ExportReport(pdf), platform::ReportStopped);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    const long stoppedAt = workstation->handedOut;
    EXPECT_LT(stoppedAt, firstRows + Rows);
    ASSERT_TRUE(waitFor([&] { return workstation->handedOut > stoppedAt; }));
    shown.ExportReport(pdf);
    // The read under way was carried on, under the export's progress.
    EXPECT_EQ(mainQueries, queriesBefore) << "the export rendered the report again";
    EXPECT_EQ(workstation->handedOut, firstRows + Rows);
    ASSERT_FALSE(dialogs.Progress().empty());
    EXPECT_TRUE(dialogs.Progress().back().text.startsWith(QLatin1String("Exporting Logbook to ")));
    EXPECT_TRUE(shown.isComplete());
    EXPECT_EQ(pdfPages(pdf), shown.pageCount());
    const QString text = pdfText(pdf);
    for (const QString &line : totals())
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

TEST_P(ViewerReading, RowsChangedAfterTheFirstPageMakeThePagesAgain)
{
    platform::ReportViewer &shown = show();
    ASSERT_GE(shown.pageCount(), 1);
    // Another workstation takes the first line away after the first page
    // was laid out with it, before the rest is read.
    other->Execute(
        QStringLiteral("DELETE FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = %1").arg(First));
    ASSERT_TRUE(waitFor([&] { return shown.isComplete(); }));
    EXPECT_EQ(shown.document()->rowCount(), Rows - 1);
    const QString pdf = folder.filePath(QStringLiteral("changed.pdf"));
    shown.ExportReport(pdf);
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("%1\n").arg(First)));
    for (const QString &line : totals({First}))
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

TEST_P(ViewerReading, AReportWhoseParametersChangedSinceItWasShownIsRenderedAgain)
{
    platform::ReportViewer &shown = show();
    ASSERT_TRUE(waitFor([&] { return shown.isComplete(); }));
    report->ParameterFields(QStringLiteral("Heading")).SetCurrentValue(QStringLiteral("Census of the year"));
    const int queriesBefore = mainQueries;
    const QString pdf = folder.filePath(QStringLiteral("census.pdf"));
    shown.ExportReport(pdf);
    EXPECT_GT(mainQueries, queriesBefore);
    EXPECT_TRUE(pdfText(pdf).contains(QLatin1String("Census of the year")));
    // And the viewer shows what was exported.
    EXPECT_TRUE(shown.document()->shows(*report));
    EXPECT_EQ(pdfPages(pdf), shown.pageCount());
}

// A first page that needs every row: a total of the whole report or of a
// group running past the first rows read, rows the report orders otherwise
// than the query, a summary whose first page holds every group. The viewer
// reads them as it reads the rest after a first page: a slice a turn of the
// event loop, saying so, a close ending the read; left alone, the first
// page is laid out from every row, its totals those of every row.
TEST_P(ViewerReading, AFirstPageThatNeedsEveryRowReadsThemASliceAtATime)
{
    const QString query = QStringLiteral(R"(table t RADIOLOGY.dbo.tbRadiology_UserLogin
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'LOGBOOK' ORDER BY logsequence
end
)");
    const QString wardTotal = QStringLiteral(
        R"("Total of " & {Remarks} & ": " & Count({logsequence}) & " rows, " & Sum({logsequence}))");
    const QString grandTotal =
        QStringLiteral(R"("Grand total: " & Count({logsequence}) & " rows, " & Sum({logsequence}))");
    const QString details = QStringLiteral("section details height=4\n  field w=40 = {logsequence}\n");
    const QStringList all = totals();
    struct Case {
        const char *what;
        QString text;          // the report, after its query
        QStringList firstPage; // lines page 1 shows
    };
    const Case cases[] = {
        {"a grand total in the report's header",
         QStringLiteral("section report-header height=8\n  field w=180 = %1\n").arg(grandTotal) + details,
         {all.last()}},
        {"the first ward's total in its header",
         QStringLiteral("group Ward = {Remarks}\nsection group-header Ward height=6\n  field w=180 = %1\n")
                 .arg(wardTotal) +
             details,
         {all.first()}},
        {"a grand total that grows, measured while the page is laid out",
         QStringLiteral("section report-header height=8\n  field w=180 grow = %1\n").arg(grandTotal) +
             details,
         {all.last()}},
        {"the rows in the report's order, the last first",
         QStringLiteral("sort descending = {logsequence}\n") + details,
         {QStringLiteral("%1\n%2\n").arg(First + Rows - 1).arg(First + Rows - 2)}},
        {"the wards' totals alone",
         QStringLiteral("group Ward = {Remarks}\nsection details height=4\n  field w=40 = {logsequence}\n"
                        "  suppress True\nsection group-footer Ward height=6\n  field w=180 = %1\n"
                        "section report-footer height=6\n  field w=180 = %2\n")
             .arg(wardTotal, grandTotal),
         all},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        delete window.data();
        QFile file(folder.filePath(QStringLiteral("FirstPage%1.rpt").arg(++n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral("report \"First page\"\npage A4 portrait margins=10\n") + query + c.text)
                       .toUtf8());
        file.close();
        report = platform::ReportEngine(workstation.get()).OpenReport(file.fileName());

        // Closed while it reads: the read ends there, nothing held.
        long before = workstation->handedOut;
        platform::ReportViewer *shown = &show();
        const long firstRows = workstation->handedOut - before;
        const bool reading = !shown->document()->allRowsRead();
        EXPECT_TRUE(reading) << "every row was read before the window could answer";
        EXPECT_LT(firstRows, Rows);
        EXPECT_TRUE(status().contains(QLatin1String("Reading rows..."))) << status().toStdString();
        if (!reading) continue;
        ASSERT_TRUE(waitFor([&] { return workstation->handedOut - before > firstRows; }));
        EXPECT_FALSE(shown->isComplete());
        window->close();
        ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
        const long handedOut = workstation->handedOut;
        EXPECT_LT(handedOut - before, firstRows + Rows / 2) << "the read went on after the window closed";
        EXPECT_EQ(workstation->readsOpen, 0) << "a read of the rows stayed open";
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(workstation->handedOut, handedOut);
        EXPECT_NO_THROW(saveElsewhere());

        // Left alone: page 1 laid out from every row.
        before = workstation->handedOut;
        shown = &show();
        ASSERT_TRUE(waitFor([&] { return shown->isComplete(); }));
        EXPECT_EQ(workstation->handedOut - before, firstRows + Rows);
        EXPECT_EQ(workstation->readsOpen, 0);
        EXPECT_TRUE(status().contains(QLatin1String("Page 1 of "))) << status().toStdString();
        EXPECT_FALSE(shown->currentImage().isNull()) << "page 1 is not shown";
        const QString pdf = folder.filePath(QStringLiteral("firstpage%1.pdf").arg(n));
        shown->ExportReport(pdf);
        const QString firstPage = pdfText(pdf, 1);
        for (const QString &line : c.firstPage)
            EXPECT_TRUE(firstPage.contains(line)) << line.toStdString() << "\nnot in\n"
                                                  << firstPage.left(400).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ViewerReading, EitherServer(), ServerName);

} // namespace
