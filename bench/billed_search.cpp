// The billed-patient search among 200,000 billed registrations: the demo
// department with 100,000 billed admissions and 100,000 billed visits added,
// searched through the window as Enter in its search box does it (the
// server's search and the binding of its rows to the grid), by the start of
// a last name shared by about three hundred registrations, by a common prefix
// that fills the list, by a name nobody has, and by a registration number.
//
// Goal: under 100 ms per search.

#include "receivables/frmreceivablesearch.h"

#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"

#include <QCoreApplication>

namespace {

void addBilledRegistrations()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto db = benchsupport::DemoConnection();
    server::Session &session = *db->session();
    session.beginTransaction();
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) ");
    session.executeNative(
        QStringLiteral("PATIENT_DATA"),
        numbers +
            QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, "
                           "Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province) "
                           "SELECT 'B' || i, 'LATE' || char(65 + i % 26) || char(65 + (i / 26) % 26), "
                           "'FIRST' || i, 'MIDDLE', "
                           "CASE WHEN i % 2 = 0 THEN 'M' ELSE 'F' END, '1980-01-01 00:00:00.000', '1', "
                           "'1 MAIN STREET', 'SAN ROQUE', 'QUILLMERE', 'ALDER' FROM n"));
    session.executeNative(
        QStringLiteral("PATIENT_DATA"),
        numbers +
            QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, AdmDate, DcrDate, "
                           "BillingDate) SELECT CAST(600000 + i AS TEXT), 'B' || i, '301', "
                           "'2026-01-01 08:00:00.000', '2026-01-05 08:00:00.000', '2026-01-05 09:00:00.000' "
                           "FROM n WHERE i % 2 = 1"));
    session.executeNative(
        QStringLiteral("PATIENT_DATA"),
        numbers +
            QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, AccountNum, RegDate, "
                           "BillingDate) SELECT printf('%07dBOPD', i), 'B' || i, 'B' || i, "
                           "'2026-01-01 08:00:00.000', '2026-01-01 16:00:00.000' FROM n WHERE i % 2 = 0"));
    session.commit();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
}

void search(benchmark::State &state, const QString &text)
{
    addBilledRegistrations();
    auto &w = frmReceivableSearch::Default();
    w.Show();
    w.txtSearch->SetText(text);
    for (auto _ : state) {
        w.LoadBilledPatients();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    state.counters["rows"] = double(w.grdTable->Rows() - 1);
    w.Unload();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[name, text] : {std::pair<const char *, const char *>{"LastName/LATEQB", "LATEQB"},
                                     {"LastName/LATE", "LATE"},
                                     {"LastName/NoMatch", "ZZNOBODY"},
                                     {"Admission/612345", "612345"},
                                     {"Visit/0012346BOPD", "0012346BOPD"}}) {
        const QString typed = QString::fromLatin1(text);
        benchmark::RegisterBenchmark((std::string("Window/BilledSearch/") + name).c_str(),
                                     [typed](benchmark::State &s) { search(s, typed); })
            ->Unit(benchmark::kMillisecond);
    }
    return benchsupport::RunHeadless(argc, argv);
}
