// The embedded server's text order, the department server's since RADIOLOGY
// step 830: the upgrade of a data folder whose indexes were built in the
// order before (every index on a text column built again), and the name
// searches through those indexes in either order, at 10,000 and 1,000,000
// patients (and as many requests).
//
// A folder "of the release before" is the hospital (support/hospital.h)
// copied, its indexes built again in the order before and its RADIOLOGY
// schema set back to the step before: what a department's folder of last
// release holds, for the step's work. The copy is made outside the time.
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include "support/bench_support.h"
#include "support/hospital.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

constexpr qlonglong StepBefore = 818;

sqlite3 *openFile(const QString &folder)
{
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(QDir(folder).filePath(QStringLiteral("server.db")));
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    sqlite3_busy_timeout(db, 60000);
    server::dialect::registerSqlFunctions(db);
    return db;
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
        std::abort();
    }
}

// The hospital of `patients` copied to `to`, its text indexes built again in
// the order before and its RADIOLOGY schema set back to the step before (as
// the release before left it), or built again in this release's order.
void copyAsBefore(int patients, const QString &to, bool before = true)
{
    const QString from = benchsupport::HospitalFolder(patients);
    std::filesystem::remove_all(to.toStdString());
    std::filesystem::copy(from.toStdString(), to.toStdString(), std::filesystem::copy_options::recursive);
    sqlite3 *db = openFile(to);
    server::dialect::useTextOrderOf(db, before ? StepBefore : server::dialect::IcuTextOrderStep);
    exec(db, "REINDEX RADCI");
    if (before) exec(db, "UPDATE rad_schema SET version = 818 WHERE name = 'RADIOLOGY'");
    sqlite3_close(db);
}

// The start of this release on the folder of the release before: its
// upgrade, the indexes built again. Peak memory of the process while it
// runs (MB), and the file's size.
void BM_UpgradeBuildsTheTextIndexesAgain(benchmark::State &state)
{
    const int patients = int(state.range(0));
    QTemporaryDir dir(
        QDir(benchsupport::HospitalFolder(patients)).filePath(QStringLiteral("../text-order-XXXXXX")));
    const QString folder = dir.filePath(QStringLiteral("data"));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyAsBefore(patients, folder);
        benchsupport::RestartPeakMb();
        state.ResumeTiming();
        server::ServerOptions options;
        options.loadDemoData = false;
        auto upgraded = server::Server::open(folder, options);
        if (upgraded->schemaVersion(QStringLiteral("RADIOLOGY")) < server::dialect::IcuTextOrderStep)
            std::abort();
        upgraded.reset();
        state.PauseTiming();
        peak = std::max(peak, benchsupport::StatusMb("VmHWM"));
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = peak;
    state.counters["file_mb"] =
        double(std::filesystem::file_size((folder + QStringLiteral("/server.db")).toStdString())) /
        (1024 * 1024);
}
BENCHMARK(BM_UpgradeBuildsTheTextIndexesAgain)
    ->ArgNames({"patients"})
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A search of the patients by the start of the last name and one by the
// whole name, through the name index of the patient master, in the order
// before (on the copy of the release before) and in the department server's
// (on a copy whose indexes were built again alike, so that both read pages
// as full): the cost of the comparator.
void BM_NameSearchInEachOrder(benchmark::State &state)
{
    const bool before = state.range(0) == 0;
    const int patients = int(state.range(1));
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> copies;
    const QString hospital = benchsupport::HospitalFolder(patients);
    auto &copy = copies[{patients, before}];
    if (!copy) {
        copy =
            std::make_unique<QTemporaryDir>(QDir(hospital).filePath(QStringLiteral("../text-order-XXXXXX")));
        copyAsBefore(patients, copy->filePath(QStringLiteral("data")), before);
    }
    const QString folder = copy->filePath(QStringLiteral("data"));
    sqlite3 *db = openFile(folder);
    const char *const statements[] = {
        "SELECT count(*) FROM (SELECT HospNum FROM \"PATIENT_DATA.tbMaster\" WHERE LastName >= 'SAN' AND "
        "LastName < 'SAO' ORDER BY LastName, FirstName LIMIT 500)",
        "SELECT count(*) FROM \"PATIENT_DATA.tbMaster\" WHERE LastName = 'santos' AND FirstName >= 'M'",
    };
    std::vector<sqlite3_stmt *> prepared;
    for (const char *sql : statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) std::abort();
        prepared.push_back(stmt);
    }
    long long rows = 0;
    for (auto _ : state)
        for (sqlite3_stmt *stmt : prepared) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows += sqlite3_column_int64(stmt, 0);
            sqlite3_reset(stmt);
        }
    for (sqlite3_stmt *stmt : prepared)
        sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.counters["rows"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_NameSearchInEachOrder)
    ->ArgNames({"icu", "patients"})
    ->ArgsProduct({{0, 1}, {10'000, 1'000'000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}
