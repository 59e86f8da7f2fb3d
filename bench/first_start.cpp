// A new user's first start: the server side of it, from nothing to a data
// folder with the demo department open, as the program's first connection
// opens it. Copied from the ready folder the build makes, on its day or on a
// later one (goal: the whole first start, log-in window shown, under 1 s),
// and built as before for comparison (the schema files, ten thousand
// patients; the dictionary only when the word list is beside this program).
#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "server/engine/log_base.h"
#include "server/engine/ready_folders.h"

#include "support/bench_support.h"
#include "support/dying_vfs.h"
#include "support/hospital.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <sqlite3.h>

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// The ready folders, built once beside this benchmark's own folders (the
// build step makes the program's beside the program).
const QString &readyRoot()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString r = dir.filePath(QStringLiteral("ready"));
        server::buildReadyFolder(r, false);
        server::buildReadyFolder(r, true);
        return r;
    }();
    return root;
}

void firstStart(benchmark::State &state, bool copy, int daysLater = 0)
{
    // The ready folder of an earlier day: the copy's dates are moved to today.
    if (daysLater != 0) {
        readyRoot();
        const QDateTime later = QDateTime::currentDateTime().addDays(daysLater);
        server::dialect::setClock([later] { return later; });
    }
    // Nothing ready in an empty folder: the demo department is built.
    static QTemporaryDir nothingReady;
    qputenv("RADIOLOGY_READY_DIR", (copy ? readyRoot() : nothingReady.path()).toLocal8Bit());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("radiology"));
        state.ResumeTiming();
        server::EmbeddedConnection db(data);
        db.Open();
        benchmark::DoNotOptimize(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMain")));
        state.PauseTiming();
        db.Close();
        state.ResumeTiming();
    }
    server::dialect::setClock({});
}

