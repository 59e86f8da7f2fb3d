// The worklist's query shape (requests joined to patient, doctor and exam
// master, a date range, TOP, ORDER BY) sent as T-SQL through the connection,
// against the same query written by hand for SQLite on the same handle.
//
// The database of 1,000,000 requests is generated once into
// /tmp/radiology-bench-worklist (or $RAD_BENCH_FOLDER) and reused.

#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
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

constexpr int Requests = 1'000'000;
constexpr int Patients = 100'000;
constexpr int Doctors = 400;
constexpr int Exams = 600;
constexpr int Days = 1100; // about three years, ~900 requests a day

const QDate FirstDay(2024, 1, 1);
const QDate PageDay = FirstDay.addDays(Days - 30);

QString benchFolder()
{
    const QString env = qEnvironmentVariable("RAD_BENCH_FOLDER");
    return env.isEmpty() ? QStringLiteral("/tmp/radiology-bench-worklist") : env;
}

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(text.toUtf8());
}

server::ServerOptions benchOptions()
{
    const QString schema = benchFolder() + QStringLiteral("/schema");
    writeFile(schema + QStringLiteral("/RADIOLOGY/001_requests.sql"),
              QStringLiteral("CREATE TABLE tbRequest (RequestNo INTEGER PRIMARY KEY, PatientID INTEGER,"
                             " DoctorID INTEGER, ExamCode TEXT COLLATE RADCI, SectionCode TEXT COLLATE RADCI,"
                             " RequestDate DATETIME COLLATE RADDATE, Status TEXT COLLATE RADCI);\n"
                             "CREATE INDEX ixRequestDate ON tbRequest (RequestDate);\n"));
    writeFile(
        schema + QStringLiteral("/PATIENT_DATA/001_patients.sql"),
        QStringLiteral("CREATE TABLE tbPatient (PatientID INTEGER PRIMARY KEY, LastName TEXT COLLATE RADCI,"
                       " FirstName TEXT COLLATE RADCI, Sex TEXT COLLATE RADCI,"
                       " Birthdate DATETIME COLLATE RADDATE);\n"));
    writeFile(schema + QStringLiteral("/BUILD_FILE/001_masters.sql"),
              QStringLiteral(
                  "CREATE TABLE tbDoctor (DoctorID INTEGER PRIMARY KEY, DoctorName TEXT COLLATE RADCI);\n"
                  "CREATE TABLE tbExamMaster (ExamCode TEXT COLLATE RADCI PRIMARY KEY,"
                  " ExamName TEXT COLLATE RADCI, Rate MONEY);\n"));
    server::ServerOptions options;
    options.loadDemoData = false;
    options.registerProcedures = false;
    options.schemaRoot = schema;
    options.demoRoot = schema + QStringLiteral("/no-demo");
    return options;
}

