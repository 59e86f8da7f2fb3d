// The user-rights editor on the demo department: opening it (the 51 rights
// and the radiology sections listed) and listing every employee for the
// empty search, then picking one with his saved rights ticked.
// Goal: each under 100 ms.
#include "setup/frmuserrights.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"

#include "support/bench_support.h"

namespace {

void BM_RightsEditorOpens(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    for (auto _ : state) {
        auto &w = frmUserRights::Default();
        w.Show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.lstRights->ListCount());
        w.Unload();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RightsEditorOpens)->Unit(benchmark::kMillisecond);

void BM_RightsEditorSearchAndPick(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    auto &w = frmUserRights::Default();
    w.Show();
    for (auto _ : state) {
        w.txtEmployeeID->SetText(QString());
        w.SearchUsers();
        w.grdUsers->SetRow(1);
        w.PickUser();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.lstRights->SelCount());
    }
    state.SetLabel(std::to_string(w.lstRights->SelCount()) + " rights ticked");
    w.Unload();
}
BENCHMARK(BM_RightsEditorSearchAndPick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
