// Enter on an exam code in either request window on the demo department: the
// code searched, priced by the patient's rules, written into its line, the
// section's mark-ups re-applied to a request of ten lines and the totals
// summed. The goal is under 16 ms a code.
#include "pricing/validate_exams.h"

#include "charges/markup_apply.h"
#include "charges/totals.h"
#include "common/request_grid.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"

#include "support/bench_support.h"

namespace {

// The argument picks the request window: 0 prices for in-patient stay 100031, 1 for out-patient
// stay 000005OPD. Setup stays outside the loop, so its cost is not timed.
void BM_PriceExamCode(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    const auto kind = state.range(0) == 0 ? common::RequestKind::InPatient : common::RequestKind::OutPatient;
    const QString stay =
        kind == common::RequestKind::InPatient ? QStringLiteral("100031") : QStringLiteral("000005OPD");
    const common::GridColumns &cols = common::ColumnsOf(kind);
    // Row 0 is left unfilled, rows 1 to 9 hold XR001 to XR009 at 500.00 each, and row 10 is the
    // line being priced: eleven rows for ten lines.
    common::TableCells grid(11, cols.count);
    for (int row = 1; row < 10; ++row) {
        grid.SetText(row, cols.department, QStringLiteral("XR"));
        grid.SetText(row, cols.code, QStringLiteral("XR00%1").arg(row));
        grid.SetText(row, cols.price, QStringLiteral("500.00"));
        grid.SetText(row, cols.quantity, QStringLiteral("1"));
    }
    bool nursing = false;
    charges::MarkUpState markUps;
    // Mark-up messages are dropped, so none can wait for an answer inside the timed loop.
    charges::MarkUpMessages quiet{[](const QString &) {}};
    for (auto _ : state) {
        // Blanks what the last pass wrote in row 10, so each pass prices an empty line. Column 0
        // is left alone, and the clearing counts in the measured time.
        for (int col = 1; col < cols.count; ++col)
            grid.SetText(10, col, QString());
        grid.SetText(10, cols.department, QStringLiteral("XR"));
        grid.SetText(10, cols.code, QStringLiteral("XR002"));
        pricing::ExamRowContext line(kind, grid, cols, nursing);
        line.row = 10;
        line.col = cols.code;
        line.stayNumber = stay;
        line.roomNumber = QStringLiteral("501");
        // Row 2 already holds XR002, the code priced here. Answering false keeps it from being
        // reported as a duplicate.
        line.isExamAlreadySelected = [](int, const QString &, const QString &) { return false; };
        const bool priced =
            pricing::ValidateExams(line, QStringLiteral("XR002"), pricing::ProgramPricingPorts());
        charges::ReapplyAll(grid, cols, charges::Conditions{true}, markUps, charges::MarkUpsOf(kind), quiet);
        benchmark::DoNotOptimize(charges::ComputeTotals(grid, cols).total);
        // A refused code would give a misleadingly short time, so the run is marked as failed.
        if (!priced) state.SkipWithError("the code was not priced");
    }
    state.SetLabel(kind == common::RequestKind::InPatient ? "in-patient" : "out-patient");
}
BENCHMARK(BM_PriceExamCode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The code search is released while the session is still set, the reverse of the order they
    // were made in.
    return benchsupport::RunHeadless(argc, argv, [] {
        components::Program.CodeSearch.reset();
        common::SetUserSession({});
    });
}
