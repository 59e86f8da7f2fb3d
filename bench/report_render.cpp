// A 10,000-row grouped report: time until the first page can be shown
// (goal: under 200 ms) and rows per second rendering the whole to PDF
// (goal: at least 2,000). A result report holding a 50-page result: time
// until its first page can be shown, and until the whole is laid out. The
// grouped report exported to PDF from a viewer that shows it laid out: from
// the viewer's own pages, beside a second rendering made for the export (as
// the viewer once did): time, and the memory the export takes beyond the
// viewer's (the peak resident size over the export less the size before).
#include "platform/database/database.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"

#include "support/bench_support.h"
#include "support/fifty_page_result.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Sets both the default size of the canned data and the row count behind the rows-per-second
// figure, so the two stay in step.
constexpr int Rows = 10000;

// Answers every query with the same canned rows.
class CannedConnection : public platform::Connection {
public:
    // The columns are matched to the row values by position: each row must hold its values in the
    // order of this list. The names become the field names that the report texts refer to.
    CannedConnection(const std::vector<std::pair<const char *, platform::FieldType>> &columns,
                     std::vector<std::vector<QVariant>> rows)
        : rows_(std::move(rows))
    {
        for (const auto &[name, type] : columns) {
            platform::FieldInfo f;
            f.name = QString::fromLatin1(name);
            f.type = type;
            fields_.push_back(f);
        }
    }
    void Open() override {}
    void Close() override {}
    int State() const override { return 1; }
    platform::Recordset Execute(const QString &, long *) override
    {
        // The SQL is not looked at, so a WHERE or ORDER BY in a report's query changes nothing:
        // the rows come back as stored. The time measured is therefore the report engine's,
        // without a database server's.
        return platform::Recordset(fields_, rows_);
    }
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *n) override
    {
        return {Execute(sql, n)};
    }
    platform::Recordset OpenUpdatable(const QString &sql) override { return Execute(sql, nullptr); }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void RollbackTrans() override {}
    bool InTransaction() const override { return false; }

private:
    std::vector<platform::FieldInfo> fields_;
    std::vector<std::vector<QVariant>> rows_;
};

// The names in the query must match the columns that Setup gives its connection. The text
// exercises a formula, a group with its own sum, a running total that starts again with each
// section, and a footer that needs the total page count.
const char *reportText = R"(report "Requests by Section"
page A4 portrait margins=10
parameter Hospital text default="General Hospital"
table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Section, Exam, Amount, RequestDate FROM {tbXRRequest} ORDER BY Section, RequestNum
end
formula Label = UpperCase({Exam})
group Section = {Section}
running Total sum reset=Section = {Amount}
section report-header height=12
  field w=190 h=8 align=center font=,14,bold = {?Hospital}
section page-header height=8
  text x=0 w=30 "Request"
  text x=30 w=70 "Examination"
  text x=100 w=35 "Date"
  text x=135 w=25 align=right "Amount"
  text x=160 w=30 align=right "Running"
  line x=0 y=7 w=190
section group-header Section height=7
  field w=100 font=,,bold = "Section " & {Section}
section details height=5
  field x=0 w=30 = {RequestNum}
  field x=30 w=70 = {@Label}
  field x=100 w=35 format=date = {RequestDate}
  field x=135 w=25 align=right format=currency = {Amount}
  field x=160 w=30 align=right format=currency = {#Total}
section group-footer Section height=7
  field x=100 w=35 = "Total " & {Section}
  field x=135 w=25 align=right format=currency = Sum({Amount})
section report-footer height=8
  field x=100 w=35 = "Grand total"
  field x=135 w=25 align=right format=currency = Sum({Amount})
section page-footer height=6
  field w=190 align=center = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)";

// Every value follows from the row index, so each run renders the same data. Row 67 becomes
// R000067 in section US (67 % 5 = 2), Examination 30, raw amount 1,008,375, dated 12 January at
// 8:07. The modulo 28 keeps the day valid for the month, and even the 100,000 logbook rows keep
// the raw amount well within an int.
std::vector<std::vector<QVariant>> requestRows(int count = Rows)
{
    std::vector<std::vector<QVariant>> rows;
    const char *sections[] = {"CT", "MR", "US", "XR", "NM"};
    for (int i = 0; i < count; ++i) {
        rows.push_back({QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')),
                        QString::fromLatin1(sections[i % 5]), QStringLiteral("Examination %1").arg(i % 37),
                        QVariant::fromValue(platform::Currency::fromRaw(1000000 + i * 125)),
                        QDateTime(QDate(2026, 1, 1 + i % 28), QTime(8, i % 60))});
    }
    return rows;
}

// The whole result sits in one rich-text field of a single row, so the details section has to flow
// over many pages, unlike the many short rows of the grouped report.
const char *resultReportText = R"(report "Radiology Result"
page A4 portrait margins=10
table tbXRResult RADIOLOGY.dbo.tbXRResult
query
  SELECT RequestNum, Interpretation FROM {tbXRResult}
end
section page-header height=8
  field w=190 font=,12,bold = "RADIOLOGY RESULT  " & {RequestNum}
section details height=10
  richtext w=190 = {Interpretation}
section page-footer height=6
  field w=190 align=center = "Page " & ToText(PageNumber)
)";

