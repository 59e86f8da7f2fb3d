// A long report in the viewer, on either server: after its first page the
// viewer reads the rest of the rows a slice at a time between the window's
// events, saying so; closing the window then ends the read at once, nothing
// of it left on the server, and another workstation's save goes through.
// Left alone it ends with every page and the right totals. A print or an
// export from the viewer goes from the viewer's own pages (the report's
// query is not sent again), unless the report's parameters changed since.
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"

#include "support/demo_on_server.h"
#include "support/dialog_script.h"
#include "support/report_text.h"
#include "support/ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The logbook's rows: Wards A to D, RowsPerWard each, numbered from First
// in the order the query reads them.
constexpr int Wards = 4;
constexpr int RowsPerWard = 5000;
constexpr int Rows = Wards * RowsPerWard;
constexpr qlonglong First = 900001;

const char *Logbook = R"(report "Logbook"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbRadiology_UserLogin
parameter Heading text default="Logbook"
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'LOGBOOK' ORDER BY logsequence
end
group Ward = {Remarks}
section report-header height=8
  field w=150 = {?Heading}
section group-header Ward height=6
  field w=100 = {Remarks}
section details height=4
  field w=40 = {logsequence}
section group-footer Ward height=6
  field w=180 = "Total of " & {Remarks} & ": " & Count({logsequence}) & " rows, " & Sum({logsequence})
section report-footer height=6
  field w=180 = "Grand total: " & Count({logsequence}) & " rows, " & Sum({logsequence})
section page-footer height=6
  field w=100 = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)";

// The workstation's connection as the report reads through it, counting
// the rows the server hands out (whole results and forward reads alike)
// and the forward reads still open.
class CountingConnection : public platform::Connection {
public:
    explicit CountingConnection(std::shared_ptr<platform::Connection> inner) : inner_(std::move(inner)) {}

    void Open() override { inner_->Open(); }
    void Close() override { inner_->Close(); }
    int State() const override { return inner_->State(); }
    platform::Recordset Execute(const QString &sql, long *rowsAffected = nullptr) override
    {
        NoteStatement(sql);
        platform::Recordset rs = inner_->Execute(sql, rowsAffected);
        if (rs.IsOpen()) handedOut += rs.RecordCount();
        return rs;
    }
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *rowsAffected = nullptr) override
    {
        NoteStatement(sql);
        auto sets = inner_->ExecuteAll(sql, rowsAffected);
        for (const auto &rs : sets)
            if (rs.IsOpen()) handedOut += rs.RecordCount();
        return sets;
    }
    platform::Recordset OpenUpdatable(const QString &sql) override { return inner_->OpenUpdatable(sql); }
    std::unique_ptr<platform::RowReader> ReadForward(const QString &sql) override
    {
        NoteStatement(sql);
        class Counted : public platform::RowReader {
        public:
            Counted(std::unique_ptr<platform::RowReader> inner, CountingConnection &c)
                : inner_(std::move(inner)), c_(c)
            {
                ++c_.readsOpen;
            }
            ~Counted() override
            {
                inner_.reset();
                --c_.readsOpen;
            }
            bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) override
            {
                const size_t before = rows.size();
                const bool more = inner_->ReadMore(rows, count);
                c_.handedOut += long(rows.size() - before);
                return more;
            }

        private:
            std::unique_ptr<platform::RowReader> inner_;
            CountingConnection &c_;
        };
        return std::make_unique<Counted>(inner_->ReadForward(sql), *this);
    }
    void BeginTrans() override { inner_->BeginTrans(); }
    void CommitTrans() override { inner_->CommitTrans(); }
    void RollbackTrans() override { inner_->RollbackTrans(); }
    bool InTransaction() const override { return inner_->InTransaction(); }

    long handedOut = 0;
    int readsOpen = 0;

private:
    std::shared_ptr<platform::Connection> inner_;
};

