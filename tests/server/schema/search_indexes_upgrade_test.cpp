// A data folder made before the search indexes gets them on its next start,
// its rows kept, and the request view read as the union of its parts.
#include "server/connection/embedded_connection.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The schema files of the program as they were before the search indexes.
void copyEarlierSchema(const QString &to)
{
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/server/schema");
    for (const QString &database : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(to + QLatin1Char('/') + database);
        for (const QString &file :
             QDir(from + QLatin1Char('/') + database).entryList({QStringLiteral("*.sql")})) {
            // The folder was made before the first search indexes (182): later
            // files come with the upgrade too.
            if (file.contains(QLatin1String("search_indexes")) || file.left(3).toInt() >= 182) continue;
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + database + QLatin1Char('/') + file,
                                    to + QLatin1Char('/') + database + QLatin1Char('/') + file));
        }
    }
}

QStringList column(server::Session &session, const QString &sql, const QString &database)
{
    QStringList values;
    auto stmt = session.prepareNative(sql, {database});
    while (stmt->step())
        values << stmt->value(0).toString();
    return values;
}

TEST(SearchIndexes, AnEarlierDataFolderUpgradesKeepingItsRows)
{
    QTemporaryDir dir;
    const QString earlier = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    copyEarlierSchema(earlier);
    server::ServerOptions options;
    options.loadDemoData = false;
    options.registerProcedures = false;
    options.durable = false;
    options.schemaRoot = earlier;
    options.demoRoot = earlier + QStringLiteral("/no-demo");
    {
        auto srv = server::Server::open(data, options);
        auto session = srv->openSession();
        session->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) "
                                        "VALUES ('H1', 'Santos', 'Ana') "
                                        "INSERT INTO RADIOLOGY..tbMammoMaster (RequestNum, RevenueID, "
                                        "HospNum, LastName, TransDate, swmrk) "
                                        "VALUES ('R1', 'MM', 'H1', 'Santos', '2026-12-01', 'C')"));
    }

    options.schemaRoot.clear(); // the program's own files, with the indexes
    auto srv = server::Server::open(data, options);
    auto session = srv->openSession();
    EXPECT_EQ(
        column(*session, QStringLiteral("SELECT name FROM pragma_index_info('PATIENT_DATA.ixMasterName')"),
               QStringLiteral("PATIENT_DATA")),
        (QStringList{"LastName", "FirstName", "HospNum", "MiddleName", "Sex", "BirthDate", "CivilStatus",
                     "HouseStreet", "Barangay", "Town", "ZipCode", "AccountNum", "PatientClass"}));
    EXPECT_EQ(column(*session,
                     QStringLiteral("SELECT name FROM RADIOLOGY.sqlite_master WHERE name = "
                                    "'ixtbMammoMasterSectionName'"),
                     QStringLiteral("RADIOLOGY")),
              QStringList{"ixtbMammoMasterSectionName"});
    // The rows are there, the mammography cancel mark read through the view.
    auto rows = session->execute(QStringLiteral(
        "SELECT m.LastName, r.swfin FROM PATIENT_DATA..tbMaster m JOIN RADIOLOGY..tbRadiologyRequests r ON "
        "r.HospNum = m.HospNum WHERE m.LastName LIKE 'san%' AND r.swfin = 'c'"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].rows.size(), 1u);
    EXPECT_EQ(platform::valueText(rows[0].rows[0][1]), QStringLiteral("C"));
    // The view is read part by part, each in the order of its own index.
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(session->handle(),
                                 "EXPLAIN QUERY PLAN SELECT RequestNum, TransDate FROM tbRadiologyRequests "
                                 "WHERE RevenueID = 'MM' ORDER BY TransDate DESC LIMIT 100",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    QStringList plan;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    EXPECT_TRUE(plan.contains(QStringLiteral("MERGE (UNION ALL)")))
        << plan.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(plan.contains(
        QStringLiteral("SEARCH q USING COVERING INDEX ixtbMammoMasterSectionDate (RevenueID=?)")));
}

} // namespace
