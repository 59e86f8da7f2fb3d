// The template editor's list over 5,000 templates of one section: each key
// typed into the search box queries the server and binds the rows to the
// grid.
#include "templates/frminterpretbuild.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"

#include "support/bench_support.h"

namespace {

// 5,000 templates of section "BT": codes A000 to E999.
void addTemplates()
{
    // Both benchmarks call this, and a second pass in the same process would insert the same codes
    // again.
    static bool added = false;
    if (added) return;
    added = true;
    auto db = benchsupport::DemoConnection();
    static const char *const words[] = {"chest", "skull", "pelvis", "knee", "spine"};
    for (int letter = 0; letter < 5; ++letter) {
        // Ten blocks of 100 rows for each of five letters, each block sent as one INSERT: 50
        // statements instead of 5,000.
        for (int block = 0; block < 10; ++block) {
            QStringList values;
            for (int i = 0; i < 100; ++i) {
                // Letter 2, block 3 and i 7 give n = 307, so code C307 and the description
                // "Template 307 of the pelvis", as 307 % 5 is 2.
                const int n = block * 100 + i;
                const QString code =
                    QChar(u'A' + letter) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
                values << QStringLiteral("(%1, 'BT', %2, 'BT', '{\\rtf1 Findings.}', '1', NULL, 'N', NULL)")
                              .arg(platform::SqlLiteral(code),
                                   platform::SqlLiteral(QStringLiteral("Template %1 of the %2")
                                                            .arg(n)
                                                            .arg(QString::fromLatin1(words[n % 5]))));
            }
            db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, "
                                       "Description, SectionID, Interpretation, Normal, ExamCode, Gender, "
                                       "RadCode) VALUES ") +
                        values.join(QLatin1Char(',')));
        }
    }
}

void BM_TemplateList(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    addTemplates();
    common::Prog.CurrentRevenueID = QStringLiteral("BT");
    common::Prog.CurrentDoctorID.clear();
    // Indexed by the benchmark's argument, so its range of 0 to 4 must match this list. 1,000
    // codes start with C, 100 with C1, and every fifth description names the knee.
    static const char *const keys[] = {"", "C", "C1", "KNEE", "Q"};
    auto &w = frmInterpretBuild::Default();
    w.Show();
    const QString typed = QString::fromLatin1(keys[state.range(0)]);
    // Set before the timed loop, so whatever the change of text itself sets off is not measured.
    w.txtSearch->SetText(typed);
    for (auto _ : state) {
        // What each key typed into the search box runs.
        w.LoadInterpretationList();
        // Inside the timing, so events queued by the refill count towards the cost of a key.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    // Less one for the grid's heading row.
    state.SetLabel(QStringLiteral("'%1': %2 rows").arg(typed).arg(w.grdTable->Rows() - 1).toStdString());
    w.Unload();
}
// Searches: none, C, C1, KNEE, Q (nothing).
BENCHMARK(BM_TemplateList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The server's part alone: the whole section's list.
void BM_TemplateListQuery(benchmark::State &state)
{
    // Session and templates are set up here as well, so that this benchmark can be run alone
    // through a filter.
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    addTemplates();
    for (auto _ : state) {
        platform::Recordset rows =
            common::Open(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation 'BT','','',''"));
        benchmark::DoNotOptimize(rows.RecordCount());
    }
}
// Comparing this with the empty search above shows how much of the time goes to filling the grid.
BENCHMARK(BM_TemplateListQuery)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks leave their user session in place, so it is cleared here at the end of the run.
int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
