// The month's request list, counts, charges, film, stock and turnaround
// reports on the department of the worklist benchmarks (1,000,000
// requests), as the report launcher opens them from the program's own
// report files: from Ok to the first page in the viewer (goal: under 200 ms
// per family's largest month; the logbook under 50 ms), and the whole month
// rendered to PDF (goal: at least 2,000 rows a second). Measured here: the
// logbook 8 ms from its first 200 rows (100 ms while the whole month was
// read before its first page, each request's company looked up though none
// was asked for; 130 ms while the rows its query had already put in order
// were sorted again and every group key compared as text), the
// statistical counts 45 ms, films 32 ms (8.5 s before the spoilt films'
// requests were looked up one by one instead of joined to the request view),
// turnaround 79 ms; the audit of charges 2 ms and stock 1 ms (the bench
// department has only the demo's bills and postings); the month's 6,294
// turnaround lines to PDF at 4,700 rows a second. On a machine at a load of
// 20, CPU time: films 13-19 ms (400-500 ms while the cancelled requests
// were found among every request), the logbook 11-14 ms, counts 119-142
// ms, turnaround 83-126 ms. On the department server (RADIOLOGY_PG_BENCH,
// the same department copied there): the logbook 17-21 ms (369 ms while it
// joined the month's requests to the whole X-ray result table first),
// counts 176-216 ms (321), turnaround 216-246 ms (436), films 50 ms; the
// bench department's requests have no films entered, so that films
// measures the requests' reading more than their films'. Interleaved at a
// load of 2-8: counts 53-63 ms embedded and 66-80 ms on the department
// server (97-122 and 97-110 while every request was joined to its doctor
// and its company, whichever the grouping, and the request view's every
// column copied on the way to the counting), turnaround 45-62 and 115-124
// ms (72-96 and 146-179 while the month's rows were read and put in order
// before the first page).
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/forms.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/services/services.h"
#include "reports/frmdaterange.h"

#include "support/bench_support.h"
#include "support/quiet_report_window.h"
#include "support/worklist_requests.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// The viewer as far as the user waits for it: the report laid out to its
// first page, painted; the whole month to PDF when asked.
class MonthWindow : public benchsupport::QuietReportWindow {
public:
    static inline QString pdf;
    static inline int rows = 0;
    void Open(platform::Report &report, const platform::ReportWindowSettings &) override
    {
        auto doc = report.Render();
        if (pdf.isEmpty()) {
            doc->paginate(1);
            QImage page = doc->pageImage(0, 96);
            benchmark::DoNotOptimize(page.bits());
            return;
        }
        doc->paginateAll();
        rows = doc->rowCount();
        report.ExportToPdf(pdf);
    }
};

struct Setup {
    QTemporaryDir out;
    Setup()
    {
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        common::SetUserSession(std::make_shared<common::FixedUserSession>(benchsupport::WorklistDepartment(),
                                                                          QStringLiteral("E001")));
        auto &p = common::Prog;
        p.HospitalName = QStringLiteral("Quillmere Medical Center");
        p.CurrentRevenueID = QStringLiteral("XR");
        p.CurrentSectionName = QStringLiteral("X-Ray");
        p.CurrentSectionForm = QStringLiteral("XRAY");
        p.CurrentGtype = QStringLiteral("2");
        const QDate day = benchsupport::WorklistPageDay();
        const QDate month(day.year(), day.month(), 1);
        platform::SetClock([month] { return QDateTime(month.addDays(14), QTime(9, 0)); });
        platform::SetReportWindowFactory([] { return std::make_unique<MonthWindow>(); });
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

// The launcher with the code, the current month in its date boxes.
reports::frmDateRange &launcherFor(const char *code)
{
    reports::frmDateRange &launcher = reports::frmDateRange::Default();
    launcher.ReportCode = QString::fromLatin1(code);
    launcher.Load();
    return launcher;
}

void BM_OkToFirstPage(benchmark::State &state, const char *code)
{
    setup();
    MonthWindow::pdf.clear();
    reports::frmDateRange &launcher = launcherFor(code);
    for (auto _ : state)
        launcher.cmdOk_Click();
    launcher.Unload();
}
BENCHMARK_CAPTURE(BM_OkToFirstPage, films, "FILMINVENT")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OkToFirstPage, stock, "STAT")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OkToFirstPage, request_list, "LOGBOOK")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OkToFirstPage, counts, "STATISCALREPORTS")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OkToFirstPage, charges, "AUDIT")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OkToFirstPage, turnaround, "TURN AROUND TIME - DETAILED")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_TheWholeMonthToPdf(benchmark::State &state, const char *code)
{
    Setup &s = setup();
    MonthWindow::pdf = s.out.filePath(QStringLiteral("month.pdf"));
    reports::frmDateRange &launcher = launcherFor(code);
    for (auto _ : state)
        launcher.cmdOk_Click();
    launcher.Unload();
    MonthWindow::pdf.clear();
    state.counters["rows"] = MonthWindow::rows;
    state.counters["rows_per_second"] = benchmark::Counter(
        double(MonthWindow::rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_TheWholeMonthToPdf, turnaround, "TURN AROUND TIME - DETAILED")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] {
        platform::DestroyAllForms();
        platform::SetReportWindowFactory({});
        common::SetUserSession({});
    });
}
