// The first search after a start reads its pages from the file into the
// session's own cache: each page it reads there, where the system has it
// in memory, costs a read and the cache's first touch of its memory, and
// at a million patients the searches' first runs were two to four times
// their later runs for their two thousand pages. Each search a clerk may
// type first (support/first_searches.h, the searches bench_first_search
// times) is run here once in a session of its own, its cache cold, on a
// department of a fixed size, and the pages it reads are counted: a search
// that reads more than its bound fails, so that a list that comes to read
// each patient's row beside the index of its order again is caught here,
// not at the big hospital.

#include "support/first_searches.h"

#include "common/session.h"
#include "server/connection/embedded_connection.h"
#include "server/demo/demo_people.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// The department's patients: enough that a common start of a name ("SAN")
// fills a list's 500 rows, scattered over the file as they are at a big
// hospital (patients are numbered as they come, not by name).
constexpr int Patients = 20000;

// The most pages each search's first run may read on that department. The
// walk-in list and the radiology searches read their patients' columns
// from the name index, which holds them, and the registrations' status
// from the hospital number's (ixMasterName, ixOutPatientHosp); the
// request searches, the cancellation's and the previous patients read the
// requests of the name's first three letters newest first from the
// section's index of them (ix<table>SectionNameStart), which holds every
// column they list, the cancellation's its requests with no result yet
// from the index of those alone (ix<table>CancellableNameStart: through
// the index of every request it passed over those with their result, 102
// pages) and the lines charged beside the
// exams from an index of their own (ix<table>ChargedNameStart), where they
// tested each request of the section in its date index, newest first,
// until the list was full (the request search 338 pages, the previous
// patients 245, with each request listed read from its row, and the
// cancellation's 3,603, each request read from its row); the previous
// patients' numbers each through its own index; the admission and
// registration lists, and the radiology search's in-patients and
// out-patients, read all they show from the name index of the admissions'
// or registrations' name table (ixPatientNameList, ixOutPatientNameList).
// The request searches and the requests master file read every column
// they list, the status each request keeps among them, from the section's
// date or name index, which hold them, in one statement over the section
// tables (through the request view, each request listed was looked up in
// its section's results' status index, ix<table>Status: the request search
// 552 pages, the requests master file 242). Through the name and number alone
// each patient listed was a row on a page of its own, and each request
// passed over too; each request listed was its row, its number looked up
// again in the table's key, and its result's row. The walk-in list read
// 364 pages, the admissions 167 (then 92, each patient of the name looked
// up among the admissions), the registration lists 221 of the last 30 days
// and 590 of every date (each registration and its patient looked up by
// number), the radiology search's in-patients 165 (then 90, each admission
// of the name looked up by its number) and out-patients 545 (then 92, each
// registration of the name looked up by its number), the previous
// patients 1,583 (183 while the date index held their columns alone: the
// request searches' make each entry it tests wider), the request search
// 1,481, the requests master file 1,304. The other
// searches still read each row they list from its table: their bounds are
// what they read today, so that they read no more.
const std::map<QString, int> PageBounds = {
    {"PatientList/WalkIn/SAN", 40},
    {"PatientList/AdmittedNow/SAN", 50},
    {"PatientList/Admissions/SAN", 20},
    {"PatientList/RegisteredLast30Days/SAN", 40},
    {"PatientList/Registrations/SAN", 40},
    {"RegisteredOPD/All/SAN", 40},
    {"RegisteredOPD/Current/SAN", 40},
    {"RadiologySearch/Outpatients/SAN", 25},
    {"RadiologySearch/Inpatients/SAN", 20},
    {"RequestSearch/ByLastName/SAN", 40},
    {"RequestCancel/SAN", 50},
    {"RequestMaster/SAN", 60},
    {"PreviousPatients/SAN", 50},
};

