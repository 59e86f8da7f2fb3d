// The windows' list statements that read a whole growing table before they
// were mended, on the department of 1,000,000 requests (support/
// worklist_requests.h), on the embedded server or, with RADIOLOGY_PG_BENCH,
// on the department server: each statement as its window sends it, through
// the connection, rows read.
//
//   - the worklist's newest 100 pending and draft requests of every date,
//     and the requests view's other readers in the worklist (the day's
//     page, the day's verified requests, a radiologist's newest verified
//     requests of every date);
//   - the request status board of a day, which looks up each resulted
//     request's latest verification;
//   - a charge slip's exams (the request entry's slip, by a request of it);
//   - the borrowed films' status of the section, every loan and by name;
//   - the request search and the cancellation's search for requests with
//     no result yet, by no name (the newest requests) and by a name's
//     start, of the section and of every one; the newest out-patient
//     number, from which the next is drawn;
//   - the requests master file of the section, of a radiologist and of
//     verified results;
//   - the patient lists of cash assessment by the start of a hospital
//     number: admissions, registrations of the last 30 days, both.
//
// With RADIOLOGY_PG_HOSPITAL (a libpq connection string of the million-
// patient hospital's department on PostgreSQL, as the plans tests take it)
// they run there instead, on the hospital's own patients and requests.
//
// Goal: each under 15 ms at a million requests, on either server.

#include "support/backend.h"
#include "support/bench_support.h"
#include "support/worklist_requests.h"

#include "common/session.h"
#include "masters/statements.h"
#include "server/connection/pg_connection.h"
#include "worklist/board_statements.h"
#include "worklist/worklist_query.h"

#include <cstdio>

namespace {

void useDepartment()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    const QString hospital = qEnvironmentVariable("RADIOLOGY_PG_HOSPITAL");
    std::shared_ptr<platform::Connection> db;
    if (hospital.isEmpty()) {
        db = benchsupport::WorklistDepartment();
    } else {
        db = std::make_shared<server::PgConnection>(benchsupport::SettingsOf(hospital));
        db->Open();
    }
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
}

void run(benchmark::State &state, const QString &statement)
{
    useDepartment();
    benchsupport::TimeStatement(state, statement);
}

// The X-ray clerk's worklist with the previous files' right: of the page's
// day or, capped at the newest 100, of every date; pending and draft
// requests, or verified ones, of any radiologist or of one.
QString worklistList(bool allDates, bool verified, const QString &radiologist = QString(),
                     const QString &typed = QString())
{
    worklist::WorklistContext c;
    c.currentRevenueId = QStringLiteral("XR");
    c.setting2 = c.setting46 = true;
    c.previousFilesAccess = true;
    worklist::WorklistFilter f;
    f.startDate = f.endDate = benchsupport::WorklistPageDay();
    f.allDates = allDates;
    f.pending = f.drafts = !verified;
    f.verified = verified;
    f.radiologistId = radiologist;
    f.searchText = typed;
    return worklist::BuildWorklistQuery(f, c, worklist::SplitSearchText(typed));
}

QString dayBoard()
{
    const QString day = benchsupport::WorklistPageDay().toString(QStringLiteral("MM/dd/yyyy"));
    return worklist::board_sql::RequestStatusSearch({day, day, false, QString(), QStringLiteral("2"), false});
}

