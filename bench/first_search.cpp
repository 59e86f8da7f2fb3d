// The first use of each search after a start, on the hospital of a million
// patients (the searches of bench_hospital_search, by the start of a last
// name, and the first of them through its window): each in a process of its
// own, started afresh as the program starts on the user's data folder, the
// search run at once after the start (or after a pause, as a log-in's), then
// again. Reported: the start, the first run, the later run (the least of
// five) and how many times the later the first costs, with the processor
// time of the first run.
//
// Goal: the first run of every statement under 15 ms, as its later runs,
// and of the search window under 50 ms.
//
//   bench_first_search [--patients N] [--pause-ms P] [--search NAME]
//
// The hospital is made once (support/hospital.h); a search is run in a
// process of its own started with --search (not for use by hand).

#include "common/session.h"
#include "common/state.h"
#include "lookups/frmpatientlist.h"
#include "platform/services/services.h"
#include "server/connection/embedded_connection.h"

#include "support/bench_support.h"
#include "support/first_searches.h"
#include "support/hospital.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using firstsearches::SearchWindow;

std::vector<std::pair<QString, QString>> searches()
{
    return firstsearches::Searches();
}

// One search in this process, started afresh: prints "start first cpu later".
int runSearch(const QString &name, int patients, int pauseMs)
{
    QString sql;
    for (const auto &[n, s] : searches())
        if (n == name) sql = s;
    if (sql.isEmpty() && name != SearchWindow) return 2;
    const QString folder = benchsupport::HospitalFolder(patients);
    QElapsedTimer t;
    t.start();
    // As the program readies the heap before its first connection
    // (entry/backend.cpp) and once its main window is ready.
    platform::ReadyHeapForWork(platform::FirstWorkBytes);
    auto db = std::make_shared<server::EmbeddedConnection>(folder);
    db->Open();
    const double started = double(t.nsecsElapsed()) / 1e6;
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
    frmPatientList *window = nullptr;
    if (sql.isEmpty()) {
        window = &frmPatientList::Default();
        window->Show();
        // Shown as the user sees it (its first paint done) before a search
        // can be typed in it: the first paint of the whole window is not
        // the search's.
        QCoreApplication::processEvents();
    }
    const auto search = [&] {
        if (!window) return long(common::Open(sql).RecordCount());
        window->PatientList(QStringLiteral("SAN"), 1, 3);
        QCoreApplication::processEvents();
        return long(window->flexMSHList->Rows() - 1);
    };
    // The log-in window, its user typing.
    QThread::msleep(unsigned(pauseMs));
    const double cpuBefore = benchsupport::ProcessCpuMs();
    t.restart();
    long rows = search();
    const double first = double(t.nsecsElapsed()) / 1e6;
    const double firstCpu = benchsupport::ProcessCpuMs() - cpuBefore;
    double later = 1e9;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        rows = search();
        later = std::min(later, double(t.nsecsElapsed()) / 1e6);
    }
    if (window) window->Unload();
    std::printf("%.1f %.1f %.1f %.1f %ld\n", started, first, firstCpu, later, rows);
    common::SetUserSession({});
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    platform::KeepFreedMemoryForReuse();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The first use of each search after a start."));
    parser.addHelpOption();
    const QCommandLineOption patientsOption(QStringLiteral("patients"),
                                            QStringLiteral("The hospital's patients (1000000)."),
                                            QStringLiteral("n"), QStringLiteral("1000000"));
    const QCommandLineOption pauseOption(QStringLiteral("pause-ms"),
                                         QStringLiteral("Between the start and the search (0)."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption searchOption(QStringLiteral("search"), QStringLiteral("Run this search alone."),
                                          QStringLiteral("name"));
    parser.addOptions({patientsOption, pauseOption, searchOption});
    parser.process(app);
    const int patients = parser.value(patientsOption).toInt();
    const int pauseMs = parser.value(pauseOption).toInt();
    if (parser.isSet(searchOption)) return runSearch(parser.value(searchOption), patients, pauseMs);

    // Made (or found made) before any search's process starts.
    benchsupport::HospitalFolder(patients);
    std::printf("%-34s %9s %9s %9s %9s %7s\n", "search (ms)", "start", "first", "first cpu", "later",
                "first/later");
    bool met = true;
    for (const auto &[name, sql] : searches()) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--search"), name, QStringLiteral("--patients"), QString::number(patients),
                 QStringLiteral("--pause-ms"), QString::number(pauseMs)});
        p.waitForFinished(-1);
        const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (p.exitCode() != 0 || f.size() < 4) {
            std::printf("%-34s failed\n", qPrintable(name));
            met = false;
            continue;
        }
        const double first = f[1].toDouble(), later = f[3].toDouble();
        met = met && first < (name == SearchWindow ? 50 : 15);
        std::printf("%-34s %9.1f %9.1f %9.1f %9.1f %7.1f\n", qPrintable(name), f[0].toDouble(), first,
                    f[2].toDouble(), later, later > 0 ? first / later : 0.0);
    }
    std::printf("Goal: every statement's first run under 15 ms, the window's under 50 ms (%s).\n",
                met ? "met" : "missed");
    return 0;
}
