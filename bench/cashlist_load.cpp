// The cash list on a department whose cashier has taken three years of
// receipts: 200,000 cash-assessment lines of the X-ray group (about 180 a
// day, in every status, a doctor's fee now and then) beside 50,000 of the
// other sections. The receipts of the days before are charged; today's paid
// lines wait for the request window. The X-ray clerk opens the list (the
// window loaded: the group's waiting receipts into the grid) and narrows it
// by a patient's name.
// Goal: opening the list under 100 ms.

#include "support/bench_support.h"

#include "cashier/frmcashlist.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "server/demo/demo_people.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "support/demo_patients.h"

#include <cstdio>
#include <random>

namespace {

using common::Prog;

// 200,000 lines over 1100 days make about 182 a day, so changing either number also changes how
// long today's list is.
constexpr int GroupLines = 200'000;
constexpr int OtherLines = 50'000;
constexpr int Days = 1100;

// Writes the two shares one after the other, each spread evenly over the same 1100 days, through
// one prepared insert whose values are bound by position: the list given to run must keep the
// order of the question marks.
void generate(server::EmbeddedConnection &db)
{
    std::fprintf(stderr, "Generating %d assessment lines...\n", GroupLines + OtherLines);
    server::Session &session = *db.session();
    const QStringList databases{QStringLiteral("BILLING"), QStringLiteral("PATIENT_DATA")};
    const std::vector<benchsupport::NamedPatient> patients = benchsupport::MasterFilePatients(session);
    auto insert = session.prepareNative(
        QStringLiteral("INSERT INTO BILLING.tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, "
                       "RevenueID, ItemID, Quantity, Amount, UserID, IDNum, HospNum, DoctorID, DepartmentID, "
                       "isDoctorFee, RecordStatus, ORNumber, Posted, DateEntered) "
                       "VALUES (?,?,?,?,?,?,?,1,?,'2001','CASH',?,'D004',?,?,?,?,?,?)"),
        databases);
    // A fixed seed repeats the same draws on each run; the dates still move, since they end today.
    std::mt19937 random(17);
    // The last second of today, so that the lines spread up to it cover the whole of today
    // whatever the hour of the run.
    const QDateTime end(server::dialect::now().date(), QTime(23, 59, 59));
    const QDateTime start = end.addDays(-Days);
    const QDate today = end.date();
    // Five of the ten entries are "1", so about half the receipts are paid. The draw below takes
    // random() % 10 and must follow the length of this array.
    const char *const statuses[] = {"", "", "1", "1", "1", "1", "R", "C", "X", "1"};
    int written = 0;
    int number = 500000;
    // One transaction around all the inserts spares a commit for each of the 250,000 rows.
    session.beginTransaction();
    for (int share = 0; share < 2; ++share) {
        const int lines = share == 0 ? GroupLines : OtherLines;
        // The inner loop advances i once per line, while number advances once per receipt and runs
        // on into the second share, so no number is used twice.
        for (int i = 0; i < lines; ++number) {
            const benchsupport::NamedPatient &p = patients[random() % patients.size()];
            // The first share takes section 0 alone, the second one of sections 1 to 6.
            const server::demo::Section &s =
                share == 0 ? server::demo::Sections[0] : server::demo::Sections[1 + random() % 6];
            const QString section = QString::fromLatin1(s.revenue);
            const QString ref = section + QString::number(number);
            // The group's lines lie 1100 * 86400 / 200000, about 475 seconds, apart, plus up to 59
            // random seconds, so the last still falls before the end. The product passes the range
            // of an int, hence qint64.
            const QDateTime at = start.addSecs(qint64(i) * Days * 86400 / lines + random() % 60);
            const QString when = server::dialect::storageText(at);
            const char *status = statuses[random() % 10];
            const bool paid = QLatin1String(status) == QLatin1String("1");
            // Only a paid receipt has an OR number; the others store null.
            const QVariant receipt = paid ? QVariant(QStringLiteral("OR%1").arg(number)) : QVariant();
            // Receipts of the days before were charged; today's wait.
            const QString posted = paid && at.date() < today ? QStringLiteral("1") : QStringLiteral("0");
            // About one receipt in five gets a second line, the doctor's fee.
            const bool doctor = random() % 5 == 0;
            // The test on i also stops a receipt in the middle, dropping its fee if need be, so
            // that each share writes exactly its number of lines.
            for (int k = 0; k < (doctor ? 2 : 1) && i < lines; ++k, ++i) {
                const int exam = int(random() % 3);
                // The fee line has its own revenue, item and amount but keeps the receipt's
                // number, time and status, and the section as its department.
                const bool fee = k == 1;
                insert->run({ref, ref, share == 0 ? QStringLiteral("2") : QStringLiteral("7"), p.name, when,
                             fee ? QStringLiteral("MD") : section,
                             fee ? QStringLiteral("D004") : QString::fromLatin1(s.exams[exam]),
                             fee ? 500.0 : s.prices[exam], p.hosp, section,
                             fee ? QStringLiteral("1") : QStringLiteral("0"), QString::fromLatin1(status),
                             receipt, posted, when});
                ++written;
            }
        }
    }
    session.commit();
    std::fprintf(stderr, "%d lines written.\n", written);
}

// Both benchmarks call this first; the guard keeps the second call, and the library's repeated
// calls, from generating the lines again.
void prepare()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    auto db = benchsupport::DemoConnection();
    generate(*db);
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    Prog.CurrentEmployeeCode = QStringLiteral("2001");
    ModFunc::LoadUserSections(true);
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
}

// Counts the rows with an OR number, starting below the heading in row 0; blank rows do not count.
int linesListed(frmCashList &w)
{
    int n = 0;
    for (int r = 1; r < w.grdResult->Rows(); ++r)
        n += !w.grdResult->TextMatrix(r, frmCashList::colORNumber).isEmpty();
    return n;
}

// The window opened: its loading lists the group's waiting receipts.
void openList(benchmark::State &state)
{
    prepare();
    frmCashList &w = frmCashList::Default();
    int lines = 0;
    for (auto _ : state) {
        w.Show();
        // Counted before Unload, while the grid still holds the list. Unloading, also unmeasured,
        // makes the next Show load the window afresh.
        state.PauseTiming();
        lines = linesListed(w);
        w.Unload();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
}

// A patient's name typed, Enter.
void searchName(benchmark::State &state)
{
    prepare();
    frmCashList &w = frmCashList::Default();
    w.Show();
    // The name comes from the list itself, so the search has at least one receipt to find.
    const QString name = w.grdResult->TextMatrix(1, frmCashList::colPatientName);
    if (name.isEmpty()) {
        state.SkipWithError("no receipt waits today");
        return;
    }
    // Only the first four characters are typed, so the search may match other patients too.
    w.txtSearch->SetText(name.left(4));
    for (auto _ : state) {
        // Set anew for each press, so that nothing a handler does to the key carries over to the
        // next.
        int key = platform::vbKeyReturn;
        w.txtSearch->KeyPress(key);
    }
    state.counters["lines"] = double(linesListed(w));
    w.Unload();
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("CashList/Open", openList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CashList/SearchName", searchName)->Unit(benchmark::kMillisecond);
    // Passed to RunHeadless to let go of the user session that prepare set, and to print the goal.
    return benchsupport::RunHeadless(argc, argv, [] {
        common::SetUserSession({});
        std::printf("\nGoal: CashList/Open < 100 ms.\n");
    });
}