// A request of the page's day, whose slip's exams are listed.
QString slipExams()
{
    useDepartment();
    const QString day = benchsupport::WorklistPageDay().toString(QStringLiteral("yyyy-MM-dd"));
    platform::Recordset rs = common::Open(
        QStringLiteral("SELECT TOP 1 RequestNum FROM RADIOLOGY..tbXRRequest WHERE RevenueID = 'XR' "
                       "AND TransDate >= '%1' ORDER BY TransDate")
            .arg(day));
    return QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch '%1','XR'").arg(rs.Text(0).trimmed());
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("Lists/WorklistNewestOfAllDates", [](benchmark::State &s) {
        run(s, worklistList(true, false));
    })->Unit(benchmark::kMillisecond);
    // The requests view's other readers in the worklist: the day's page, the
    // day's verified requests, and a radiologist's newest verified requests
    // of every date (one with results, one with none).
    benchmark::RegisterBenchmark("Lists/WorklistDayPage", [](benchmark::State &s) {
        run(s, worklistList(false, false));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/WorklistVerifiedOfTheDay", [](benchmark::State &s) {
        run(s, worklistList(false, true));
    })->Unit(benchmark::kMillisecond);
    // A patient's name typed in the worklist's search box, of every date: a
    // common start, a common name, a name of none among the requests of a
    // common start (which walks them all), a name with an apostrophe.
    for (const char *typed : {"SAN", "SANTOS", "SANTOSX", "O'B"})
        benchmark::RegisterBenchmark(
            (std::string("Lists/WorklistByNameOfAllDates/") + typed).c_str(),
            [typed](benchmark::State &s) {
                useDepartment(); // the search box's text is split by the session's rules
                run(s, worklistList(true, false, {}, QString::fromLatin1(typed)));
            })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/WorklistRadiologistOfAllDates", [](benchmark::State &s) {
        run(s, worklistList(true, true, QStringLiteral("D001")));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/WorklistRadiologistWithNoResultsOfAllDates", [](benchmark::State &s) {
        run(s, worklistList(true, true, QStringLiteral("D999")));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/RequestStatusBoardDay", [](benchmark::State &s) {
        run(s, dayBoard());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/ChargeSlipExams", [](benchmark::State &s) {
        run(s, slipExams());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/BorrowedFilms", [](benchmark::State &s) {
        run(s, masters::sql::BorrowedFilmStatus(QStringLiteral("XR"), QStringLiteral("1"), QString()));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lists/BorrowedFilmsByPatient", [](benchmark::State &s) {
        run(s, masters::sql::BorrowedFilmStatus(QStringLiteral("XR"), QStringLiteral("3"),
                                                QStringLiteral("SAN")));
    })->Unit(benchmark::kMillisecond);
    for (const auto &[name, statement] :
         {std::pair{"Lists/RequestSearchNewest", "RADIOLOGY..spRadio_SearchRequest '1','',''"},
          {"Lists/RequestSearchByName", "RADIOLOGY..spRadio_SearchRequest '1','','SAN'"},
          {"Lists/CancellableNewestOfSection", "RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR',''"},
          {"Lists/CancellableNewest", "RADIOLOGY..spRadio_SearchRequestCancel_New '1','',''"},
          {"Lists/CancellableByNameOfSection", "RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR','SAN'"},
          {"Lists/CancellableByName", "RADIOLOGY..spRadio_SearchRequestCancel_New '1','','SAN'"},
          // A name stored with an apostrophe in either of its forms.
          {"Lists/RequestSearchByApostropheNameOfSection",
           "RADIOLOGY..spRadio_SearchRequest '1','XR','O''B'"},
          {"Lists/RequestSearchByApostropheName", "RADIOLOGY..spRadio_SearchRequest '1','','O''B'"},
          {"Lists/CancellableByApostropheNameOfSection",
           "RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR','O''B'"},
          {"Lists/CancellableByApostropheName", "RADIOLOGY..spRadio_SearchRequestCancel_New '1','','O''B'"},
          {"Lists/PreviousPatientsByName", "Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '1', 'SAN'"},
          {"Lists/NewestOutPatientNumber", "SELECT TOP 1 IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum "
                                           "LIKE '%OPD' ORDER BY IDNum DESC"},
          // The requests master file of the X-ray section, as the window
          // lists it first, by a radiologist and by verified results.
          {"Lists/RequestMasterFile", "RADIOLOGY..spRadio_RequestMaster_New 'XR','','','0',''"},
          {"Lists/RequestMasterFileRadiologist",
           "RADIOLOGY..spRadio_RequestMaster_New 'XR','','D001','0',''"},
          {"Lists/RequestMasterFileVerified", "RADIOLOGY..spRadio_RequestMaster_New 'XR','','','1',''"},
          {"Lists/RequestMasterFileByName", "RADIOLOGY..spRadio_RequestMaster_New 'XR','SAN','','0',''"},
          {"Lists/RequestMasterFileByApostropheName",
           "RADIOLOGY..spRadio_RequestMaster_New 'XR','O''B','','0',''"},
          {"Lists/RequestMasterFileVerifiedByApostropheName",
           "RADIOLOGY..spRadio_RequestMaster_New 'XR','O''B','','1',''"},
          // The cash assessment's patient lists by a hospital number's
          // start: admissions (6), registrations of the last 30 days (4),
          // both (7).
          {"Lists/PatientListAdmissionsByHospitalNumber",
           "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching '6', '1', 'H0001'"},
          {"Lists/PatientListRecentRegistrationsByHospitalNumber",
           "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching '4', '1', 'H0001'"},
          {"Lists/PatientListAdmissionsAndRegistrationsByHospitalNumber",
           "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching '7', '1', 'H0001'"}}) {
        benchmark::RegisterBenchmark(name, [statement](benchmark::State &s) {
            run(s, QString::fromLatin1(statement));
        })->Unit(benchmark::kMillisecond);
    }
    return benchsupport::RunHeadless(argc, argv, [] {
        common::SetUserSession({});
        std::printf("\nGoal: each list statement < 15 ms at a million requests.\n");
    });
}
