// The patient ledger and the charge-slip reprint on the demo department
// whose billing holds 400,000 charge lines of admissions (about 480 a stay,
// in every section) and 40,000 payments: the cashier lists Ramon Ledesma's
// X-ray charges (View Charges: the query and the grid filled), and prints
// his X-ray ledger (the header, the ledger procedure writing the user's
// lines, the report laid out in its viewer). Goal: each under 100 ms.

#include "support/bench_support.h"

#include "cashier/frmreprint.h"
#include "cashier/ledger_printing.h"
#include "cashier/statements.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "reports/report_window.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <random>

namespace {

using common::Prog;

constexpr int ChargeLines = 400'000;
constexpr int Payments = 40'000;

// Adds the charge lines and payments to the demo department's billing, spread at random over the
// patients already there. It adds rows on every call, so prepare() makes sure it runs once.
void generate(server::EmbeddedConnection &db)
{
    std::fprintf(stderr, "Generating %d charge lines and %d payments...\n", ChargeLines, Payments);
    server::Session &session = *db.session();
    const QStringList databases{QStringLiteral("BILLING"), QStringLiteral("PATIENT_DATA")};
    // Each pair is IDNum, then HospNum, in the order of the SELECT below.
    std::vector<std::pair<QString, QString>> stays;
    auto read =
        session.prepareNative(QStringLiteral("SELECT IDNum, HospNum FROM PATIENT_DATA.tbPatient"), databases);
    while (read->step())
        stays.emplace_back(read->value(0).toString(), read->value(1).toString());
    // The loops below take a random number modulo stays.size(), which would divide by zero with no
    // patients.
    if (stays.empty()) std::abort();
    auto charge = session.prepareNative(
        QStringLiteral(
            "INSERT INTO BILLING.tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
            "Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES (?,?,?,?,?,?,1,?,?,'2001','D')"),
        databases);
    auto payment = session.prepareNative(
        QStringLiteral(
            "INSERT INTO BILLING.tbCashCommunication (ORNumber, RevenueID, HospNum, IDNum, Amount, "
            "Status, ChargedDate) VALUES (?,?,?,?,?,'X',?)"),
        databases);
    const char *const sections[] = {"XR", "CT", "US", "MR", "MM", "OB", "NU"};
    // The fixed seed repeats the same sequence of draws on every run, so timings can be compared.
    // Adding, removing or reordering a draw changes all the data after it.
    std::mt19937 random(7);
    const QDateTime end = server::dialect::now();
    // One transaction spans both loops, so the 440,000 inserts share a single commit instead of
    // paying for one each.
    session.beginTransaction();
    for (int i = 0; i < ChargeLines; ++i) {
        const auto &stay = stays[random() % stays.size()];
        const QString section = QLatin1String(sections[random() % 7]);
        // Three lines in a row share a RefNum: i = 0, 1 and 2 give B0, and i = 3 starts B1. The
        // item is the section with 001 to 006 after it, such as XR004.
        charge->run({stay.first, stay.second, QStringLiteral("B%1").arg(i / 3), section,
                     section + QStringLiteral("00%1").arg(1 + random() % 6), QStringLiteral("Generated exam"),
                     double(200 + random() % 3000),
                     server::dialect::storageText(end.addSecs(-qint64(random() % (400 * 86400))))});
    }
    for (int i = 0; i < Payments; ++i) {
        const auto &stay = stays[random() % stays.size()];
        // The hospital number comes before the stay's number here, the reverse of the charge
        // insert, to match this statement's column list.
        payment->run({QStringLiteral("ORB%1").arg(i), QLatin1String(sections[random() % 7]), stay.second,
                      stay.first, double(100 + random() % 2000),
                      server::dialect::storageText(end.addSecs(-qint64(random() % (400 * 86400))))});
    }
    session.commit();
}

// Every benchmark calls this before its timed loop, so whichever runs first bears the setup and
// none of it is measured. The library may call a benchmark function several times while it settles
// on an iteration count; without the flag each call would generate the rows again.
void prepare()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    auto db = benchsupport::DemoConnection();
    generate(*db);
    // The session shares ownership of the connection, which keeps it open after this function
    // returns.
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
    Prog.CurrentEmployeeCode = QStringLiteral("1001");
    ModFunc::LoadUserSections(true);
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    // The build copies the report files beside the program, one folder up.
    platform::SetProgramFolder(
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);
}

void viewCharges(benchmark::State &state)
{
    prepare();
    frmReprint &w = frmReprint::Default();
    w.Show();
    // The patient is entered once, outside the loop, so a pass measures only the loading of the
    // charges.
    w.txtHospNum->SetText(QStringLiteral("H930002"));
    w.txtIDNum->SetText(QStringLiteral("930002"));
    for (auto _ : state)
        w.LoadChargesByPatient();
    // Leaves out the grid's heading row.
    state.counters["rows"] = double(w.grdTable->Rows() - 1);
}

void printLedger(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        // A new ledger for each pass, so nothing carries over from the last one, and its
        // destruction is part of the time.
        cashier::PreparedLedger ledger;
        if (!cashier::PrepareRadioLedger(QStringLiteral("H930002"), QStringLiteral("930002"), ledger)) {
            // Reports the benchmark as failed, so that a ledger that did not open is not taken for
            // a fast one.
            state.SkipWithError("the ledger did not open");
            return;
        }
    }
}

// The ledger procedure alone: the stay's lines written for the user.
void ledgerLines(benchmark::State &state)
{
    prepare();
    // Uses the same stay, section and user as the full print, so the two times can be set side by
    // side to see the procedure's share.
    for (auto _ : state)
        common::Run(cashier::sql::Ledger(QStringLiteral("I"), QStringLiteral("930002"), QStringLiteral("XR"),
                                         QStringLiteral("1001")));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("Reprint/ViewCharges", viewCharges)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ledger/Lines", ledgerLines)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ledger/Print", printLedger)->Unit(benchmark::kMillisecond);
    return benchsupport::RunHeadless(argc, argv, [] {
        // The window is unloaded while the session is still set; only then is the session dropped,
        // and with it its hold on the connection.
        frmReprint::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoal: Reprint/ViewCharges and Ledger/Print < 100 ms each.\n");
    });
}
