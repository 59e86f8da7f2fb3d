// The request status board on a department of 1,000,000 requests: the X-ray
// clerk searches one day of the section (query, grid filled and every row in
// its status colour), then the same day for a patient's last name. Goal: a
// day's board under 100 ms.

#include "support/bench_support.h"
#include "support/worklist_requests.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "worklist/frmrequeststatus.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

using common::Prog;

QTemporaryDir &settings()
{
    static QTemporaryDir dir;
    return dir;
}

// The X-ray clerk's board, open on the benchmark's day with no name typed.
frmRequestStatus &boardOnThePageDay()
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        platform::SetSettingsRoot(settings().path());
        // Every date would read the whole section: the clerk's board keeps a day.
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
        auto db = benchsupport::WorklistRequests();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        frmRequestStatus &w = frmRequestStatus::Default();
        w.Show();
        const QDateTime day(benchsupport::WorklistPageDay(), QTime(0, 0));
        w.dtStartDate->SetValue(day);
        w.DTEndDate->SetValue(day);
        w.txtSearch->SetText(QString());
    }
    return frmRequestStatus::Default();
}

// Enter in the name box, as the clerk searches.
void pressEnter(frmRequestStatus &w)
{
    int key = platform::vbKeyReturn;
    w.txtSearch->KeyPress(key);
}

void dayBoard(benchmark::State &state)
{
    frmRequestStatus &w = boardOnThePageDay();
    w.txtSearch->SetText(QString());
    for (auto _ : state) {
        w.grdRequest->SetRows(1); // a board not shown before
        pressEnter(w);
    }
    state.counters["rows"] = double(w.grdRequest->Rows() - 1);
}

// The day again with the last name of one of its patients typed.
void dayBoardByName(benchmark::State &state)
{
    frmRequestStatus &w = boardOnThePageDay();
    w.txtSearch->SetText(QString());
    pressEnter(w);
    const QString name =
        w.grdRequest->Rows() > 1
            ? w.grdRequest->TextMatrix(1, frmRequestStatus::colPatientName).section(',', 0, 0)
            : QString();
    if (name.isEmpty()) {
        state.SkipWithError("the benchmark's day has no requests");
        return;
    }
    w.txtSearch->SetText(name);
    for (auto _ : state) {
        w.grdRequest->SetRows(1);
        pressEnter(w);
    }
    state.counters["rows"] = double(w.grdRequest->Rows() - 1);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("RequestStatus/DayBoard", dayBoard)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RequestStatus/DayBoardByName", dayBoardByName)
        ->Unit(benchmark::kMillisecond);
    return benchsupport::RunHeadless(argc, argv, [] {
        frmRequestStatus::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoal: RequestStatus/DayBoard < 100 ms.\n");
    });
}
