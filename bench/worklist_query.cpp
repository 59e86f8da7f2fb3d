// The worklist's query shape (requests joined to patient, doctor and exam
// master, a date range, TOP, ORDER BY) sent as T-SQL through the connection,
// against the same query written by hand for SQLite on the same handle.
//
// The database is the department of 1,000,000 requests of the worklist
// benchmarks (support/worklist_requests.h), generated once and reused.

#include "support/worklist_requests.h"

#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "server/engine/layout.h"
#include "server/engine/server.h"
#include "server/engine/values.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

// Both forms of the query take their dates from this one value, so they ask for the same day.
const QDate PageDay = benchsupport::WorklistPageDay();

// The range is half open: for 5 March 2024 it runs from '3/5/2024' up to but not including
// '3/6/2024', so every time of that day is inside and the next midnight is not.
QString dialectSqlFor(const QDate &day)
{
    return QStringLiteral(
               "SELECT TOP 200 r.RequestNum, r.TransDate, p.LastName + ', ' + p.FirstName AS PatientName,"
               " d.Lastname AS DoctorName, e.Description AS ExamName, e.RateA, r.swfin"
               " FROM Radiology..tbXRRequest r WITH (NOLOCK)"
               " INNER JOIN Patient_Data.dbo.tbMaster p ON p.HospNum = r.HospNum"
               " INNER JOIN Build_File..tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode"
               " INNER JOIN Radiology..tbBillExamListing e ON e.RevenueID = r.RevenueID AND e.ItemID = r.Code"
               " WHERE r.TransDate >= '%1' AND r.TransDate < '%2' AND r.RevenueID = 'XR'"
               " ORDER BY r.TransDate DESC")
        .arg(day.toString(QStringLiteral("M/d/yyyy")), day.addDays(1).toString(QStringLiteral("M/d/yyyy")));
}

// Built once, so every pass sends the identical text. The benchmark with new texts measures the
// opposite case.
const QString &dialectSql()
{
    static const QString sql = dialectSqlFor(PageDay);
    return sql;
}

// The columns, joins, range and order must stay equal to those of dialectSqlFor, or the ratio
// printed at the end compares different work. Only the spelling differs: || for +, LIMIT for TOP,
// and the date bounds already in the server's storage form, since no translation happens here.
const QString &handSql()
{
    static const QString sql =
        QStringLiteral(
            "SELECT r.RequestNum, r.TransDate, p.LastName || ', ' || p.FirstName AS PatientName,"
            " d.Lastname AS DoctorName, e.Description AS ExamName, e.RateA, r.swfin"
            " FROM RADIOLOGY.tbXRRequest r"
            " JOIN PATIENT_DATA.tbMaster p ON p.HospNum = r.HospNum"
            " JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode"
            " JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = r.RevenueID AND e.ItemID = r.Code"
            " WHERE r.TransDate >= '%1' AND r.TransDate < '%2' AND r.RevenueID = 'XR'"
            " ORDER BY r.TransDate DESC LIMIT 200")
            .arg(server::dialect::storageText(QDateTime(PageDay, QTime(0, 0))),
                 server::dialect::storageText(QDateTime(PageDay.addDays(1), QTime(0, 0))));
    return sql;
}

// The pointer is borrowed, so callers must not delete it.
server::EmbeddedConnection *connection()
{
    return benchsupport::WorklistRequests().get();
}

