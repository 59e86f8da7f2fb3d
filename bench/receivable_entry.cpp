// The late-charge window on the demo department: an exam code typed on the
// 30th line of Marco ILUSTRE's late charge and confirmed with Enter, as the
// clerk does it: the code looked up and priced by the late-charge ladder,
// the cursor moved on, every line's mark-ups passed over again and the
// total summed. Goal: under 16 ms.
#include "receivables/frmreceivableentry.h"

#include "app/hooks.h"
#include "common/institution.h"
#include "common/request_grid.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/keys.h"
#include "server/dialect/dialect.h"

#include "support/bench_support.h"
#include "support/priced_lines.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

constexpr int Lines = 30;

void BM_CodeTypedIntoThirtyLineLateCharge(benchmark::State &state)
{
    // A Thursday morning: no Sunday or holiday box ticks a portable price.
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 10), QTime(10, 0)); });
    auto db = benchsupport::DemoConnection();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    common::Prog.CurrentEmployeeCode = QStringLiteral("2001");
    common::LoadHospitalInfo();
    common::LoadRisSettings();
    app::InstallProgramHooks();
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    common::Prog.SetupFilm = false;
    auto &P = components::Program;
    P.RadioSearch = components::CreateObject<Dunmer::clsRadioSearch>();
    P.RadioSearch->Initialize_Classes();
    P.RadioSearch->RevenueID = common::Prog.CurrentRevenueID;
    P.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    P.CodeSearch->SearchMode = true;
    P.CodeSearch->Initialize_Classes();

    // As the billed-patient search opens the window for Marco's visit.
    auto &w = frmReceivableEntry::Default();
    const common::GridColumns &c = common::ReceivableColumns();
    w.txtHospNo->SetText(QStringLiteral("H900002")); // loads the window
    w.txtOPDNo->SetText(QStringLiteral("950001OPD"));
    w.txtAdmNo->SetText(QStringLiteral("950001OPD"));
    w.txtSname->SetText(QStringLiteral("ILUSTRE"));
    w.txtFname->SetText(QStringLiteral("MARCO"));
    w.SetAccount(QStringLiteral("H900002"));
    w.SetCompanyClassID(QString());
    w.txtDoctorID->SetText(QStringLiteral("D004"));
    w.Show();
    // Its activation reads the registration and the room class, as when the
    // search hands the patient over.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    w.grdTable->SetEnabled(true);
    benchsupport::FillPricedLines(*w.grdTable, common::ReceivableColumns(), Lines);
    QString total;
    for (auto _ : state) {
        w.grdTable->SetRow(Lines);
        w.grdTable->SetCol(c.code);
        w.grdTable->Click();
        w.txtEntry->SetText(QStringLiteral("XR003"));
        int enter = platform::vbKeyReturn;
        w.txtEntry->KeyPress(enter);
        state.PauseTiming();
        total = w.txtTotal->Text();
        if (w.grdTable->TextMatrix(Lines, c.code) != QLatin1String("XR003") ||
            w.grdTable->TextMatrix(Lines, c.amount).isEmpty())
            state.SkipWithError("the code was not priced");
        benchsupport::FillPricedLines(*w.grdTable, common::ReceivableColumns(), Lines);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 lines, total %2").arg(Lines).arg(total).toStdString());
    w.txtSname->SetText(QString());
    w.Unload();
    server::dialect::setClock({});
}
BENCHMARK(BM_CodeTypedIntoThirtyLineLateCharge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
