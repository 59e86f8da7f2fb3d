// The in-patient request window on the demo department:
// - opening it for a ward request of 20 exam lines: the request query, the
//   lines bound to the exam grid, the ward's reason and the patient's
//   history, as the ward-request list's opener loads the window;
// - a keystroke in the entry box over a 100-line grid: the cell written and
//   the request's total summed again, with no query.
#include "requests/frminpatient.h"

#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"

namespace {

void addWardLines(platform::Connection &db, int lines)
{
    db.Execute(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NRBENCH'"));
    for (int i = 0; i < lines; ++i)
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
    addWardLines(*db, 20);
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

void BM_KeystrokeInHundredLineGrid(benchmark::State &state)
{
    auto db = benchsupport::DemoConnection();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.RisSetting31 = true;
    addWardLines(*db, 100);
    auto &w = frmInPatient::Default();
    w.Opening.NursingRequest = true;
    w.SetIdNum(QStringLiteral("100020"));
    const int lines = w.grdTable->Rows() - 1; // loads the window
    // The quantity of a line in the middle, as the clerk types over it.
    w.grdTable->SetRow(lines / 2);
    w.grdTable->SetCol(common::InPatientColumns().quantity);
    int typed = 0;
    for (auto _ : state)
        w.txtEntry->SetText(QString::number(1 + (++typed % 9)));
    state.SetLabel(QStringLiteral("%1 lines, total %2").arg(lines).arg(w.txtTotal->Text()).toStdString());
    w.Unload();
}
BENCHMARK(BM_KeystrokeInHundredLineGrid)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
