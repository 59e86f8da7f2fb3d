// The exam master's list over a section of 5,000 exams: each letter typed
// into the search box re-lists the section. Goal: under 50 ms a letter.
#include "masters/frmexambuild.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"

#include "support/bench_support.h"

namespace {

// 5,000 exams of section "BX": codes BX0000 to BX4999, five kinds of name.
void addExams()
{
    static bool added = false;
    if (added) return;
    added = true;
    auto db = benchsupport::DemoConnection();
    static const char *const words[] = {"CHEST", "SKULL", "PELVIS", "KNEE", "SPINE"};
    for (int block = 0; block < 50; ++block) {
        QStringList values;
        for (int i = 0; i < 100; ++i) {
            const int n = block * 100 + i;
            values << QStringLiteral("('BX', %1, %2, 'BX', 'A', %3, 'A')")
                          .arg(platform::SqlLiteral(QStringLiteral("BX%1").arg(n, 4, 10, QLatin1Char('0'))),
                               platform::SqlLiteral(
                                   QStringLiteral("%1 VIEW %2").arg(QLatin1String(words[n % 5])).arg(n)))
                          .arg(300 + n % 700);
        }
        db->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, "
                           "SectionID, Classification, RateA, Status) VALUES ") +
            values.join(QLatin1Char(',')));
    }
}

void BM_ExamList(benchmark::State &state)
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    addExams();
    common::Prog.CurrentRevenueID = QStringLiteral("BX");
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
    static const char *const keys[] = {"", "C", "CH", "KNEE", "Q"};
    auto &w = frmExamBuild::Default();
    w.Show();
    const QString typed = QString::fromLatin1(keys[state.range(0)]);
    w.txtSearch->SetText(typed);
    for (auto _ : state) {
        // What each letter typed into the search box runs.
        w.LoadExamList();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    state.SetLabel(QStringLiteral("'%1': %2 rows").arg(typed).arg(w.grdTable->Rows() - 1).toStdString());
    w.Unload();
}
// Searches: none, C, CH, KNEE, Q (nothing).
BENCHMARK(BM_ExamList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
