// A long report in the viewer on the department server: a logbook of
// 100,000 lines in four wards, on a workstation's own connection. Measured:
// from the report opened to its first page painted (the rows read first,
// 200 of them; goal: under 200 ms, as on the embedded server); the first
// slice of the rest read after it, the longest the window waits while the
// viewer reads on (the read's start on the server comes with it); the whole
// rest read, a slice at a time; a first page that needs every row (the
// grand total in the report's header), from the report opened to page 1;
// and a save of the same workstation made between two slices of a read
// under way.
//
// Measured here (a loaded machine, load 20-25 on 8 cores, a throw-away
// cluster on loopback): the first page 25-27 ms; the first slice of the
// rest 56-57 ms, the query's whole run on the server included (60-61 ms
// while each read opened a connection of its own and began a transaction
// there); the whole rest 159-174 ms (202-212 ms then); a first page that
// needs every row 212-213 ms (223-299 ms); a save between two slices
// 0.12-0.16 ms (0.18-0.20 ms while the read held a transaction open).
//
// And a census of a million lines read as the viewer reads it, a slice a
// turn of the window's event loop: the longest turn is the longest the
// window answers nothing. Measured here (load 15-18 on 8 cores): the longest
// turn 25 ms (792 ms while a slice waited for the cursor's declaration,
// which runs the whole query on the server), the first page 22 ms, the
// whole rest 1.2 s in 527 turns (1.6 s in 501); the first slice of the
// logbook's rest 23 ms (49 ms).
//
// The server: RADIOLOGY_PG_BENCH (a libpq connection string of a
// maintenance database; the benchmark makes and drops its own database
// there), else a throw-away cluster (scripts/pg-cluster).
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"

#include "support/backend.h"
#include "support/bench_support.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr int Rows = 100'000;

const char *Logbook = R"(report "Logbook"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbRadiology_UserLogin
query
  SELECT logsequence, EmployeeID, LogInDate, Remarks FROM {t} WHERE EmployeeID = 'LOGBOOK' ORDER BY logsequence
end
group Ward = {Remarks}
section %1 height=8
  field w=180 = "Grand total: " & Count({logsequence}) & " lines"
section group-header Ward height=6
  field w=100 = {Remarks}
section details height=4
  field x=0 w=40 = {logsequence}
  field x=40 w=40 = {EmployeeID}
  field x=80 w=50 format=date = {LogInDate}
section page-footer height=6
  field w=100 = "Page " & ToText(PageNumber)
)";

struct Department {
    benchsupport::DepartmentCluster cluster;
    server::pg::Settings admin = benchsupport::SettingsOf(cluster.conninfo());
    server::pg::Settings settings = [this] {
        server::pg::Settings s = admin;
        s.database = QStringLiteral("rad_bench_viewer");
        return s;
    }();
    QTemporaryDir folder;
    std::shared_ptr<server::PgConnection> workstation;
    // The grand total at the report's end, and in its header.
    std::unique_ptr<platform::Report> logbook, totalFirst;

    Department()
    {
        {
            server::pg::Link link(admin);
            link.exec(QStringLiteral("DROP DATABASE IF EXISTS rad_bench_viewer WITH (FORCE)"));
            link.exec(QStringLiteral("CREATE DATABASE rad_bench_viewer TEMPLATE template0 ENCODING 'UTF8'"));
        }
        {
            server::pg::Link link(settings);
            server::pg::applySchema(link);
            link.exec(QStringLiteral("INSERT INTO \"RADIOLOGY\".tbradiology_userlogin (logsequence, "
                                     "employeeid, logindate, remarks) SELECT 900000 + n, 'LOGBOOK', "
                                     "timestamp '2026-03-01 08:00' + n * interval '1 minute', "
                                     "'Ward ' || chr(65 + (n - 1) * 4 / %1) FROM generate_series(1, %1) n")
                          .arg(Rows));
            link.exec(QStringLiteral("VACUUM ANALYZE"));
        }
        workstation = std::make_shared<server::PgConnection>(settings);
        workstation->Open();
        logbook = open(QStringLiteral("report-footer"));
        totalFirst = open(QStringLiteral("report-header"));
    }
    ~Department()
    {
        logbook.reset();
        totalFirst.reset();
        workstation->Close();
        server::pg::Link link(admin);
        link.exec(QStringLiteral("DROP DATABASE IF EXISTS rad_bench_viewer WITH (FORCE)"));
    }
    std::unique_ptr<platform::Report> open(const QString &where)
    {
        QFile file(folder.filePath(where + QStringLiteral(".rpt")));
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(QString::fromLatin1(Logbook).arg(where).toUtf8());
        file.close();
        return platform::ReportEngine(workstation.get()).OpenReport(file.fileName());
    }
};

std::unique_ptr<Department> made;

Department &department()
{
    if (!made) made = std::make_unique<Department>();
    return *made;
}

// The viewer's document as the viewer makes it, its first page painted.
std::unique_ptr<platform::ReportDocument> firstPage(platform::Report &report)
{
    auto doc = report.Render();
    doc->readRowsInSlices();
    doc->paginate(1);
    QImage page = doc->pageCount() > 0 ? doc->pageImage(0, 96) : QImage();
    // A page 1 that needs every row (found as it is laid out or painted)
    // waits for them, read a slice a turn, and is laid out again.
    if (doc->pageCount() == 0) {
        while (!doc->readRows()) {
        }
        doc->paginate(1);
        page = doc->pageImage(0, 96);
    }
    if (page.isNull()) std::abort();
    benchmark::DoNotOptimize(page.bits());
    return doc;
}

