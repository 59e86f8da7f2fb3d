#pragma once
// What the benchmark programs share: the demo department to run against, a
// headless main and the processor time used.

#include "platform/services/services.h"
#include "server/connection/embedded_connection.h"

#include <QApplication>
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

} // namespace benchsupport