void generate(server::Session &session)
{
    auto count = session.prepareNative(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRequest"),
                                       {QStringLiteral("RADIOLOGY")});
    count->step();
    if (count->value(0).toLongLong() == Requests) return;
    std::fprintf(stderr, "Generating %d requests into %s (once)...\n", Requests, qPrintable(benchFolder()));
    const QStringList all{QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA"),
                          QStringLiteral("BUILD_FILE")};
    std::mt19937 random(7);
    session.beginTransaction();
    session.prepareNative(QStringLiteral("DELETE FROM RADIOLOGY.tbRequest"), all)->run({});
    session.prepareNative(QStringLiteral("DELETE FROM PATIENT_DATA.tbPatient"), all)->run({});
    session.prepareNative(QStringLiteral("DELETE FROM BUILD_FILE.tbDoctor"), all)->run({});
    session.prepareNative(QStringLiteral("DELETE FROM BUILD_FILE.tbExamMaster"), all)->run({});
    auto patient = session.prepareNative(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient VALUES (?, ?, ?, ?, ?)"), all);
    for (int i = 1; i <= Patients; ++i)
        patient->run({i, QStringLiteral("LAST%1").arg(i), QStringLiteral("FIRST%1").arg(i % 977),
                      i % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                      QDateTime(QDate(1940, 1, 1).addDays(i % 25000), QTime(0, 0))});
    auto doctor = session.prepareNative(QStringLiteral("INSERT INTO BUILD_FILE.tbDoctor VALUES (?, ?)"), all);
    for (int i = 1; i <= Doctors; ++i)
        doctor->run({i, QStringLiteral("Dr. Doctor %1").arg(i)});
    auto exam =
        session.prepareNative(QStringLiteral("INSERT INTO BUILD_FILE.tbExamMaster VALUES (?, ?, ?)"), all);
    for (int i = 1; i <= Exams; ++i)
        exam->run({QStringLiteral("EX%1").arg(i), QStringLiteral("Exam %1").arg(i), 150.0 + i});
    const QStringList sections{QStringLiteral("XR"), QStringLiteral("CT"), QStringLiteral("US"),
                               QStringLiteral("MR")};
    const QStringList statuses{QStringLiteral("Pending"), QStringLiteral("Done"), QStringLiteral("Verified")};
    auto request = session.prepareNative(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRequest VALUES (?, ?, ?, ?, ?, ?, ?)"), all);
    for (int i = 1; i <= Requests; ++i) {
        const qint64 seconds = qint64(i) * Days * 86400 / Requests;
        const QDateTime when = QDateTime(FirstDay, QTime(0, 0)).addSecs(seconds);
        request->run({i, int(random() % Patients) + 1, int(random() % Doctors) + 1,
                      QStringLiteral("EX%1").arg(random() % Exams + 1), sections.at(int(random() % 4)),
                      server::dialect::storageText(when), statuses.at(int(random() % 3))});
    }
    session.commit();
    session.prepareNative(QStringLiteral("ANALYZE RADIOLOGY"), all)->run({});
}

QString dialectSqlFor(const QDate &day)
{
    return QStringLiteral(
               "SELECT TOP 200 r.RequestNo, r.RequestDate, p.LastName + ', ' + p.FirstName AS PatientName,"
               " d.DoctorName, e.ExamName, e.Rate, r.Status"
               " FROM Radiology..tbRequest r WITH (NOLOCK)"
               " INNER JOIN Patient_Data.dbo.tbPatient p ON p.PatientID = r.PatientID"
               " INNER JOIN Build_File..tbDoctor d ON d.DoctorID = r.DoctorID"
               " INNER JOIN Build_File..tbExamMaster e ON e.ExamCode = r.ExamCode"
               " WHERE r.RequestDate >= '%1' AND r.RequestDate < '%2' AND r.SectionCode = 'XR'"
               " ORDER BY r.RequestDate DESC")
        .arg(day.toString(QStringLiteral("M/d/yyyy")), day.addDays(1).toString(QStringLiteral("M/d/yyyy")));
}

const QString &dialectSql()
{
    static const QString sql = dialectSqlFor(PageDay);
    return sql;
}

const QString &handSql()
{
    static const QString sql =
        QStringLiteral("SELECT r.RequestNo, r.RequestDate, p.LastName || ', ' || p.FirstName AS PatientName,"
                       " d.DoctorName, e.ExamName, e.Rate, r.Status"
                       " FROM RADIOLOGY.tbRequest r"
                       " JOIN PATIENT_DATA.tbPatient p ON p.PatientID = r.PatientID"
                       " JOIN BUILD_FILE.tbDoctor d ON d.DoctorID = r.DoctorID"
                       " JOIN BUILD_FILE.tbExamMaster e ON e.ExamCode = r.ExamCode"
                       " WHERE r.RequestDate >= '%1' AND r.RequestDate < '%2' AND r.SectionCode = 'XR'"
                       " ORDER BY r.RequestDate DESC LIMIT 200")
            .arg(server::dialect::storageText(QDateTime(PageDay, QTime(0, 0))),
                 server::dialect::storageText(QDateTime(PageDay.addDays(1), QTime(0, 0))));
    return sql;
}

server::EmbeddedConnection *connection()
{
    static std::unique_ptr<server::EmbeddedConnection> db;
    if (!db) {
        db = std::make_unique<server::EmbeddedConnection>(benchFolder() + QStringLiteral("/data"),
                                                          benchOptions());
        db->Open();
        generate(*db->session());
    }
    return db.get();
}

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
        const QString sql = dialectSqlFor(FirstDay.addDays(offset++ % Days));
        // Second-level salt so no text repeats however long the run.
        const platform::Recordset rs = db->Execute(sql + QStringLiteral(" -- %1").arg(offset));
        rows = rs.RecordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(rows);
}

void handWritten(benchmark::State &state)
{
    auto *db = connection();
    sqlite3 *handle = db->session()->handle();
    const QByteArray sql = handSql().toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(handle));
        return;
    }
    const int columns = sqlite3_column_count(stmt);
    std::vector<platform::FieldType> kinds;
    for (int c = 0; c < columns; ++c)
        kinds.push_back(server::engine::fieldTypeOfDeclared(sqlite3_column_decltype(stmt, c)));
    long rows = 0;
    for (auto _ : state) {
        // The least a client-side recordset must do: every value read.
        std::vector<std::vector<QVariant>> result;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(server::engine::columnValue(stmt, c, kinds[size_t(c)]));
            result.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        rows = long(result.size());
        benchmark::DoNotOptimize(result);
    }
    sqlite3_finalize(stmt);
    state.counters["rows"] = double(rows);
}

// Keeps each benchmark's time per iteration for the closing summary.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e9 *
                                                (run.time_unit == benchmark::kMillisecond   ? 1e6
                                                 : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                            : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    connection(); // the data, before any timing
    benchmark::RegisterBenchmark("WorklistPage/Dialect", throughDialect)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WorklistPage/HandWritten", handWritten)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WorklistPage/DialectNewTextEachDay", throughDialectNewText)
        ->Unit(benchmark::kMillisecond);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    const double dialect = summary.seconds["WorklistPage/Dialect"];
    const double hand = summary.seconds["WorklistPage/HandWritten"];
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
