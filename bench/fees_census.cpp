// The professional-fee statistics on a department whose X-ray section keeps
// 100,000 doctors' fees in its census (three years, about 2,800 a month),
// beside 100,000 of the other sections: the cashier lists this month's
// census (SEARCH with no name: the query and the list filled), then one
// patient's fees of the month.
// Goal: a month's census under 100 ms.

#include "support/bench_support.h"

#include "cashier/frmpfstat.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "server/demo/demo_people.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "support/demo_patients.h"

#include <cstdio>
#include <random>

namespace {

using common::Prog;

constexpr int SectionFees = 100'000;
constexpr int OtherFees = 100'000;
// Over 1,095 days, 100,000 fees come to about 91 a day, so a listing of 31 calendar days finds
// some 2,830 of the section's.
constexpr int Days = 1095;

// Fills the census in two shares, first XR and then the other sections, through one prepared
// insert. It needs at least one patient in the master file, as the draw takes a remainder by their
// count.
void generate(server::EmbeddedConnection &db)
{
    std::fprintf(stderr, "Generating %d census rows...\n", SectionFees + OtherFees);
    server::Session &session = *db.session();
    const QStringList databases{QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA")};
    const std::vector<benchsupport::NamedPatient> patients = benchsupport::MasterFilePatients(session);
    auto insert = session.prepareNative(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, "
                       "TransDate, RefNum, ItemPrice, SectionID, RevenueID, ORNum, DateSettled, ProfFee, "
                       "PaymentType) VALUES (?,?,?,'READER''S FEE',?,?,500,?,?,?,?,?,?)"),
        databases);
    // The fixed seed repeats the same draws in every run; only the dates move, as they count back
    // from today.
    std::mt19937 random(17);
    const QDateTime end(server::dialect::now().date(), QTime(23, 59, 59));
    const QDateTime start = end.addDays(-Days);
    const char *const doctors[] = {"D001", "D002", "D003", "D004", "D005"};
    // One transaction holds all the inserts; without it each of the 200,000 would be committed by
    // itself.
    session.beginTransaction();
    // Runs on across both shares, 500000 to 699999, so no IDNum or RefNum repeats.
    int number = 500000;
    for (int share = 0; share < 2; ++share) {
        const int fees = share == 0 ? SectionFees : OtherFees;
        for (int i = 0; i < fees; ++i, ++number) {
            // The draw gives 1 to 6, so entry 0 of Sections is never used for the second share.
            const QString section =
                QString::fromLatin1(share == 0 ? "XR" : server::demo::Sections[1 + random() % 6].revenue);
            // Spreads the fees evenly, one about every 946 seconds, plus up to 59 seconds that
            // cannot change their order. Fee 50,000 falls 47,304,000 seconds, or 547.5 days, after
            // the start. The product passes the range of an int, hence qint64.
            const QString when =
                server::dialect::storageText(start.addSecs(qint64(i) * Days * 86400 / fees + random() % 60));
            // About half the fees are settled: these get an OR number, a date, 500 and CASH, the
            // others nulls and a zero fee.
            const bool settled = random() % 2 == 0;
            insert->run({QString::number(number), patients[random() % patients.size()].hosp,
                         QString::fromLatin1(doctors[random() % 5]), when, QStringLiteral("C%1").arg(number),
                         section, section,
                         settled ? QVariant(QStringLiteral("OR%1").arg(number)) : QVariant(),
                         settled ? QVariant(when) : QVariant(), settled ? 500.0 : 0.0,
                         settled ? QVariant(QStringLiteral("CASH")) : QVariant()});
        }
    }
    session.commit();
}

// Both benchmarks share this window and its data. The first call makes them, whichever benchmark
// that is, and does so before its timed loop.
frmPFStat &openWindow()
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        auto db = benchsupport::DemoConnection();
        generate(*db);
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        frmPFStat::Default().Show();
        const QDate today = frmPFStat::Default().dtEnd->DateTime().date();
        // Counted from the window's own end date, so the period holds that day and the thirty
        // before it.
        frmPFStat::Default().dtStart->SetValue(QDateTime(today.addDays(-30), QTime(0, 0)));
    }
    return frmPFStat::Default();
}

void monthCensus(benchmark::State &state)
{
    frmPFStat &w = openWindow();
    w.txtCriteria->SetText(QString());
    for (auto _ : state)
        w.cmdSearch->Click();
    state.counters["rows"] = double(w.lvwRequest->Count());
}

// The name comes from an untimed listing of the month, so the timed search looks for a patient
// known to have fees in it.
void patientOfTheMonth(benchmark::State &state)
{
    frmPFStat &w = openWindow();
    w.txtCriteria->SetText(QString());
    w.cmdSearch->Click();
    if (w.lvwRequest->Count() == 0) {
        state.SkipWithError("the month has no census");
        return;
    }
    // Keeps the first two words of the first row's text: "A B C" becomes "A B".
    w.txtCriteria->SetText(w.lvwRequest->SubItem(1, 0).section(QLatin1Char(' '), 0, 1));
    for (auto _ : state)
        w.cmdSearch->Click();
    state.counters["rows"] = double(w.lvwRequest->Count());
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("FeeCensus/Month", monthCensus)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FeeCensus/PatientOfTheMonth", patientOfTheMonth)
        ->Unit(benchmark::kMillisecond);
    // The window is unloaded before the session is dropped. The goal is printed as a reminder
    // only; nothing here compares the times with it.
    return benchsupport::RunHeadless(argc, argv, [] {
        frmPFStat::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoal: FeeCensus/Month < 100 ms.\n");
    });
}