void BM_FirstPage(benchmark::State &state)
{
    Department &d = department();
    for (auto _ : state)
        firstPage(*d.logbook);
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FirstSliceOfTheRest(benchmark::State &state)
{
    Department &d = department();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = firstPage(*d.logbook);
        state.ResumeTiming();
        doc->readRows();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSliceOfTheRest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_TheWholeRest(benchmark::State &state)
{
    Department &d = department();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = firstPage(*d.logbook);
        state.ResumeTiming();
        while (!doc->readRows()) {
        }
        state.PauseTiming();
        if (doc->rowCount() != Rows) std::abort();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(Rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TheWholeRest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FirstPageNeedingEveryRow(benchmark::State &state)
{
    Department &d = department();
    for (auto _ : state)
        firstPage(*d.totalFirst);
}
BENCHMARK(BM_FirstPageNeedingEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SaveWhileAViewerReads(benchmark::State &state)
{
    Department &d = department();
    auto doc = firstPage(*d.logbook);
    doc->readRows();
    int n = 0;
    for (auto _ : state) {
        platform::Transaction save(*d.workstation);
        d.workstation->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = Remarks "
                                              "WHERE logsequence = %1")
                                   .arg(900001 + n++ % Rows));
        save.Commit();
    }
    while (!doc->readRows()) {
    }
}
BENCHMARK(BM_SaveWhileAViewerReads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// A census of a million lines, in a database of its own, read as the
// viewer reads it: page 1 from the first rows, then the rest a slice a turn
// of the window's event loop. Measured: the longest turn (the longest the
// window answers nothing), the first page, and the whole rest.
struct Census {
    static constexpr int Lines = 1'000'000;
    benchsupport::DepartmentCluster cluster;
    server::pg::Settings admin = benchsupport::SettingsOf(cluster.conninfo());
    server::pg::Settings settings = [this] {
        server::pg::Settings s = admin;
        s.database = QStringLiteral("rad_bench_viewer_census");
        return s;
    }();
    QTemporaryDir folder;
    std::shared_ptr<server::PgConnection> workstation;
    std::unique_ptr<platform::Report> census;

    Census()
    {
        {
            server::pg::Link link(admin);
            link.exec(QStringLiteral("DROP DATABASE IF EXISTS rad_bench_viewer_census WITH (FORCE)"));
            link.exec(
                QStringLiteral("CREATE DATABASE rad_bench_viewer_census TEMPLATE template0 ENCODING 'UTF8'"));
        }
        {
            server::pg::Link link(settings);
            server::pg::applySchema(link);
            link.exec(QStringLiteral("INSERT INTO \"RADIOLOGY\".tbradiology_userlogin (logsequence, "
                                     "employeeid, logindate, remarks) SELECT 2000000 + n, 'CENSUS', "
                                     "timestamp '2026-03-01 08:00' + n * interval '1 second', "
                                     "'Bed ' || n FROM generate_series(1, %1) n")
                          .arg(Lines));
            link.exec(QStringLiteral("VACUUM ANALYZE"));
        }
        workstation = std::make_shared<server::PgConnection>(settings);
        workstation->Open();
        QFile file(folder.filePath(QStringLiteral("Census.rpt")));
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(R"(report "Census"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbRadiology_UserLogin
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'CENSUS' ORDER BY logsequence
end
section details height=4
  field w=40 = {logsequence}
  field x=40 w=60 = {Remarks}
)");
        file.close();
        census = platform::ReportEngine(workstation.get()).OpenReport(file.fileName());
    }
    ~Census()
    {
        census.reset();
        workstation->Close();
        server::pg::Link link(admin);
        link.exec(QStringLiteral("DROP DATABASE IF EXISTS rad_bench_viewer_census WITH (FORCE)"));
    }
};

std::unique_ptr<Census> censusMade;

void BM_LongestTurnOfAMillionLineRead(benchmark::State &state)
{
    if (!censusMade) censusMade = std::make_unique<Census>();
    Census &c = *censusMade;
    using Clock = std::chrono::steady_clock;
    double longest = 0, firstPage = 0, rest = 0;
    long turns = 0;
    for (auto _ : state) {
        const auto opened = Clock::now();
        auto doc = c.census->Render();
        doc->readRowsInSlices();
        doc->paginate(1);
        firstPage += std::chrono::duration<double, std::milli>(Clock::now() - opened).count();
        const auto reading = Clock::now();
        for (bool done = false; !done;) {
            const auto turn = Clock::now();
            done = doc->readRows();
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - turn).count());
            ++turns;
        }
        rest += std::chrono::duration<double, std::milli>(Clock::now() - reading).count();
        if (doc->rowCount() != Census::Lines) std::abort();
    }
    const double n = double(state.iterations());
    state.counters["longest_turn_ms"] = longest;
    state.counters["first_page_ms"] = firstPage / n;
    state.counters["whole_rest_ms"] = rest / n;
    state.counters["turns"] = double(turns) / n;
}
BENCHMARK(BM_LongestTurnOfAMillionLineRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] {
        made.reset();
        censusMade.reset();
    });
}