void BM_FirstStartCopiesTheReadyDemo(benchmark::State &state)
{
    firstStart(state, true);
}
BENCHMARK(BM_FirstStartCopiesTheReadyDemo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstStartCopiesAReadyDemoOfAnotherDay(benchmark::State &state)
{
    firstStart(state, true, 3);
}
BENCHMARK(BM_FirstStartCopiesAReadyDemoOfAnotherDay)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstStartBuildsTheDemo(benchmark::State &state)
{
    firstStart(state, false);
}
BENCHMARK(BM_FirstStartBuildsTheDemo)->Unit(benchmark::kMillisecond)->Iterations(3);

// How the run before a later start ended.
enum class RunEnded {
    InOrder,
    // A copy killed between two pieces of work: its mark is left in the
    // folder, its log folded and removed.
    KilledBetweenWork,
    // A copy killed at work: its mark and its log are left.
    KilledAtWork,
    // The same, and the file changed since (as by a backup put back): the
    // log may not be its own, and every index is checked against its table.
    KilledAtWorkFileChanged,
    // A copy killed in the middle of folding its log into the file (a
    // folding every thousand pages of log): its mark and its log are left,
    // the file half-written by the folding.
    KilledInAFold,
};

// A copy of the program killed at work: it started, wrote (a patient's
// name changed, in its log) and was killed, its log and its mark left.
void killAtWork(const QString &data, int write)
{
    const pid_t copy = ::fork();
    if (copy == 0) {
        server::EmbeddedConnection db(data);
        db.Open();
        db.session()->executeNative(
            QStringLiteral("PATIENT_DATA"),
            QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET MiddleName = 'Changed %1' WHERE HospNum = "
                           "(SELECT MIN(HospNum) FROM PATIENT_DATA.tbMaster)")
                .arg(write));
        ::_exit(0);
    }
    int status = 0;
    if (copy < 0 || ::waitpid(copy, &status, 0) != copy || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

// A copy of the program killed in the middle of a folding: it changes
// patients' names, commit after commit, until the log is long enough to be
// folded, and dies at the folding's 200th write to the file.
void killInAFold(const QString &data, int write)
{
    const pid_t copy = ::fork();
    if (copy == 0) {
        servertest::installDyingVfs();
        server::EmbeddedConnection db(data);
        db.Open();
        servertest::armDyingVfs(200, servertest::Counted::DatabaseFiles);
        for (int commit = 0; commit < 200; ++commit)
            db.session()->executeNative(
                QStringLiteral("PATIENT_DATA"),
                QStringLiteral(
                    "UPDATE PATIENT_DATA.tbMaster SET MiddleName = 'Folded %1 %2' WHERE HospNum IN "
                    "(SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY HospNum LIMIT 20000)")
                    .arg(write)
                    .arg(commit));
        ::_exit(0);
    }
    int status = 0;
    if (copy < 0 || ::waitpid(copy, &status, 0) != copy || !WIFEXITED(status) ||
        WEXITSTATUS(status) != servertest::DyingVfsExitCode)
        std::abort();
}

// A later start on the demo department: after an orderly end, and after a
// run that did not end properly, when the whole file is checked first. The
// check reads every page once, so its time grows with the file: only such a
// start pays it.
void laterStart(benchmark::State &state, RunEnded ended, QString data = QString())
{
    QTemporaryDir home;
    if (data.isEmpty()) {
        qputenv("RADIOLOGY_READY_DIR", readyRoot().toLocal8Bit());
        data = home.filePath(QStringLiteral("radiology"));
        server::EmbeddedConnection db(data);
        db.Open();
    }
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The start says once that it checks, then how far it has come while
    // the check takes more than a second.
    int checked = 0, progressTold = 0, write = 0, logKnownOwn = 0;
    double cpuMs = 0;
    // The process's peak resident size while a start ran, and how far above
    // what it held before that start (the most of any start).
    double peakMb = 0, beyondMb = 0;
    server::ServerOptions options;
    options.tellStep = [&](const QString &step) {
        if (step.endsWith(QLatin1String("properly...")))
            ++checked;
        else
            ++progressTold;
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (ended == RunEnded::KilledAtWork || ended == RunEnded::KilledAtWorkFileChanged)
            killAtWork(data, ++write);
        if (ended == RunEnded::KilledAtWorkFileChanged) {
            // Its permissions set again: the file's change time moves on.
            const QByteArray file = QFile::encodeName(QDir(data).filePath(QStringLiteral("server.db")));
            struct stat st {};
            if (::stat(file.constData(), &st) != 0 || ::chmod(file.constData(), st.st_mode) != 0)
                std::abort();
        }
        if (ended == RunEnded::KilledInAFold) killInAFold(data, ++write);
        // Whether the start takes the log left for the file's own (its
        // pages checked), or checks every index against its table.
        if (server::LogBaseUnchanged(QDir(data).filePath(QStringLiteral("server.db")))) ++logKnownOwn;
        if (ended == RunEnded::KilledBetweenWork) {
            QFile mark(QDir(data).filePath(QStringLiteral("server.db.running-%1-%2-1")
                                               .arg(gone)
                                               .arg(QDateTime::currentMSecsSinceEpoch())));
            if (!mark.open(QIODevice::WriteOnly)) std::abort();
        }
        const double residentBefore = benchsupport::StatusMb("VmRSS");
        benchsupport::RestartPeakMb();
        state.ResumeTiming();
        const double cpuBefore = benchsupport::ProcessCpuMs();
        server::EmbeddedConnection db(data, options);
        db.Open();
        benchmark::DoNotOptimize(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMain")));
        cpuMs += benchsupport::ProcessCpuMs() - cpuBefore;
        state.PauseTiming();
        peakMb = std::max(peakMb, benchsupport::StatusMb("VmHWM"));
        beyondMb = std::max(beyondMb, benchsupport::StatusMb("VmHWM") - residentBefore);
        db.Close();
        state.ResumeTiming();
    }
    // The processor time of a start, its check's every thread counted: on a
    // machine busy with other work, what the start needs of it.
    state.counters["cpu_ms"] = cpuMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["progress_told"] = progressTold;
    state.counters["log_known_own"] = logKnownOwn;
    state.counters["peak_MB"] = peakMb;
    state.counters["start_MB"] = beyondMb;
    state.counters["file_MB"] =
        double(QFileInfo(QDir(data).filePath(QStringLiteral("server.db"))).size()) / (1024 * 1024);
    if (checked != (ended != RunEnded::InOrder ? int(state.iterations()) : 0))
        state.SkipWithError("checked wrongly");
}

void BM_LaterStartAfterAnOrderlyEnd(benchmark::State &state)
{
    laterStart(state, RunEnded::InOrder);
}
BENCHMARK(BM_LaterStartAfterAnOrderlyEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaterStartAfterARunThatDidNotEndChecksTheFile(benchmark::State &state)
{
    laterStart(state, RunEnded(state.range(0)));
}
BENCHMARK(BM_LaterStartAfterARunThatDidNotEndChecksTheFile)
    ->ArgNames({"run_ended"})
    ->Arg(int(RunEnded::KilledBetweenWork))
    ->Arg(int(RunEnded::KilledAtWork))
    ->Arg(int(RunEnded::KilledInAFold))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// This thread, and the threads it starts, on the first `cores` of the
// processors the process may run on (0: on all of them), as the program on
// a workstation of that many cores; as before when it goes.
class OnCores {
public:
    explicit OnCores(int cores)
    {
        CPU_ZERO(&before_);
        if (sched_getaffinity(0, sizeof before_, &before_) != 0) std::abort();
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && (cores == 0 || taken < cores); ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &chosen);
                ++taken;
            }
        if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) std::abort();
        count_ = CPU_COUNT(&chosen);
    }
    ~OnCores() { sched_setaffinity(0, sizeof before_, &before_); }
    OnCores(const OnCores &) = delete;
    OnCores &operator=(const OnCores &) = delete;
    int count() const { return count_; }

private:
    cpu_set_t before_;
    int count_ = 0;
};

// The same on the hospital of a million patients and as many requests (its
// file about a gigabyte; goal: under a second, on a workstation of two
// cores too), after an orderly end, after a copy killed between two pieces
// of work or at work, at work with the file changed since, and in the
// middle of a folding of the log; on two of
// the machine's processors and on all it lets this process use (the
// counter "cores" says how many). The hospital is made once by a process of
// its own (about ten minutes), so that this one holds no connection to it.
void BM_LaterStartOnAMillionPatientHospital(benchmark::State &state)
{
    const QString folder = benchsupport::HospitalFolder(int(state.range(1)));
    const OnCores cores(int(state.range(2)));
    laterStart(state, RunEnded(state.range(0)), folder);
    state.counters["cores"] = cores.count();
}
BENCHMARK(BM_LaterStartOnAMillionPatientHospital)
    ->ArgNames({"run_ended", "patients", "cores"})
    ->ArgsProduct({{int(RunEnded::InOrder), int(RunEnded::KilledBetweenWork), int(RunEnded::KilledAtWork),
                    int(RunEnded::KilledAtWorkFileChanged), int(RunEnded::KilledInAFold)},
                   {1'000'000},
                   {2, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The file of the hospital of a million patients and as many requests, as
// the hospital's generator leaves it: its size, its tables' and its
// indexes' shares (the pages SQLite's dbstat counts for each), in MB. Each
// index's own size and what it serves are listed in
// tests/structure/file_indexes.txt. A backup, a copy and a start that reads
// the file whole grow with it.
void BM_MillionPatientHospitalFile(benchmark::State &state)
{
    const QString folder = benchsupport::HospitalFolder(1'000'000);
    sqlite3 *db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/server.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the hospital's file did not open");
        sqlite3_close(db);
        return;
    }
    double tables = 0, indexes = 0, whole = 0;
    for (auto _ : state) {
        tables = indexes = whole = 0;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT s.type, SUM(d.pgsize) FROM dbstat('main', 1) d "
                           "LEFT JOIN sqlite_schema s ON s.name = d.name GROUP BY s.type",
                           -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const double bytes = sqlite3_column_double(stmt, 1);
            const char *type = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            (type && std::string_view(type) == "index" ? indexes : tables) += bytes;
            whole += bytes;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (whole == 0) state.SkipWithError("dbstat counted no page");
    state.counters["file_MB"] = whole / 1e6;
    state.counters["tables_MB"] = tables / 1e6;
    state.counters["indexes_MB"] = indexes / 1e6;
}
BENCHMARK(BM_MillionPatientHospitalFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}
