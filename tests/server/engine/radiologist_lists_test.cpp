// The requests master file of one radiologist on the embedded server: a
// radiologist of few results is found through the requests' index of their
// result's radiologist and sorted for the list; one of many is found walking
// the list's order (the section's name index) and testing each request's
// radiologist, which stops at the list's last row, where through the
// radiologist's index every one of his requests was read and sorted (at a
// million requests, one of a quarter of them: 0.6 s). Run as the program
// sends it, for a radiologist of many results, one of few, one of none,
// verified or not, with a name or a hospital number typed: its rows are
// compared with a plain statement of the same list, and its plan with
// whether it read the radiologist's index.

#include "common/session.h"
#include "server/connection/embedded_connection.h"

#include "support/native_department.h"
#include "support/sqlite_plan_watch.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace radiologist_lists_test {

// 10,500 X-ray requests with their results, numbered RL00001.. as they
// come: D001 read all but one in fifty (more than the list looks up
// through the radiologist's index), D077 the rest; one in seven verified,
// one in nineteen cancelled; the names of a few families, so that many
// requests share a name and a moment.
const char *const Department[] = {
    "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 10500) "
    "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, TransDate, "
    "LastName, FirstName, swfin) "
    "SELECT printf('RL%05d', n), 'XR', printf('HRL%04d', n % 900), printf('RL%05dOPD', n), 'XR001', "
    "'Chest PA', strftime('%Y-%m-%d %H:%M:%S.000', '2026-06-01', '+' || ((n * 13) % 3000) || ' hours'), "
    "CASE n % 4 WHEN 0 THEN 'ABAD' WHEN 1 THEN 'Bautista' WHEN 2 THEN 'CRUZ' ELSE 'cruz' END, "
    "CASE n % 3 WHEN 0 THEN 'ANA' WHEN 1 THEN 'BEN' ELSE 'CARLO' END, CASE WHEN n % 19 = 0 THEN 'C' END FROM "
    "k",
    "INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, ResultDate, "
    "VerifyDate, "
    "RadCode) SELECT RequestNum, RevenueID, HospNum, IdNum, Code, TransDate, "
    "CASE WHEN CAST(substr(RequestNum, 3) AS INTEGER) % 7 = 0 THEN TransDate END, "
    "CASE WHEN CAST(substr(RequestNum, 3) AS INTEGER) % 50 = 0 THEN 'D077' ELSE 'D001' END "
    "FROM RADIOLOGY.tbXRRequest WHERE RequestNum LIKE 'RL%'",
};

TEST(RadiologistLists, TheMasterFileOfARadiologistListsThePlainListsRowsReadAsItsResultsCountCallsFor)
{
    QTemporaryDir home;
    const auto db = NativeDepartment(home.filePath(QStringLiteral("radiology")),
                                     {std::begin(Department), std::end(Department)});
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    const auto rowsOf = [](const QString &sql) {
        QStringList rows;
        for (platform::Recordset rs = common::Open(sql); !rs.Eof(); rs.MoveNext())
            rows << rs.Text("RequestNum").trimmed() + QLatin1Char('|') + rs.Text("Status").trimmed();
        return rows;
    };
    // The radiologist, verified only, the text typed and its condition, and
    // whether the list reads the radiologist's index.
    const struct {
        const char *doctor, *verified, *typed, *condition;
        bool throughTheRadiologist;
    } cases[] = {
        {"D001", "0", "", "", false},
        {"D001", "1", "", " AND Status = 'V'", false},
        {"D001", "0", "CRU", " AND LastName LIKE 'CRU%'", false},
        {"D001", "0", "HRL0042", " AND HospNum = 'HRL0042'", false},
        {"D077", "0", "", "", true},
        {"D077", "1", "", " AND Status = 'V'", true},
        {"D999", "0", "", "", true},
    };
    int listed = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'")
                         .arg(QLatin1String(c.doctor), QLatin1String(c.verified), QLatin1String(c.typed))
                         .toStdString());
        QStringList rows;
        bool readTheRadiologist = false;
        {
            SqlitePlanWatch watch(*db);
            rows =
                rowsOf(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','%1','%2','%3',''")
                           .arg(QLatin1String(c.typed), QLatin1String(c.doctor), QLatin1String(c.verified)));
            for (const QString &statement : watch.statements())
                readTheRadiologist =
                    readTheRadiologist ||
                    (sqliteplans::text(sqliteplans::planOf(db->session()->handle(), statement))
                         .contains(
                             QLatin1String("ixtbXRRequestSectionReader (RevenueID=? AND ResultRadCode=?)")) &&
                     statement.contains(QLatin1String("ORDER BY")));
        }
        EXPECT_EQ(readTheRadiologist, c.throughTheRadiologist);
        const QStringList expected = rowsOf(
            QStringLiteral("SELECT TOP 500 RequestNum, Status FROM RADIOLOGY..tbRadiologyRequests WHERE "
                           "ISNULL(swfin, '') <> 'C' AND RevenueID = 'XR' AND RadCode = '%1'%2 "
                           "ORDER BY LastName, FirstName, TransDate DESC, RequestNum")
                .arg(QLatin1String(c.doctor), QLatin1String(c.condition)));
        EXPECT_EQ(rows, expected);
        listed += int(rows.size());
    }
    EXPECT_GT(listed, 1500);
    common::SetUserSession({});
}

} // namespace radiologist_lists_test