class ViewerReading : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        workstation = std::make_unique<CountingConnection>(place.open(GetParam()));
        other = place.open(GetParam());
        // The year's logbook in small, written by another workstation.
        for (int from = 0; from < Rows; from += 500) {
            QStringList values;
            for (int i = from; i < from + 500; ++i)
                values << QStringLiteral("(%1, 'LOGBOOK', '2026-03-01T08:00:00', 'Ward %2')")
                              .arg(First + i)
                              .arg(QChar(QLatin1Char('A').unicode() + i / RowsPerWard));
            other->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin "
                                          "(logsequence, EmployeeID, LogInDate, Remarks) VALUES ") +
                           values.join(QStringLiteral(", ")));
        }
        QFile file(folder.filePath(QStringLiteral("Logbook.rpt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Logbook);
        file.close();
        report = platform::ReportEngine(workstation.get()).OpenReport(file.fileName());
        // The main query, whenever it is sent.
        workstation->SetStatementHook([this](const QString &sql) {
            if (sql.contains(QLatin1String("'LOGBOOK'"))) ++mainQueries;
        });
    }
    void TearDown() override
    {
        delete window.data();
        report.reset();
    }

    // The viewer in a window of its own, showing the logbook's first page.
    platform::ReportViewer &show()
    {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(window);
        viewer = new platform::ReportViewer(window);
        layout->addWidget(viewer);
        viewer->setDisplayStatusBar(true);
        viewer->setReportSource(report.get());
        window->resize(900, 700);
        window->show();
        viewer->ViewReport();
        return *viewer;
    }
    static bool waitFor(const std::function<bool()> &condition) { return ui::WaitUntil(condition); }
    // What the viewer's status line says.
    QString status() const
    {
        QStringList texts;
        for (const QLabel *label : viewer->findChildren<QLabel *>())
            if (label->isVisible()) texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(-1)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The PDF's text, or one page's (from 1).
    static QString pdfText(const QString &pdf, int page = 0)
    {
        QStringList args{pdf, QStringLiteral("-")};
        if (page > 0)
            args = QStringList{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page)} +
                   args;
        QString text = reporttext::ReadLetters(run(QStringLiteral("pdftotext"), args));
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        return text.replace(blanks, QStringLiteral(" "));
    }
    static int pdfPages(const QString &pdf)
    {
        static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The totals the logbook prints, from the rows as inserted (less those
    // numbered in `gone`): each ward's count and sum, then the whole's.
    static QStringList totals(const QList<qlonglong> &gone = {})
    {
        QStringList lines;
        qlonglong allCount = 0, allSum = 0;
        for (int w = 0; w < Wards; ++w) {
            qlonglong count = 0, sum = 0;
            for (qlonglong n = First + w * RowsPerWard; n < First + (w + 1) * RowsPerWard; ++n) {
                if (gone.contains(n)) continue;
                ++count;
                sum += n;
            }
            lines << QStringLiteral("Total of Ward %1: %2 rows, %3")
                         .arg(QChar(QLatin1Char('A').unicode() + w))
                         .arg(count)
                         .arg(sum);
            allCount += count;
            allSum += sum;
        }
        lines << QStringLiteral("Grand total: %1 rows, %2").arg(allCount).arg(allSum);
        return lines;
    }
    // A save of another workstation on the logbook's rows. (Held by a lock
    // of the read, it would wait until its time-out: nothing lets it go.)
    void saveElsewhere()
    {
        platform::Transaction save(*other);
        other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = Remarks "
                                      "WHERE EmployeeID = 'LOGBOOK'"));
        save.Commit();
    }

    DemoOnServer place;
    QTemporaryDir folder;
    std::unique_ptr<CountingConnection> workstation;
    std::shared_ptr<platform::Connection> other;
    std::unique_ptr<platform::Report> report;
    QPointer<QWidget> window;
    QPointer<platform::ReportViewer> viewer;
    int mainQueries = 0;
    ScriptedDialogs dialogs;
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
