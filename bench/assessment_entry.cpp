// The cash assessment window on the demo department: an exam code typed on
// the 30th line of an assessment and confirmed with Enter, as the clerk
// does it: the code looked up and priced, the cursor moved on, every line's
// mark-ups passed over again and the total summed. Goal: under 16 ms.
#include "assessment/frmassess.h"

#include "common/institution.h"
#include "common/request_grid.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"

#include "support/bench_support.h"
#include "support/priced_lines.h"

namespace {

constexpr int Lines = 30;

void BM_CodeTypedIntoThirtyLineAssessment(benchmark::State &state)
{
    auto db = benchsupport::DemoConnection();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    common::Prog.CurrentEmployeeCode = QStringLiteral("2001");
    common::LoadHospitalInfo();
    common::LoadRisSettings();
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    common::Prog.SetupFilm = false;
    auto &P = components::Program;
    P.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    P.CodeSearch->SearchMode = true;
    P.CodeSearch->Initialize_Classes();

    auto &w = frmAssess::Default();
    const common::GridColumns &c = common::AssessmentColumns();
    w.txtIDNum->SetText(QStringLiteral("000002OPD")); // loads the window
    w.fraExams->SetEnabled(true);
    benchsupport::FillPricedLines(*w.grdTable, common::AssessmentColumns(), Lines);
    QString total;
    for (auto _ : state) {
        w.grdTable->SetRow(Lines);
        w.grdTable->SetCol(c.code);
        w.grdTable->Click();
        w.txtEntry->SetText(QStringLiteral("XR002"));
        int enter = platform::vbKeyReturn;
        w.txtEntry->KeyPress(enter);
        state.PauseTiming();
        total = w.txtGross->Text();
        if (w.grdTable->TextMatrix(Lines, c.code) != QLatin1String("XR002"))
            state.SkipWithError("the code was not priced");
        benchsupport::FillPricedLines(*w.grdTable, common::AssessmentColumns(), Lines);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 lines, total %2").arg(Lines).arg(total).toStdString());
    w.txtSname->SetText(QString());
    w.Unload();
}
BENCHMARK(BM_CodeTypedIntoThirtyLineAssessment)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
