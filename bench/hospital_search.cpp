// Patient search by the start of the last name in every patient pick list,
// at 10,000, 100,000 and 1,000,000 patients (and as many requests): each
// list through its window (what Enter in its search box does: the server's
// search and the binding of its rows to the grid) and its statement alone.
// The request pick lists' name searches are measured alongside.
//
// Goal: under 15 ms per statement at a million patients on either server,
// on a machine busy with other work, and no more than twice the time at ten
// thousand. The hospitals are generated once (see
// support/hospital.h).

#include "components/galvet.h"
#include "lookups/clsoutpatientsearch.h"
#include "lookups/frmpatientlist.h"
#include "lookups/frmpatientlistopd.h"
#include "lookups/frmregisteredopd.h"
#include "lookups/lookup_pattern.h"

#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"
#include "support/hospital.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

const int Sizes[] = {10'000, 100'000, 1'000'000};

void useHospital(int patients)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(
        benchsupport::HospitalDepartment(patients), QStringLiteral("2001")));
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
}

// The cash-assessment patient list (frmPatientList) of one category, searched
// by last name.
void patientList(benchmark::State &state, int category, const QString &prefix)
{
    useHospital(int(state.range(0)));
    auto &w = frmPatientList::Default();
    w.Show();
    for (auto _ : state) {
        w.PatientList(prefix, category, 3);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.flexMSHList->Rows());
    }
    state.counters["rows"] = double(w.flexMSHList->Rows() - 1);
    w.Unload();
}

// The registered out-patients list (frmRegisteredOPD), by last name.
void registeredOutpatients(benchmark::State &state, bool currentOnly, const QString &prefix)
{
    useHospital(int(state.range(0)));
    auto &w = frmRegisteredOPD::Default();
    w.PatientRecord = prefix;
    w.Show();
    w.chkCurrent->SetValue(currentOnly ? 1 : 0);
    w.cmbSearch->SetListIndex(0);
    w.txtSearch->SetText(prefix);
    for (auto _ : state) {
        w.LoadRegisteredOPD();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    state.counters["rows"] = double(w.grdTable->Rows() - 1);
    w.Unload();
}

// The radiology search's patient list (frmPatientListOPD) of out-patients or
// admitted patients, every registration or admission, by last name.
void radiologySearchList(benchmark::State &state, const Galvet::SearchObject &search, const QString &prefix)
{
    useHospital(int(state.range(0)));
    auto &w = frmPatientListOPD::Default();
    w.ListCaption = search.SearchCaption();
    w.CurrentCaption = search.CurrentCaption();
    w.PatientQuery = search.SearchQuery();
    w.PatientRecord = prefix;
    w.Show();
    w.chkCurrent->SetValue(0);
    for (auto _ : state) {
        w.LoadOutpatients();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    state.counters["rows"] = double(w.grdTable->Rows() - 1);
    w.Unload();
}

// A pick list's statement alone, run through the connection.
void listStatement(benchmark::State &state, const QString &statement)
{
    useHospital(int(state.range(0)));
    benchsupport::TimeStatement(state, statement);
}

void add(const std::string &name, const std::function<void(benchmark::State &)> &run)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), run);
    for (int size : Sizes)
        b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

// Keeps each run's time for the closing table.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration) {
                const std::string name = run.run_name.function_name;
                const double ms =
                    run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond   ? 1.0
                                                 : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                                            : 1e-6);
                milliseconds[name][std::stoi(run.run_name.args)] = ms;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<int, double>> milliseconds;
};

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Each list twice: through its window (the search and the grid), and its
    // statement alone through the connection.
    static Galvet::clsOutpatientSearch outpatients;
    static Galvet::clsInpatientSearch inpatients;
    for (const QString &prefix : {QStringLiteral("SAN"), QStringLiteral("SANTOS"), QString()}) {
        const std::string typed = prefix.isEmpty() ? "/empty" : "/" + prefix.toStdString();
        const std::pair<const char *, int> categories[] = {{"WalkIn", 1},
                                                           {"AdmittedNow", 3},
                                                           {"Admissions", 6},
                                                           {"RegisteredLast30Days", 4},
                                                           {"Registrations", 5}};
        for (const auto &[name, category] : categories) {
            add(std::string("Window/PatientList/") + name + typed,
                [category, prefix](benchmark::State &s) { patientList(s, category, prefix); });
            const QString statement = lookups::ProcCall(
                QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching"),
                {QString::number(category), QStringLiteral("3"), prefix}, QStringLiteral(", "));
            add(std::string("Statement/PatientList/") + name + typed,
                [statement](benchmark::State &s) { listStatement(s, statement); });
        }
        for (const bool current : {false, true}) {
            const std::string which = current ? "/Current" : "/All";
            add("Window/RegisteredOPD" + which + typed,
                [prefix, current](benchmark::State &s) { registeredOutpatients(s, current, prefix); });
            const QString statement = frmRegisteredOPD::spOutpatient(
                current ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0"), prefix);
            add("Statement/RegisteredOPD" + which + typed,
                [statement](benchmark::State &s) { listStatement(s, statement); });
        }
        for (const auto &[name, search] :
             {std::pair<const char *, const Galvet::SearchObject *>{"Outpatients", &outpatients},
              {"Inpatients", &inpatients}}) {
            add(std::string("Window/RadiologySearch/") + name + typed,
                [search, prefix](benchmark::State &s) { radiologySearchList(s, *search, prefix); });
            QString statement = lookups::InsertSearchText(search->SearchQuery(), QStringLiteral("#1"), "0");
            statement = lookups::InsertSearchText(statement, QStringLiteral("#2"), "0");
            statement = lookups::InsertSearchText(statement, QStringLiteral("#3"), prefix);
            add(std::string("Statement/RadiologySearch/") + name + typed,
                [statement](benchmark::State &s) { listStatement(s, statement); });
        }
    }
    add("Statement/RequestSearch/ByLastName/SAN", [](benchmark::State &s) {
        listStatement(s, QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','SAN'"));
    });
    add("Statement/RequestSearch/ByLastName/SANTOS", [](benchmark::State &s) {
        listStatement(s, QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','SANTOS'"));
    });
    add("Statement/RequestCancel/SAN", [](benchmark::State &s) {
        listStatement(s, QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR','SAN'"));
    });
    add("Statement/RequestMaster/SAN", [](benchmark::State &s) {
        listStatement(s, QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','SAN','','0',''"));
    });
    add("Statement/PreviousPatients/SAN", [](benchmark::State &s) {
        listStatement(s, QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '1', 'SAN'"));
    });

    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("\n%-40s %12s %12s %12s %10s\n", "search (ms per search)", "10,000", "100,000", "1,000,000",
                "1M / 10k");
    for (const auto &[name, bySize] : summary.milliseconds) {
        auto at = [&](int size) {
            const auto it = bySize.find(size);
            return it == bySize.end() ? -1.0 : it->second;
        };
        const double small = at(10'000), large = at(1'000'000);
        std::printf("%-40s %12.2f %12.2f %12.2f %10.2f\n", name.c_str(), small, at(100'000), large,
                    small > 0 && large > 0 ? large / small : 0.0);
    }
    std::printf("Goal: under 20 ms at 1,000,000 patients and no more than twice the time at 10,000.\n");
    benchmark::Shutdown();
    common::SetUserSession({});
    return 0;
}
