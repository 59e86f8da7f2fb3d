// Opening the in-patient request window for a ward request of 20 exam lines
// on the demo department: the request query, the lines bound to the exam
// grid, the ward's reason and the patient's history, as the ward-request
// list's opener loads the window.
#include "requests/frminpatient.h"

#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"

namespace {

void addTwentyLines(platform::Connection &db)
{
    db.Execute(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NRBENCH'"));
    for (int i = 0; i < 20; ++i)
        db.Execute(
            QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (idnum, ItemID, Revenueid, "
                           "Quantity, RequestDate, RequestNum, Stat, isportable, DoctorID, RecordStatus) "
                           "SELECT TOP 1 '100020', ItemID, RevenueID, 1, '2026-12-12 08:00:00', "
                           "'NRBENCH', 'N', 0, 'D001', '' FROM RADIOLOGY..tbBillExamListing "
                           "WHERE RevenueID = 'XR' ORDER BY ItemID"));
}

void BM_WardRequestOpens(benchmark::State &state)
{
    auto db = benchsupport::DemoConnection();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.RisSetting31 = true;
    addTwentyLines(*db);
    auto &w = frmInPatient::Default();
    int lines = 0;
    for (auto _ : state) {
        w.Opening.NursingRequest = true;
        w.SetIdNum(QStringLiteral("100020"));
        lines = w.grdTable->Rows() - 1; // loads the window
        state.PauseTiming();
        w.Unload();
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(lines).toStdString());
}
BENCHMARK(BM_WardRequestOpens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