TEST(FirstSearchPages, EachSearchsFirstRunReadsNoMorePagesThanItsBound)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("radiology"));
    {
        server::EmbeddedConnection made(data);
        made.Open();
        server::Session &session = *made.session();
        session.beginTransaction();
        for (const char *table : {"tbMaster", "tbPatient", "tbPatient2", "tbOutPatient"})
            session.executeNative(QStringLiteral("PATIENT_DATA"),
                                  QStringLiteral("DELETE FROM PATIENT_DATA.%1").arg(QLatin1String(table)));
        server::demo::loadPatients(session, Patients);
        // Three X-ray requests of each patient (of his registration, else
        // his admission), over three years, numbered as they come: a common
        // start of a name has more requests than the searches look up by
        // name, as at a big hospital, and they are read newest first. Four
        // in five with their result.
        for (int k = 0; k < 3; ++k)
            session.executeNative(
                QStringLiteral("RADIOLOGY"),
                QStringLiteral(
                    "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                    "Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, "
                    "Birthdate, Sex, Quantity, Amount, UserID) "
                    "SELECT %1 + m.rowid, 'XR', 'C' || (%1 + m.rowid), m.HospNum, COALESCE((SELECT "
                    "MIN(o.IDNum) "
                    "FROM PATIENT_DATA.tbOutPatient o WHERE o.HospNum = m.HospNum), (SELECT MIN(p.IDNum) "
                    "FROM "
                    "PATIENT_DATA.tbPatient p WHERE p.HospNum = m.HospNum)), 'XR001', 'Chest PA', "
                    "strftime('%Y-%m-%d %H:%M:%S.000', 'now', '-' || ((m.rowid * 7919 + %2) % 1095) || ' "
                    "days'), "
                    "'OPD', 'D004', m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, 1, 250, "
                    "'2001' "
                    "FROM PATIENT_DATA.tbMaster m ORDER BY m.rowid")
                    .arg(50000000 + k * 1000000)
                    .arg(k * 401));
        session.executeNative(
            QStringLiteral("RADIOLOGY"),
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                "Interpretation, Impression, ResultDate, RadCode, UserID) "
                "SELECT RequestNum, RevenueID, HospNum, IdNum, Code, 'No acute abnormality seen.', "
                "'Normal study.', TransDate, 'D001', '3001' FROM RADIOLOGY.tbXRRequest q "
                "WHERE RequestNum >= 50000000 AND RequestNum % 5 <> 0 AND NOT EXISTS (SELECT 1 "
                "FROM RADIOLOGY.tbXRResult r WHERE r.RequestNum = q.RequestNum) ORDER BY RequestNum"));
        session.commit();
        made.Close();
    }
    QStringList counted;
    for (const auto &[name, sql] : firstsearches::Searches()) {
        if (sql.isEmpty()) continue; // the window's: the walk-in list's statement
        SCOPED_TRACE(name.toStdString());
        // A connection of its own: a session whose cache holds only what
        // its opening read (the schema and the catalogue).
        auto db = std::make_shared<server::EmbeddedConnection>(data);
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        sqlite3 *handle = db->session()->handle();
        int pages = 0, highest = 0;
        ASSERT_EQ(sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &pages, &highest, 1), SQLITE_OK);
        const long rows = long(common::Open(sql).RecordCount());
        ASSERT_EQ(sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &pages, &highest, 0), SQLITE_OK);
        common::SetUserSession({});
        db->Close();
        counted << QStringLiteral("%1: %2 pages, %3 rows").arg(name).arg(pages).arg(rows);
        const auto bound = PageBounds.find(name);
        ASSERT_NE(bound, PageBounds.end()) << "a search without its bound of pages";
        EXPECT_GT(rows, 0) << "the department finds nothing for the search: its pages say nothing";
        EXPECT_LE(pages, bound->second) << "its first run reads more pages than its bound";
    }
    EXPECT_EQ(counted.size(), qsizetype(PageBounds.size())) << "a bound of no search";
    std::printf("%s\n", qPrintable(counted.join(QLatin1Char('\n'))));
}

} // namespace
