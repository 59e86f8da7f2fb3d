// The worklist window on a department of 1,000,000 requests: a day's page of
// one section with the default filters (query, fill, colours and sort), the
// same search again with nothing changed, and one tick of the ward-request
// poll. Goals: the page under 100 ms, the poll tick under 5 ms.

#include "support/bench_support.h"
#include "support/worklist_requests.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "worklist/frmstatuspatientlist.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

using common::Prog;

QTemporaryDir &settings()
{
    static QTemporaryDir dir;
    return dir;
}

// The X-ray clerk's worklist, open on the benchmark's day.
frmStatusPatientList &worklistOnThePageDay()
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        platform::SetSettingsRoot(settings().path());
        // Opening searches today; the benchmark's day is chosen below.
        platform::SaveSetting("KESTRARADIOLOGY", "AUTOSEARCHING", "ISENABLED", "0");
        auto db = benchsupport::WorklistDepartment();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentGtype = QStringLiteral("2");
        Prog.RisSetting2 = Prog.RisSetting46 = true;
        frmStatusPatientList &w = frmStatusPatientList::Default();
        w.Show();
        const QDateTime day(benchsupport::WorklistPageDay(), QTime(0, 0));
        w.dtSearchStartDate->SetValue(day);
        w.dtSearchEndDate->SetValue(day);
    }
    return frmStatusPatientList::Default();
}

void dayPage(benchmark::State &state)
{
    frmStatusPatientList &w = worklistOnThePageDay();
    for (auto _ : state) {
        w.grdRequest->SetRows(1); // a page not shown before
        w.Search();
    }
    state.counters["rows"] = double(w.grdRequest->Rows() - 1);
}

void searchAgain(benchmark::State &state)
{
    frmStatusPatientList &w = worklistOnThePageDay();
    w.Search();
    for (auto _ : state)
        w.Search();
    state.counters["rows"] = double(w.grdRequest->Rows() - 1);
}

void pollTick(benchmark::State &state)
{
    frmStatusPatientList &w = worklistOnThePageDay();
    for (auto _ : state)
        w.Timer1_Timer();
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("Worklist/DayPage", dayPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Worklist/SearchAgainNothingChanged", searchAgain)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Worklist/PollTick", pollTick)->Unit(benchmark::kMillisecond);
    return benchsupport::RunHeadless(argc, argv, [] {
        frmStatusPatientList::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoals: Worklist/DayPage < 100 ms, Worklist/PollTick < 5 ms.\n");
    });
}
