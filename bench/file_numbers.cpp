// The file numbers inquiry over the demo department's X-ray folders (some
// 2,500 numbers): each display lists at once, or on Enter in the search
// box. Goal: every list under 100 ms.
#include "masters/frmfilenumbers.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"

#include "support/bench_support.h"

namespace {

void BM_FileNumbers(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("2001")));
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.CurrentGtype = QStringLiteral("2");
    static const char *const searches[] = {"", "", "XR-05", "SANTOS"};
    auto &w = frmFileNumbers::Default();
    w.Show();
    w.cmbDisplay->SetListIndex(static_cast<int>(state.range(0)));
    w.txtSearch->SetText(QString::fromLatin1(searches[state.range(0)]));
    for (auto _ : state) {
        // What Enter in the search box runs.
        int key = platform::vbKeyReturn;
        w.txtSearch->fireKeyPress(key);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    state.SetLabel(w.cmbDisplay->Text().toStdString() + ": " + std::to_string(w.grdTable->Rows() - 1) +
                   " rows");
    w.Unload();
}
// Recent issuance, sorted by number, by number, by patient.
BENCHMARK(BM_FileNumbers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
