// Result entry on a hospital of N requests: opening a request whose stored
// result is 50 pages long (the window, its header, history, versions and
// rules), and verifying it again (the whole command: checks, the save in one
// transaction with its edit count, version and audit rows, closing).
// Goal at 1,000,000 requests: opening under 40 ms, verifying under 100 ms.
// Each window is gone (as the event loop frees it) before the next opens:
// windows piling up would time the allocator and not the window.
//
// The request is one of the benchmark's own (B0000001), added to the
// generated hospital once, so that the hospital's own requests stay as
// generated.

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"

#include "support/answering_dialogs.h"
#include "support/bench_support.h"
#include "support/fifty_page_result.h"
#include "support/hospital.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

#include <memory>

namespace {

const QString Request = QStringLiteral("B0000001");

void useHospital(int size)
{
    auto db = benchsupport::Hospital(size);
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
    common::Prog.CurrentEmployeeCode = QStringLiteral("3001");
    common::Prog.RightVerifyResult = true;
    ModFunc::LoadUserSections(true);
    StoredProcs::SelectSection(QStringLiteral("XR"));
    common::Prog.RisSetting37 = false;
    common::Prog.RisSetting48 = false;
    common::Prog.RisSetting22 = false;
    common::Prog.SetupReasonEdit = false;
    if (db->Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '") +
                    Request + QStringLiteral("'"))
            .Text(0) == QLatin1String("0")) {
        const platform::Recordset patient = db->Execute(
            QStringLiteral("SELECT TOP 1 HospNum, IdNum FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum"));
        db->Execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                "Code, Description, TransDate, RequestDoctorCode, LastName, FirstName, Quantity, "
                "Amount, UserID) VALUES ('%1', 'XR', 'B1X', %2, %3, 'XR001', 'Chest PA', "
                "GETDATE(), 'D004', 'BENCH', 'PATIENT', 1, 350, '2001')")
                .arg(Request, platform::SqlLiteral(patient.Text(0)), platform::SqlLiteral(patient.Text(1))));
        db->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, "
                           "ItemCode, Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode, "
                           "EditCount) VALUES ('%1', 'XR', %2, %3, 'XR001', %4, GETDATE(), GETDATE(), "
                           "'3001', 'D001', 0)")
                .arg(Request, platform::SqlLiteral(patient.Text(0)), platform::SqlLiteral(patient.Text(1)),
                     platform::SqlLiteral(QString::fromLatin1(benchsupport::FiftyPageResult()))));
    }
}

frmResultEntry *openRequest(benchmark::State &state)
{
    results::OpenRequest r;
    r.requestNum = Request;
    r.revenueId = QStringLiteral("XR");
    r.gtype = QStringLiteral("2");
    r.status = QStringLiteral("V");
    frmResultEntry *w = results::OpenResultEntryWindow(r);
    if (!w) state.SkipWithError("the request did not open");
    return w;
}

void BM_OpenFiftyPageResult(benchmark::State &state)
{
    useHospital(int(state.range(0)));
    for (auto _ : state) {
        frmResultEntry *w = openRequest(state);
        if (!w) break;
        state.PauseTiming();
        w->Unload();
        QCoreApplication::processEvents();
        // Outside an event loop the windows' deferred deletions wait for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The addenda of earlier runs stay in the hospital's copy: each run adds
// its verifications to the versions kept, and says how many there are.
int versionsKept(int size)
{
    return benchsupport::Hospital(size)
        ->Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '") +
                  Request + QStringLiteral("'"))
        .Text(0)
        .toInt();
}

void BM_VerifyFiftyPageResultAgain(benchmark::State &state)
{
    useHospital(int(state.range(0)));
    benchsupport::AnsweringDialogs dialogs;
    platform::Dialogs *before = platform::InstallDialogs(&dialogs);
    // Each addendum differs from every one before it, also across runs.
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frmResultEntry *opened = openRequest(state);
        if (!opened) break;
        QPointer<frmResultEntry> w = opened;
        w->txtInterpretation->SetSelStart(0);
        w->txtInterpretation->SetSelText(QStringLiteral("Addendum %1-%2. ").arg(run).arg(++n));
        state.ResumeTiming();
        w->cmdSaveVerify_Click();
        state.PauseTiming();
        // A verification that completed closes its window; one left open
        // stopped at a message, and its time is not a verification's.
        const bool stopped = w && w->IsLoaded();
        if (stopped) w->Unload();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (stopped || !dialogs.said.isEmpty()) {
            const std::string why =
                ("the verification did not complete: " + dialogs.said.join(QLatin1String(" | ")))
                    .toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
    }
    platform::InstallDialogs(before);
    state.counters["versions"] = versionsKept(int(state.range(0)));
}

} // namespace

BENCHMARK(BM_OpenFiftyPageResult)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyFiftyPageResultAgain)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
