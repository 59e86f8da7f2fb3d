// The radiology search's patient list over the demo department's 10,000
// patients: each run of the list (Enter in its search box) queries the
// server and binds the rows to the grid.
#include "components/galvet.h"
#include "lookups/frmpatientlistopd.h"

#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"

namespace {

void BM_RadiologySearchList(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("2001")));
    Galvet::clsOutpatientSearch outpatients;
    Galvet::clsInpatientSearch inpatients;
    const Galvet::SearchObject &o =
        state.range(1) == 0 ? static_cast<const Galvet::SearchObject &>(outpatients) : inpatients;
    static const char *const prefixes[] = {"", "S", "SAN", "O'"};
    auto &w = frmPatientListOPD::Default();
    w.ListCaption = o.SearchCaption();
    w.CurrentCaption = o.CurrentCaption();
    w.PatientQuery = o.SearchQuery();
    w.PatientRecord = QString::fromLatin1(prefixes[state.range(0)]);
    w.Show();
    w.chkCurrent->SetValue(0); // every registration or admission
    for (auto _ : state) {
        w.LoadOutpatients();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    state.SetLabel(QStringLiteral("'%1' %2: %3 rows")
                       .arg(w.txtSearch->Text(), o.SearchCaption())
                       .arg(w.grdTable->Rows() - 1)
                       .toStdString());
    w.Unload();
}
// Prefixes: none, S, SAN, O'; lists: 0 out-patients, 1 admitted patients.
BENCHMARK(BM_RadiologySearchList)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
