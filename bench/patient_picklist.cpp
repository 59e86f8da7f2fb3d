// The patient pick list over the demo department's 10,000 patients: each
// typed prefix runs the server search and binds the rows to the grid, as
// Enter in the search box does.
#include "lookups/frmpatientlist.h"

#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"

namespace {

void BM_PatientListSearch(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("2001")));
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
    auto &w = frmPatientList::Default();
    w.Show();
    static const char *const prefixes[] = {"", "S", "SA", "SAN", "O'", "DE"};
    const QString prefix = QString::fromLatin1(prefixes[state.range(0)]);
    const int category = static_cast<int>(state.range(1));
    for (auto _ : state) {
        w.PatientList(prefix, category, 3);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.flexMSHList->Rows());
    }
    state.SetLabel(QStringLiteral("'%1' category %2: %3 rows")
                       .arg(prefix)
                       .arg(category)
                       .arg(w.flexMSHList->Rows() - 1)
                       .toStdString());
    w.Unload();
}
// Prefixes: none, S, SA, SAN, O', DE; categories: 1 walk-in (every patient),
// 5 out-patients, 6 admissions.
BENCHMARK(BM_PatientListSearch)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 5, 6}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
