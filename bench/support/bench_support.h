#pragma once
// What the benchmark programs share: the demo department to run against, a
// headless main and the processor time used.

#include "common/session.h"
#include "platform/services/services.h"
#include "server/connection/embedded_connection.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <time.h>

namespace benchsupport {

// The processor time this process has used, all its threads together, user
// and system.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
inline double StatusMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto m = line.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

// The process's peak resident size (VmHWM) set again to what it holds now.
inline void RestartPeakMb()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// One connection to a demo department, loaded into a temporary folder on
// first use.
inline std::shared_ptr<server::EmbeddedConnection> DemoConnection()
{
    static QTemporaryDir dir;
    static auto db = [] {
        auto c = std::make_shared<server::EmbeddedConnection>(dir.path());
        c->Open();
        return c;
    }();
    return db;
}

// Runs the registered benchmarks with a widget application on the offscreen
// platform (unless another is chosen), with memory kept as the program keeps
// it; `atEnd` runs before the application goes.
inline int RunHeadless(int argc, char **argv, const std::function<void()> &atEnd = {})
{
    platform::KeepFreedMemoryForReuse();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd) atEnd();
    return 0;
}

// Runs one statement through the program's connection at each iteration,
// counting the rows it gives.
inline void TimeStatement(benchmark::State &state, const QString &statement)
{
    long rows = 0;
    for (auto _ : state) {
        platform::Recordset rs = common::Open(statement);
        rows = rs.RecordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(rows);
}

} // namespace benchsupport