// The recordset is made and destroyed inside the loop, so its filling and its release both count
// in the time.
void throughDialect(benchmark::State &state)
{
    auto *db = connection();
    long rows = 0;
    for (auto _ : state) {
        const platform::Recordset rs = db->Execute(dialectSql());
        rows = rs.RecordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(rows);
}

// Each day's text is new to the server (the program writes the dates into
// the text): translation and preparation are part of every run.
void throughDialectNewText(benchmark::State &state)
{
    auto *db = connection();
    long rows = 0;
    qint64 offset = 0;
    for (auto _ : state) {
        // The day steps back by one each pass and wraps after 1,000: offset 0 asks for PageDay,
        // 999 for 999 days earlier, and 1,000 for PageDay again. The number appended below is a
        // trailing SQL comment, so it changes the text but not the result.
        const QString sql = dialectSqlFor(PageDay.addDays(-(offset++ % 1000)));
        // Second-level salt so no text repeats however long the run.
        const platform::Recordset rs = db->Execute(sql + QStringLiteral(" -- %1").arg(offset));
        rows = rs.RecordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(rows);
}

// This is the baseline: it steps SQLite directly on the handle of the same session, so both sides
// read the same database through the same open connection. The statement is prepared once, before
// the loop, so the time covers only running it and reading the values.
void handWritten(benchmark::State &state)
{
    auto *db = connection();
    sqlite3 *handle = db->session()->handle();
    // Tables named <DATABASE>.<table> as the server's file names them.
    const QByteArray sql = server::engine::storedNamesIn(handSql(), QString()).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // The length of -1 tells SQLite to read up to the terminating zero. On failure the statement
    // stays null, so there is nothing to finalize before returning.
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(handle));
        return;
    }
    const int columns = sqlite3_column_count(stmt);
    std::vector<platform::FieldType> kinds;
    // The kinds come from the declared column types and are worked out once, not per row. SQLite
    // reports no declared type for an expression, so PatientName passes a null pointer here.
    for (int c = 0; c < columns; ++c)
        kinds.push_back(server::engine::fieldTypeOfDeclared(sqlite3_column_decltype(stmt, c)));
    long rows = 0;
    for (auto _ : state) {
        // The least a client-side recordset must do: every value read.
        std::vector<std::vector<QVariant>> result;
        // Any result other than a row ends the reading.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(server::engine::columnValue(stmt, c, kinds[size_t(c)]));
            result.push_back(std::move(row));
        }
        // Without the reset the statement would not start again from its first row in a controlled
        // way for the next pass.
        sqlite3_reset(stmt);
        rows = long(result.size());
        benchmark::DoNotOptimize(result);
    }
    // A prepared statement belongs to its creator and has to be released before the connection can
    // close fully.
    sqlite3_finalize(stmt);
    state.counters["rows"] = double(rows);
}

// Keeps each benchmark's time per iteration for the closing summary.
class Summary : public benchmark::ConsoleReporter {
public:
    // The library hands over finished runs here; they are noted and then passed on, so the usual
    // console table still appears.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Only real measurements are kept, not aggregates such as a mean. The adjusted time is in
        // the benchmark's own unit, so it is brought to seconds: 12 ms gives 12 / 1e9 * 1e6 =
        // 0.012.
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e9 *
                                                (run.time_unit == benchmark::kMillisecond   ? 1e6
                                                 : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                            : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
    // The keys are the names registered in main, which looks them up by the same spelling.
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // This takes the library's own options out of the arguments before the benchmarks are
    // registered.
    benchmark::Initialize(&argc, argv);
    connection(); // the data, before any timing
    benchmark::RegisterBenchmark("WorklistPage/Dialect", throughDialect)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WorklistPage/HandWritten", handWritten)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WorklistPage/DialectNewTextEachDay", throughDialectNewText)
        ->Unit(benchmark::kMillisecond);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    // A benchmark left out by a filter has no entry, and the lookup then yields 0.
    const double dialect = summary.seconds["WorklistPage/Dialect"];
    const double hand = summary.seconds["WorklistPage/HandWritten"];
    // Without a baseline time the ratio would divide by zero, so the whole summary is left out.
    if (hand > 0) {
        std::printf("\nWorklist day's page through the dialect: %.3f ms (target < 100 ms)\n", dialect * 1e3);
        std::printf("Hand-written SQLite query:               %.3f ms\n", hand * 1e3);
        std::printf("RATIO dialect / hand-written = %.3f (target < 1.1)\n", dialect / hand);
        std::printf("A day's page whose text is new (translated and prepared): %.3f ms\n",
                    summary.seconds["WorklistPage/DialectNewTextEachDay"] * 1e3);
    }
    benchmark::Shutdown();
    return 0;
}