// The temporary folder is declared first because the constructor body writes both report files
// into it. It is removed with this object, so the paths hold only as long as the Setup lives.
struct Setup {
    QTemporaryDir dir;
    CannedConnection connection{{{"RequestNum", platform::FieldType::Text},
                                 {"Section", platform::FieldType::Text},
                                 {"Exam", platform::FieldType::Text},
                                 {"Amount", platform::FieldType::Currency},
                                 {"RequestDate", platform::FieldType::DateTime}},
                                requestRows()};
    CannedConnection resultConnection{
        {{"RequestNum", platform::FieldType::Text}, {"Interpretation", platform::FieldType::Text}},
        {{QStringLiteral("R000001"), QString::fromLatin1(benchsupport::FiftyPageResult())}}};
    QString path, resultPath;
    Setup()
    {
        path = write("Requests.rpt", reportText);
        resultPath = write("Result.rpt", resultReportText);
    }
    QString write(const char *name, const char *text)
    {
        const QString file = dir.filePath(QString::fromLatin1(name));
        // The file is closed when f goes out of scope on return, which puts the text on disk
        // before an engine opens it.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return file;
    }
};

Setup &setup()
{
    // Built on first use, when a benchmark body runs, and kept until the program ends. The engines
    // hold pointers to its connections, so it must outlive them.
    static Setup s;
    return s;
}

// Opens the report, renders it and paints its first page as the viewer shows it.
void firstPage(benchmark::State &state, platform::Connection &connection, const QString &path)
{
    platform::ReportEngine engine(&connection);
    for (auto _ : state) {
        // Opening and rendering are repeated in each iteration, so the time covers reading the
        // report file, fetching the rows and laying out one page, not just the painting.
        auto report = engine.OpenReport(path);
        auto doc = report->Render();
        doc->paginate(1);
        QImage image = doc->pageImage(0, 96);
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_FirstPage(benchmark::State &state)
{
    firstPage(state, setup().connection, setup().path);
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WholeReportToPdf(benchmark::State &state)
{
    platform::ReportEngine engine(&setup().connection);
    const QString out = setup().dir.filePath("out.pdf");
    for (auto _ : state) {
        auto report = engine.OpenReport(setup().path);
        report->ExportToPdf(out);
    }
    // The library divides this total by the measured time. Three iterations make 30,000 rows, so
    // the goal of 2,000 a second allows 15 seconds for them together.
    state.counters["rows_per_second"] =
        benchmark::Counter(double(Rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstPageOfFiftyPageResult(benchmark::State &state)
{
    firstPage(state, setup().resultConnection, setup().resultPath);
}
BENCHMARK(BM_FirstPageOfFiftyPageResult)->Unit(benchmark::kMillisecond);

void BM_WholeFiftyPageResultLaidOut(benchmark::State &state)
{
    platform::ReportEngine engine(&setup().resultConnection);
    int pages = 0;
    for (auto _ : state) {
        auto report = engine.OpenReport(setup().resultPath);
        auto doc = report->Render();
        doc->paginateAll();
        // Kept outside the loop so that the counter can report the last iteration's page count,
        // which shows that the result really fills about 50 pages.
        pages = doc->pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WholeFiftyPageResultLaidOut)->Unit(benchmark::kMillisecond);

// The year's logbook in small: the grouped report over ten times the rows.
constexpr int LogbookRows = 10 * Rows;

platform::Connection &logbookConnection()
{
    // Kept apart from Setup so that the 100,000 rows are built only when the export benchmark
    // runs. The columns must stay in the order in which requestRows fills them.
    static CannedConnection connection{{{"RequestNum", platform::FieldType::Text},
                                        {"Section", platform::FieldType::Text},
                                        {"Exam", platform::FieldType::Text},
                                        {"Amount", platform::FieldType::Currency},
                                        {"RequestDate", platform::FieldType::DateTime}},
                                       requestRows(LogbookRows)};
    return connection;
}

// Arg 0: from the viewer's own document; 1: a second rendering beside it.
void BM_ExportFromTheViewer(benchmark::State &state)
{
    platform::ReportEngine engine(&logbookConnection());
    const QString out = setup().dir.filePath("viewer.pdf");
    double beyond = 0;
    for (auto _ : state) {
        // Opening the report and laying it out in the viewer is preparation and stays out of the
        // time.
        state.PauseTiming();
        auto report = engine.OpenReport(setup().path);
        platform::ReportViewer viewer;
        viewer.setReportSource(report.get());
        viewer.ViewReport();
        // The viewer completes its pages while events are processed, so the loop has to run them.
        // Waiting for the end keeps the layout's time and memory out of the export's figures.
        while (!viewer.isComplete())
            QApplication::processEvents();
        // Read before the peak is restarted and after the viewer is complete, so the rows and the
        // viewer's pages already count in the base. Without the restart, the peak could still be
        // the one reached during layout.
        const double before = benchsupport::StatusMb("VmRSS");
        // The peak resident size starts again from the present one.
        benchsupport::RestartPeakMb();
        state.ResumeTiming();
        if (state.range(0) == 0)
            viewer.ExportReport(out);
        else
            report->ExportToPdf(out);
        state.PauseTiming();
        // With 400 MB resident before and a peak of 460 MB, the export took 60 MB beyond the
        // viewer. The largest difference is kept if there are several iterations.
        beyond = std::max(beyond, benchsupport::StatusMb("VmHWM") - before);
        // Timing must be running again when the iteration ends. The viewer and then the report are
        // destroyed after this line, so their release is part of the measured time.
        state.ResumeTiming();
    }
    state.counters["MB_beyond_viewer"] = beyond;
    state.counters["rows"] = LogbookRows;
}
// A single iteration for each way of exporting, since the untimed preparation would be repeated
// with every further one.
BENCHMARK(BM_ExportFromTheViewer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // No closing step is passed, as these benchmarks set no user session; their connections are
    // statics of this file.
    return benchsupport::RunHeadless(argc, argv);
}
